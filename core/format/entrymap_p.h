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
#include <QtAlgorithms>

#include <cstring>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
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

using Record = std::pair<const EntryKey, Entry>;

// The id of no record (and the mark of a removed place in the order).
constexpr quint32 noRecord = 0xffffffffu;

// The records of one map, addressed by small integer ids. Records live in
// chunks (16, 32, 64, ... records), so a record never moves while it exists,
// small maps stay small, and a map read from a file puts its records next to
// each other in the order they were read. Ids of removed records are handed
// out again.
class VELCONFIGCORE_TESTS_EXPORT RecordStore
{
public:
    RecordStore() = default;
    RecordStore(const RecordStore &other);
    RecordStore &operator=(const RecordStore &other);
    RecordStore(RecordStore &&other) noexcept;
    RecordStore &operator=(RecordStore &&other) noexcept;
    ~RecordStore();

    Record &at(quint32 id) noexcept { return m_chunks[chunkOf(id)][id - chunkBase(chunkOf(id))]; }
    const Record &at(quint32 id) const noexcept { return m_chunks[chunkOf(id)][id - chunkBase(chunkOf(id))]; }
    bool isLive(quint32 id) const noexcept { return id < m_used && (m_live[id >> 6] >> (id & 63)) & 1; }
    // Ids below this have been handed out (some may be free again).
    quint32 idLimit() const noexcept { return m_used; }
    size_t size() const noexcept { return m_count; }

    quint32 add(EntryKey &&key, Entry &&entry);
    void remove(quint32 id) noexcept;
    void clear() noexcept;

private:
    // Chunks double from 16 records up to 1024 (2032 ids in the first
    // seven), then stay at 1024 records: below the C library's threshold
    // for mapping memory of its own, which would be unmapped at every free
    // and faulted in page by page at every load.
    static constexpr int doublingChunks = 7;
    static constexpr quint32 doublingIds = 16u * ((1u << doublingChunks) - 1u);
    static constexpr quint32 fullChunk = 16u << (doublingChunks - 1);
    static int chunkOf(quint32 id) noexcept
    {
        if (id >= doublingIds)
            return doublingChunks + int((id - doublingIds) / fullChunk);
        // Chunk c holds the ids from 16 * (2^c - 1) on, 16 * 2^c of them.
        const quint32 v = (id >> 4) + 1;
        return 31 - qCountLeadingZeroBits(v);
    }
    static quint32 chunkBase(int chunk) noexcept
    {
        if (chunk >= doublingChunks)
            return doublingIds + quint32(chunk - doublingChunks) * fullChunk;
        return 16u * ((1u << chunk) - 1u);
    }
    static quint32 chunkSize(int chunk) noexcept { return chunk >= doublingChunks ? fullChunk : 16u << chunk; }
    quint32 newId();
    void copyFrom(const RecordStore &other);

    std::vector<Record *> m_chunks; // raw storage; only live ids hold a record
    std::vector<quint64> m_live; // a bit per id handed out
    std::vector<quint32> m_free;
    quint32 m_used = 0;
    size_t m_count = 0;
};

// A hash index over the records of a store, so that exact lookups cost a
// hash and a probe or two instead of a search. Open addressing with linear
// probing; a slot is the record's tag and its id (eight bytes), so a probe
// touches no record unless the tag matches, and a copied map copies its
// index as it is.
class VELCONFIGCORE_TESTS_EXPORT Index
{
public:
    // The hash of a group and key, shared by the variants of the key, and
    // made of the group's hash so that a group is hashed once per write.
    static size_t groupHash(QStringView group) noexcept;
    static size_t baseHash(size_t groupHash, QByteArrayView key) noexcept;
    static size_t baseHash(QStringView group, QByteArrayView key) noexcept { return baseHash(groupHash(group), key); }
    // The tag of a slot: the low 24 bits come from the hash of group and key
    // and choose the home slot, so the variants of one key (localized,
    // default copy) share a home and a lookup with fallback reads one
    // stretch of tags; the high 8 bits come from the variant and tell the
    // variants apart.
    static quint32 tagOf(size_t base, bool localized, bool isDefault) noexcept
    {
        quint64 variant = quint64(base) ^ (localized ? 0x5bd1e995ull : 0) ^ (isDefault ? 0x27d4eb2f00000000ull : 0);
        variant ^= variant >> 33;
        variant *= 0xff51afd7ed558ccdull;
        variant ^= variant >> 33;
        const quint32 tag = (quint32(base) & 0xffffffu) | (quint32(variant >> 40) << 24);
        return tag ? tag : 1; // 0 marks an empty slot
    }
    static quint32 tagOf(const EntryKey &key) noexcept;

