// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef ENTRYMAP_P_H
#define ENTRYMAP_P_H

#include "velconfigcore_export_p.h"

#include <QAnyStringView>
#include <QByteArray>
#include <QByteArrayView>
#include <QFlags>
#include <QString>
#include <QStringView>

#include <cstring>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

// Identifies one record: a group, a key and the variant of the key.
// A null (or empty) key is the group marker of the group.
struct EntryKey
{
    EntryKey(const QString &group = QString(), const QByteArray &key = QByteArray(), bool localized = false,
             bool isDefault = false, bool raw = false)
        : group(group),
          key(key),
          localized(localized),
          isDefault(isDefault),
          raw(raw),
          keyPrefix(prefixOf(key))
    { }
    EntryKey(const QString &group, QByteArray &&key, bool localized, bool isDefault, bool raw)
        : group(group),
          key(std::move(key)),
          localized(localized),
          isDefault(isDefault),
          raw(raw),
          keyPrefix(prefixOf(this->key))
    { }
    // With the prefix known already (computed while the key was at hand).
    EntryKey(const QString &group, QByteArray &&key, bool localized, bool isDefault, bool raw, quint32 prefix)
        : group(group),
          key(std::move(key)),
          localized(localized),
          isDefault(isDefault),
          raw(raw),
          keyPrefix(prefix)
    { }

    // The first four bytes of a key, big-endian and padded with zeros:
    // keys with different prefixes compare as their prefixes do.
    static quint32 prefixOf(QByteArrayView key) noexcept
    {
        const uchar *p = reinterpret_cast<const uchar *>(key.data());
        switch (key.size()) {
        case 0:
            return 0;
        case 1:
            return quint32(p[0]) << 24;
        case 2:
            return quint32(p[0]) << 24 | quint32(p[1]) << 16;
        case 3:
            return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8;
        default:
            return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
        }
    }

    QString group; // full group name, nesting joined by U+001D
    QByteArray key; // UTF-8; null key = group marker
    bool localized : 1;
    bool isDefault : 1;
    bool raw : 1; // key holds "key[locale]" of another locale, written verbatim
    // Cache of prefixOf(key) for the ordered map, which compares it before
    // it reads the key's bytes. The map sets it on every key it stores.
    quint32 keyPrefix;
};

// The value of one record and its marks.
struct Entry
{
    Entry()
        : dirty(false),
          global(false),
          immutable(false),
          deleted(false),
          expand(false),
          reverted(false),
          localizedCountry(false),
          notify(false),
          overridesGlobal(false)
    { }

    QByteArray value; // UTF-8, unescaped; null = no value
    bool dirty : 1;
    bool global : 1;
    bool immutable : 1;
    bool deleted : 1;
    bool expand : 1;
    bool reverted : 1;
    bool localizedCountry : 1;
    bool notify : 1;
    bool overridesGlobal : 1;
};

// Values compare byte-wise (null equals empty) together with the global,
// immutable, deleted and expand marks; the other marks are bookkeeping.
VELCONFIGCORE_TESTS_EXPORT bool operator==(const Entry &a, const Entry &b);
inline bool operator!=(const Entry &a, const Entry &b)
{
    return !(a == b);
}

namespace VelEntryMapDetail {
// A key given as views, used for lookups without building strings.
// The key text is always UTF-8 here (converted on the stack if needed).
struct KeyView
{
    QStringView group;
    QByteArrayView key;
    bool localized;
    bool isDefault;
};

// Order: group as UTF-16 code units, key byte-wise (null = empty),
// localized before untranslated, normal before default copy.
struct KeyLess
{
    using is_transparent = void;

    // Byte-wise; keys are short and usually differ in their first bytes.
    static int compareKeys(QByteArrayView a, QByteArrayView b) noexcept
    {
        const uchar *p = reinterpret_cast<const uchar *>(a.data());
        const uchar *q = reinterpret_cast<const uchar *>(b.data());
        const qsizetype n = qMin(a.size(), b.size());
        qsizetype i = 0;
        for (; i < n && i < 8; ++i) {
            if (p[i] != q[i])
                return p[i] < q[i] ? -1 : 1;
        }
        if (i < n) {
            const int c = memcmp(p + i, q + i, size_t(n - i));
            if (c)
                return c;
        }
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    }
    // By UTF-16 code units. Inline: group names are short and usually differ
    // early, which makes a library call the larger part of the cost.
    static int compareGroups(QStringView a, QStringView b) noexcept
    {
        const char16_t *p = a.utf16();
        const char16_t *q = b.utf16();
        const qsizetype n = qMin(a.size(), b.size());
        for (qsizetype i = 0; i < n; ++i) {
            if (p[i] != q[i])
                return p[i] < q[i] ? -1 : 1;
        }
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    }
    static quint32 prefix(const EntryKey &key) noexcept { return key.keyPrefix; }
    static quint32 prefix(const KeyView &key) noexcept { return EntryKey::prefixOf(key.key); }
    template<typename A, typename B>
    static bool less(const A &a, const B &b) noexcept
    {
        // The records of one group usually share one string: equal without
        // looking at the characters.
        const QStringView groupA(a.group);
        const QStringView groupB(b.group);
        if (groupA.data() != groupB.data() || groupA.size() != groupB.size()) {
            const int g = compareGroups(groupA, groupB);
            if (g)
                return g < 0;
        }
        const quint32 prefixA = prefix(a);
        const quint32 prefixB = prefix(b);
        if (prefixA != prefixB)
            return prefixA < prefixB;
        const int k = compareKeys(QByteArrayView(a.key), QByteArrayView(b.key));
        if (k)
            return k < 0;
        if (a.localized != b.localized)
            return a.localized; // localized first
        return !a.isDefault && b.isDefault;
    }
    bool operator()(const EntryKey &a, const EntryKey &b) const noexcept { return less(a, b); }
    bool operator()(const EntryKey &a, const KeyView &b) const noexcept { return less(a, b); }
    bool operator()(const KeyView &a, const EntryKey &b) const noexcept { return less(a, b); }
};

// The nodes of one tree, carved out of chunks instead of allocated one by
// one: no allocator header per node, nodes read from one file lie next to
// each other, and the whole tree goes back in a few frees. Freed nodes are
// kept for reuse until the arena dies with the last map that uses it.
class VELCONFIGCORE_TESTS_EXPORT NodeArena
{
public:
    NodeArena() = default;
    NodeArena(const NodeArena &) = delete;
    NodeArena &operator=(const NodeArena &) = delete;
    ~NodeArena();

    void *allocate(size_t size);
    void deallocate(void *node, size_t size) noexcept;

private:
    struct FreeNode
    {
        FreeNode *next;
    };
    FreeNode *m_free = nullptr;
    char *m_cursor = nullptr;
    char *m_end = nullptr;
    size_t m_nodeSize = 0;
    size_t m_chunkNodes = 8;
    std::vector<void *> m_chunks;
};

// Allocator of the tree's nodes. The arena is made on the first allocation,
// so empty maps cost nothing; a copied map gets an arena of its own, a
// moved map takes the arena with its nodes.
template<typename T>
class NodeAllocator
{
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using propagate_on_container_copy_assignment = std::false_type;
    using is_always_equal = std::false_type;

    NodeAllocator() noexcept = default;
    template<typename U>
    NodeAllocator(const NodeAllocator<U> &other) noexcept
        : m_arena(other.m_arena)
    { }

    T *allocate(size_t n)
    {
        if (n != 1)
            return std::allocator<T>().allocate(n);
        if (!m_arena)
            m_arena = std::make_shared<NodeArena>();
        return static_cast<T *>(m_arena->allocate(sizeof(T)));
    }
    void deallocate(T *p, size_t n) noexcept
    {
        if (n != 1)
            std::allocator<T>().deallocate(p, n);
        else
            m_arena->deallocate(p, sizeof(T));
    }
    NodeAllocator select_on_container_copy_construction() const noexcept { return NodeAllocator(); }

    template<typename U>
    bool operator==(const NodeAllocator<U> &other) const noexcept
    {
        return m_arena == other.m_arena;
    }
    template<typename U>
    bool operator!=(const NodeAllocator<U> &other) const noexcept
    {
        return m_arena != other.m_arena;
    }

private:
    template<typename U>
    friend class NodeAllocator;
    static_assert(alignof(T) <= alignof(std::max_align_t), "nodes need no extra alignment");
    std::shared_ptr<NodeArena> m_arena;
};

using Tree = std::map<EntryKey, Entry, KeyLess, NodeAllocator<std::pair<const EntryKey, Entry>>>;

// A hash index over the nodes of the tree, so that exact lookups cost a
// hash and a probe or two instead of a walk down the tree. Open addressing
// with linear probing; the hashes sit in their own array so that a probe
// touches no node unless the hash matches.
class Index
{
public:
    Index() = default;
    Index(const Index &) = delete; // iterators belong to one tree: rebuild instead
    Index &operator=(const Index &) = delete;
    Index(Index &&other) noexcept;
    Index &operator=(Index &&other) noexcept;