    quint32 find(const RecordStore &store, const KeyView &key, size_t base) const noexcept;
    void insert(quint32 id, quint32 tag);
    void erase(quint32 id, quint32 tag) noexcept;
    void clear() noexcept;
    // Makes an index of the given records (ids in any order); tags come
    // from tagAt(i) for the i-th id.
    template<typename TagAt>
    void build(const quint32 *ids, size_t count, TagAt &&tagAt);
    void reserve(size_t count);

private:
    struct Slot
    {
        quint32 tag; // 0 = empty
        quint32 id;
    };
    void grow();
    void place(quint32 tag, quint32 id) noexcept;
    void resize(size_t capacity);

    std::vector<Slot> m_slots;
    size_t m_count = 0;
};
} // namespace VelEntryMapDetail

// The ordered store of all records of one configuration.
//
// Iteration follows the key order above; it->first is the EntryKey and
// it->second the Entry, as with std::map, and iterators and references stay
// valid until their record is erased. Lookups take the group as a UTF-16
// view and the key as any string view (UTF-8, Latin-1 or UTF-16, compared by
// content) and do not allocate for keys of usual length.
//
// The records sit in a flat store; the order is a list of record ids that is
// kept sorted as long as records arrive in order (a file being read, which
// the reader sorts by group and key) and is otherwise sorted when something
// walks the map next. The hash index is made only when a lookup needs it:
// while the map has been filled strictly in order, a write compares its key
// with the last record instead.
class VELCONFIGCORE_TESTS_EXPORT EntryMap
{
    using Record = VelEntryMapDetail::Record;

public:
    EntryMap() = default;
    EntryMap(const EntryMap &other) = default;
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

    // A record's place: its map, its id and its address. Moving on sorts
    // the order first if records were added out of order since the last
    // walk.
    template<bool Const>
    class Iterator
    {
        using MapPointer = std::conditional_t<Const, const EntryMap *, EntryMap *>;

    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = Record;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Const, const Record *, Record *>;
        using reference = std::conditional_t<Const, const Record &, Record &>;

        Iterator() = default;
        template<bool C = Const, typename = std::enable_if_t<C>>
        Iterator(const Iterator<false> &other) noexcept
            : m_map(other.m_map),
              m_record(other.m_record),
              m_id(other.m_id)
        { }

        reference operator*() const noexcept { return *m_record; }
        pointer operator->() const noexcept { return m_record; }
        Iterator &operator++()
        {
            set(m_map->nextId(m_id));
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++*this;
            return before;
        }
        Iterator &operator--()
        {
            set(m_map->previousId(m_id));
            return *this;
        }
        Iterator operator--(int)
        {
            Iterator before = *this;
            --*this;
            return before;
        }
        friend bool operator==(const Iterator &a, const Iterator &b) noexcept { return a.m_id == b.m_id; }
        friend bool operator!=(const Iterator &a, const Iterator &b) noexcept { return a.m_id != b.m_id; }

    private:
        friend class EntryMap;
        friend class Iterator<!Const>;
        Iterator(MapPointer map, quint32 id) noexcept
            : m_map(map)
        {
            set(id);
        }
        // The record's address is kept beside its id: it does not change
        // while the record lives, and reading through the iterator is then
        // a plain pointer.
        void set(quint32 id) noexcept
        {
            m_id = id;
            m_record = id == VelEntryMapDetail::noRecord ? nullptr : &m_map->m_store.at(id);
        }
        MapPointer m_map = nullptr;
        pointer m_record = nullptr;
        quint32 m_id = VelEntryMapDetail::noRecord;
    };

    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;
    using value_type = Record;
    using key_type = EntryKey;
    using mapped_type = Entry;
    using size_type = size_t;