    // The hash of a group and key, shared by the variants of the key, and
    // made of the group's hash so that a group is hashed once per write.
    static size_t groupHash(QStringView group) noexcept;
    static size_t baseHash(size_t groupHash, QByteArrayView key) noexcept;
    static size_t baseHash(QStringView group, QByteArrayView key) noexcept { return baseHash(groupHash(group), key); }
    static quint32 tagOf(size_t base, bool localized, bool isDefault) noexcept;

    Tree::iterator find(const KeyView &key, size_t base, Tree::iterator notFound) const noexcept;
    void insert(Tree::iterator it);
    void insert(Tree::iterator it, quint32 tag);
    void erase(Tree::const_iterator it) noexcept;
    void clear() noexcept;
    void rebuild(Tree &tree);
    void reserve(size_t count);

private:
    static quint32 tagOf(const EntryKey &key) noexcept;
    void grow();
    void place(quint32 tag, Tree::iterator it) noexcept;

    // One slot: the tag (0 = empty) and the node's iterator, kept as bytes
    // so that a slot takes twelve bytes and a probe reads one cache line.
    struct Slot
    {
        quint32 tag;
        quint32 node[2];
    };
    static_assert(sizeof(Tree::iterator) == sizeof(Slot::node), "an iterator is one pointer");
    static_assert(std::is_trivially_copyable<Tree::iterator>::value, "iterators are plain values");
    static Tree::iterator nodeOf(const Slot &slot) noexcept
    {
        Tree::iterator it;
        memcpy(static_cast<void *>(&it), slot.node, sizeof(it));
        return it;
    }
    static void setSlot(Slot &slot, quint32 tag, Tree::iterator it) noexcept
    {
        slot.tag = tag;
        memcpy(slot.node, static_cast<const void *>(&it), sizeof(it));
    }
    void placeAll(std::vector<Slot> &from) noexcept;

    std::vector<Slot> m_slots;
    size_t m_count = 0;
};
} // namespace VelEntryMapDetail

// The ordered store of all records of one configuration.
//
// Iteration follows the key order above; it->first is the EntryKey and
// it->second the Entry, as with std::map. Lookups take the group as a
// UTF-16 view and the key as any string view (UTF-8, Latin-1 or UTF-16,
// compared by content) and do not allocate for keys of usual length.
class VELCONFIGCORE_TESTS_EXPORT EntryMap
{
    using Map = VelEntryMapDetail::Tree;

public:
    EntryMap() = default;
    EntryMap(const EntryMap &other);
    EntryMap &operator=(const EntryMap &other);
    EntryMap(EntryMap &&other) noexcept;
    EntryMap &operator=(EntryMap &&other) noexcept;
    ~EntryMap() = default;

    enum SearchFlag {
        SearchDefaults = 1,
        SearchLocalized = 2,
    };
    Q_DECLARE_FLAGS(SearchFlags, SearchFlag)

    enum EntryOption {
        EntryDirty = 0x01,
        EntryGlobal = 0x02,
        EntryImmutable = 0x04,
        EntryDeleted = 0x08,
        EntryExpansion = 0x10,
        EntryRawKey = 0x20,
        EntryLocalizedCountry = 0x40,
        EntryNotify = 0x80,
        EntryDefault = (SearchDefaults << 16),
        EntryLocalized = (SearchLocalized << 16),
    };
    Q_DECLARE_FLAGS(EntryOptions, EntryOption)

    using iterator = Map::iterator;
    using const_iterator = Map::const_iterator;
    using value_type = Map::value_type;
    using key_type = EntryKey;
    using mapped_type = Entry;
    using size_type = size_t;

    iterator begin() { return m_map.begin(); }
    iterator end() { return m_map.end(); }
    const_iterator begin() const { return m_map.begin(); }
    const_iterator end() const { return m_map.end(); }
    const_iterator cbegin() const { return m_map.cbegin(); }
    const_iterator cend() const { return m_map.cend(); }

    // The record for the key with locale fallback (SearchLocalized: the
    // localized variant first, then the untranslated one), among the
    // default copies with SearchDefaults. Without a key: the group marker.
    iterator findEntry(QStringView group, QAnyStringView key = {}, SearchFlags flags = {});
    const_iterator findEntry(QStringView group, QAnyStringView key = {}, SearchFlags flags = {}) const;
    // Exactly the variant the flags name (localized = SearchLocalized,
    // default copy = SearchDefaults), no fallback.
    iterator findExactEntry(QStringView group, QAnyStringView key = {}, SearchFlags flags = {});
    const_iterator findExactEntry(QStringView group, QAnyStringView key = {}, SearchFlags flags = {}) const;
    // The first record whose group is not below the given one.
    const_iterator lowerBound(QStringView group) const;
    iterator lowerBound(QStringView group);

    // The UTF-8 decoded value of the record found, or defaultValue when
    // there is none, it is deleted or it has no value. *expand gets the
    // record's expand mark only when a value is returned.
    QString getEntry(QStringView group, QAnyStringView key, const QString &defaultValue = QString(),
                     SearchFlags flags = {}, bool *expand = nullptr) const;
    bool getEntryOption(const_iterator it, EntryOption option) const;
    bool getEntryOption(QStringView group, QAnyStringView key, SearchFlags flags, EntryOption option) const;

    // Stores a value with the write rules of the configuration store.
    // Returns whether the map changed; refusals leave it unchanged.
    bool setEntry(const QString &group, const QByteArray &key, const QByteArray &value, EntryOptions options);
    // The same, taking over the strings (the reader's path: no reference
    // counting per record beyond what the map keeps).
    bool setEntry(const QString &group, QByteArray &&key, QByteArray &&value, EntryOptions options);
    // The hash and the order prefix of a key, for a reader that computes them
    // while the key's bytes are in the cache and stores the records later.
    struct KeyHash
    {
        size_t hash;
        quint32 prefix;
    };
    static size_t groupHashOf(QStringView group) noexcept { return VelEntryMapDetail::Index::groupHash(group); }
    static KeyHash keyHashOf(size_t groupHash, QByteArrayView key) noexcept
    {
        return KeyHash{VelEntryMapDetail::Index::baseHash(groupHash, key), EntryKey::prefixOf(key)};
    }
    bool setEntry(const QString &group, QByteArray &&key, QByteArray &&value, EntryOptions options,
                  const KeyHash &keyHash);
    // Puts the default copy's value back (or no value); flags must not hold
    // SearchDefaults. Returns whether the map changed.
    bool revertEntry(const QString &group, const QByteArray &key, EntryOptions options,
                     SearchFlags flags = SearchFlags());

    // Raw store without any rule, for copies of maps.
    iterator insert(const EntryKey &key, const Entry &entry);
    iterator insert_or_assign(const EntryKey &key, const Entry &entry);
    iterator find(const EntryKey &key);
    const_iterator find(const EntryKey &key) const;
    iterator erase(const_iterator it);
    iterator erase(iterator it) { return erase(const_iterator(it)); }
    size_t erase(const EntryKey &key);
    void clear();
    // Makes room in the index for that many more records.
    void reserve(size_t more) { m_index.reserve(m_map.size() + more); }
    bool isEmpty() const { return m_map.empty(); }
    size_t size() const { return m_map.size(); }

private:
    const_iterator findExact(QStringView group, QByteArrayView key, bool localized, bool isDefault) const;
    iterator findExact(QStringView group, QByteArrayView key, bool localized, bool isDefault);

    iterator findVariants(QStringView group, QByteArrayView key, SearchFlags flags);
    bool eraseExact(QStringView group, QByteArrayView key, bool localized, bool isDefault);
    template<typename... Args>
    iterator emplaceHint(const_iterator hint, quint32 tag, Args &&...args);
    bool setEntryImpl(const QString &group, QByteArray &&key, QByteArray &&value, EntryOptions options,
                      const KeyHash *known = nullptr);
    size_t cachedGroupHash(const QString &group);
    void forgetCaches() noexcept
    {
        m_hasLastInserted = false;
        m_hasCachedMarker = false;
    }

    Map m_map;
    VelEntryMapDetail::Index m_index;
    // The record inserted last: files come mostly sorted (the writer sorts
    // them), so the next new key usually belongs right after it.
    iterator m_lastInserted;
    bool m_hasLastInserted = false;
    // The group written last, its hash and its marker: consecutive writes
    // (a file being read) mostly go to one group.
    QString m_cachedGroup;
    size_t m_cachedGroupHash = 0;
    // Empty strings all share one buffer, so the pointer test alone would
    // take the initial (unhashed) state for the group with the empty name.
    bool m_hasCachedGroup = false;
    iterator m_cachedMarker;
    bool m_hasCachedMarker = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(EntryMap::SearchFlags)
Q_DECLARE_OPERATORS_FOR_FLAGS(EntryMap::EntryOptions)

#endif