    iterator begin() { return iterator(this, firstId()); }
    iterator end() { return iterator(this, VelEntryMapDetail::noRecord); }
    const_iterator begin() const { return const_iterator(this, firstId()); }
    const_iterator end() const { return const_iterator(this, VelEntryMapDetail::noRecord); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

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
    // Makes room for that many more records.
    void reserve(size_t more);
    // Between these two, writes come in the map's order of group and key
    // (a reader that sorted a file's records; the variants of one key in
    // any order): lookups walk the order alongside instead of probing the
    // hash index, and new records gather at the end until the batch ends.
    // A lookup out of that order is answered by the index (which it makes),
    // and a walk of the map in between sorts it first.
    void beginOrderedWrites();
    void endOrderedWrites();
    bool isEmpty() const { return m_store.size() == 0; }
    size_t size() const { return m_store.size(); }

private:
    // The id of exactly this variant, or noRecord.
    quint32 findId(const VelEntryMapDetail::KeyView &key, size_t base) const;
    quint32 findId(const VelEntryMapDetail::KeyView &key, size_t base, quint32 prefix) const;
    quint32 findOrdered(const VelEntryMapDetail::KeyView &key, quint32 prefix) const;
    quint32 findExact(QStringView group, QByteArrayView key, bool localized, bool isDefault) const;
    quint32 findVariants(QStringView group, QByteArrayView key, SearchFlags flags) const;
    bool eraseExact(QStringView group, QByteArrayView key, bool localized, bool isDefault);
    quint32 addRecord(EntryKey &&key, Entry &&entry, quint32 tag);
    // insert() (assign: insert_or_assign()).
    iterator insertRecord(const EntryKey &key, const Entry &entry, bool assign);
    void removeRecord(quint32 id);
    bool setEntryImpl(const QString &group, QByteArray &&key, QByteArray &&value, EntryOptions options,
                      const KeyHash *known = nullptr);
    size_t cachedGroupHash(const QString &group);

    // The order: record ids, sorted up to m_sorted; a removed record leaves
    // noRecord in its place until the list is next compacted.
    void placeInOrder(quint32 id);
    // Sorts the records added since the order was last sorted into it and
    // drops the places of removed records.
    void sortOrder() const;
    // Walks step over removed places (while they are at most half of the
    // order); a binary search needs none.
    void ensureSorted() const
    {
        if (m_sorted != m_order.size() || m_removed * 2 > m_order.size())
            sortOrder();
    }
    void ensureCompact() const
    {
        if (m_sorted != m_order.size() || m_removed)
            sortOrder();
    }
    void ensureIndex() const;
    quint32 firstId() const;
    quint32 nextId(quint32 id) const;
    quint32 previousId(quint32 id) const;
    quint32 lowerBoundId(QStringView group) const;

    VelEntryMapDetail::RecordStore m_store;
    mutable std::vector<quint32> m_order;
    mutable std::vector<quint32> m_position; // each live id's place in m_order
    mutable size_t m_sorted = 0;
    mutable size_t m_removed = 0;
    mutable VelEntryMapDetail::Index m_index;
    mutable std::vector<quint32> m_tags; // until the index is made: each id's tag
    mutable bool m_indexed = false; // without the index, the order is sorted and compact
    // In a batch of ordered writes: m_sorted is where the batch's new
    // records begin, and m_finger the place of the last lookup before it.
    bool m_ordered = false;
    mutable bool m_tailSorted = true;
    mutable size_t m_finger = 0;
    // The last two group names the batch compared, and how they compare.
    // (The strings stay alive through the batch: one is the map's, the
    // other the reader's.)
    mutable const QChar *m_comparedStored = nullptr;
    mutable const QChar *m_comparedWith = nullptr;
    mutable qsizetype m_comparedStoredSize = 0;
    mutable qsizetype m_comparedWithSize = 0;
    mutable int m_comparedResult = 0;
    // Lookups the unindexed map answered by a search of its order.
    mutable size_t m_searches = 0;

    // The group written last, its hash and its marker: consecutive writes
    // (a file being read) mostly go to one group.
    QString m_cachedGroup;
    size_t m_cachedGroupHash = 0;
    // Empty strings all share one buffer, so the pointer test alone would
    // take the initial (unhashed) state for the group with the empty name.
    bool m_hasCachedGroup = false;
    quint32 m_cachedMarker = VelEntryMapDetail::noRecord;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(EntryMap::SearchFlags)
Q_DECLARE_OPERATORS_FOR_FLAGS(EntryMap::EntryOptions)

#endif
