// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "entrymap_p.h"

#include "utf8text_p.h"
#include "velconfigcore_log_p.h"

#include <QVarLengthArray>

#include <cstring>

using VelEntryMapDetail::Index;
using VelEntryMapDetail::KeyLess;
using VelEntryMapDetail::KeyView;

bool operator==(const Entry &a, const Entry &b)
{
    // QByteArray's comparison already treats null and empty alike.
    return a.global == b.global && a.immutable == b.immutable && a.deleted == b.deleted && a.expand == b.expand
        && a.value == b.value;
}

namespace {
// A lookup key as UTF-8 bytes. UTF-8 views are used as they are; Latin-1 and
// UTF-16 views are converted into a buffer on the stack, so a lookup with a
// key of usual length never reaches the heap.
class Utf8Key
{
public:
    explicit Utf8Key(QAnyStringView key)
    {
        key.visit([this](auto view) { assign(view); });
    }
    QByteArrayView view() const { return m_view; }

private:
    void assign(QUtf8StringView view) { m_view = QByteArrayView(view.data(), view.size()); }
    void assign(QLatin1StringView view)
    {
        const char *data = view.data();
        const qsizetype size = view.size();
        qsizetype i = 0;
        while (i < size && uchar(data[i]) < 0x80)
            ++i;
        if (i == size) {
            m_view = QByteArrayView(data, size);
            return;
        }
        m_buffer.reserve(size * 2);
        for (qsizetype j = 0; j < size; ++j) {
            const uchar c = uchar(data[j]);
            if (c < 0x80) {
                m_buffer.append(char(c));
            } else {
                m_buffer.append(char(0xC0 | (c >> 6)));
                m_buffer.append(char(0x80 | (c & 0x3F)));
            }
        }
        m_view = QByteArrayView(m_buffer.constData(), m_buffer.size());
    }
    void assign(QStringView view)
    {
        const char16_t *data = view.utf16();
        const qsizetype size = view.size();
        qsizetype i = 0;
        while (i < size && data[i] < 0x80)
            ++i;
        if (i < size) {
            // Rare: let Qt's encoder handle surrogates exactly as the
            // writers of keys (toUtf8()) did.
            m_heap = view.toUtf8();
            m_view = QByteArrayView(m_heap);
            return;
        }
        m_buffer.resize(size);
        for (qsizetype j = 0; j < size; ++j)
            m_buffer[j] = char(data[j]);
        m_view = QByteArrayView(m_buffer.constData(), m_buffer.size());
    }

    QVarLengthArray<char, 256> m_buffer;
    QByteArray m_heap;
    QByteArrayView m_view;
};

inline bool sameKey(const EntryKey &stored, const KeyView &key) noexcept
{
    if (stored.localized != key.localized || stored.isDefault != key.isDefault || QByteArrayView(stored.key) != key.key)
        return false;
    const QStringView group(stored.group);
    return (group.data() == key.group.data() && group.size() == key.group.size()) || group == key.group;
}

} // namespace

namespace VelEntryMapDetail {
NodeArena::~NodeArena()
{
    for (void *chunk : m_chunks)
        ::operator delete(chunk);
}

void *NodeArena::allocate(size_t size)
{
    if (m_nodeSize == 0)
        m_nodeSize = size;
    if (size != m_nodeSize)
        return ::operator new(size); // not a node of this tree; never happens with std::map
    if (m_free) {
        FreeNode *node = m_free;
        m_free = node->next;
        return node;
    }
    if (m_cursor == m_end) {
        // Chunks grow with the tree, up to a size that keeps the waste of
        // the last one small and stays below the C library's threshold for
        // mapping memory of its own (which would be unmapped at every free
        // and faulted in page by page at every load).
        const size_t bytes = m_chunkNodes * m_nodeSize;
        m_chunks.reserve(m_chunks.size() + 1);
        char *chunk = static_cast<char *>(::operator new(bytes));
        m_chunks.push_back(chunk);
        m_cursor = chunk;
        m_end = chunk + bytes;
        if ((m_chunkNodes * 2 + 1) * m_nodeSize < 120 * 1024)
            m_chunkNodes *= 2;
    }
    void *node = m_cursor;
    m_cursor += m_nodeSize;
    return node;
}

void NodeArena::deallocate(void *node, size_t size) noexcept
{
    if (size != m_nodeSize) {
        ::operator delete(node);
        return;
    }
    FreeNode *freed = static_cast<FreeNode *>(node);
    freed->next = m_free;
    m_free = freed;
}

Index::Index(Index &&other) noexcept
    : m_slots(std::move(other.m_slots)),
      m_count(std::exchange(other.m_count, 0))
{
    other.m_slots.clear();
}

Index &Index::operator=(Index &&other) noexcept
{
    m_slots = std::move(other.m_slots);
    m_count = std::exchange(other.m_count, 0);
    other.m_slots.clear();
    return *this;
}

namespace {
// A fast hash of a few bytes, eight at a time. The index mixes the result
// again, so this only has to spread the bits of every byte; Qt's own hash of
// byte strings is a cryptographic one on machines without the AES
// instructions, several times slower for keys of usual length.
quint64 hashBytes(const void *data, size_t size, quint64 seed) noexcept
{
    const uchar *p = static_cast<const uchar *>(data);
    quint64 hash = seed ^ (quint64(size) * 0xff51afd7ed558ccdull);
    while (size >= 8) {
        quint64 word;
        memcpy(&word, p, 8);
        hash = (hash ^ word) * 0x9e3779b97f4a7c15ull;
        hash ^= hash >> 29;
        p += 8;
        size -= 8;
    }
    if (size) {
        quint64 word = 0;
        memcpy(&word, p, size);
        hash = (hash ^ word) * 0x9e3779b97f4a7c15ull;
        hash ^= hash >> 29;
    }
    return hash;
}
} // namespace

size_t Index::groupHash(QStringView group) noexcept
{
    return size_t(hashBytes(group.utf16(), size_t(group.size()) * sizeof(char16_t), 0x9e3779b9u));
}

size_t Index::baseHash(size_t groupHash, QByteArrayView key) noexcept
{
    quint64 hash = groupHash;
    hash = (hash * 0x9e3779b97f4a7c15ull) ^ hashBytes(key.data(), size_t(key.size()), 0x85ebca6bu);
    // Final mix, so that the low bits used for the slot depend on all bits.
    hash ^= hash >> 33;
    hash *= 0xc4ceb9fe1a85ec53ull;
    hash ^= hash >> 33;
    return size_t(hash);
}

// The tag of a slot: the low 24 bits come from the hash of group and key
// and choose the home slot, so the variants of one key (localized, default
// copy) share a home and a lookup with fallback reads one stretch of tags;
// the high 8 bits come from the variant and tell the variants apart.
quint32 Index::tagOf(size_t base, bool localized, bool isDefault) noexcept
{
    quint64 variant = quint64(base) ^ (localized ? 0x5bd1e995ull : 0) ^ (isDefault ? 0x27d4eb2f00000000ull : 0);
    variant ^= variant >> 33;
    variant *= 0xff51afd7ed558ccdull;
    variant ^= variant >> 33;
    const quint32 tag = (quint32(base) & 0xffffffu) | (quint32(variant >> 40) << 24);
    return tag ? tag : 1; // 0 marks an empty slot
}

quint32 Index::tagOf(const EntryKey &key) noexcept
{
    return tagOf(baseHash(key.group, key.key), key.localized, key.isDefault);
}

Tree::iterator Index::find(const KeyView &key, size_t base, Tree::iterator notFound) const noexcept
{
    if (m_slots.empty())
        return notFound;
    const quint32 tag = tagOf(base, key.localized, key.isDefault);
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = tag & mask; m_slots[slot].tag; slot = (slot + 1) & mask) {
        if (m_slots[slot].tag == tag) {
            const Tree::iterator it = nodeOf(m_slots[slot]);
            if (sameKey(it->first, key))
                return it;
        }
    }
    return notFound;
}

void Index::place(quint32 tag, Tree::iterator it) noexcept
{
    const size_t mask = m_slots.size() - 1;
    size_t slot = tag & mask;
    while (m_slots[slot].tag)
        slot = (slot + 1) & mask;
    setSlot(m_slots[slot], tag, it);
}

void Index::placeAll(std::vector<Slot> &from) noexcept
{
    for (const Slot &slot : from) {
        if (slot.tag)
            place(slot.tag, nodeOf(slot));
    }
}

void Index::grow()
{
    const size_t capacity = m_slots.empty() ? 16 : m_slots.size() * 2;
    std::vector<Slot> slots(capacity, Slot{0, {0, 0}});
    slots.swap(m_slots);
    placeAll(slots);
}

void Index::insert(Tree::iterator it)
{
    insert(it, tagOf(it->first));
}

void Index::insert(Tree::iterator it, quint32 tag)
{
    // At most 80% full: probes stay short.
    if ((m_count + 1) * 5 > m_slots.size() * 4)
        grow();
    place(tag, it);
    ++m_count;
}

void Index::erase(Tree::const_iterator it) noexcept
{
    if (m_slots.empty())
        return;
    const size_t mask = m_slots.size() - 1;
    size_t slot = tagOf(it->first) & mask;
    while (m_slots[slot].tag && Tree::const_iterator(nodeOf(m_slots[slot])) != it)
        slot = (slot + 1) & mask;
    if (!m_slots[slot].tag)
        return;
    // Backward-shift deletion: pull later members of the cluster into the
    // gap unless their home slot lies cyclically in (gap, position].
    size_t gap = slot;
    for (size_t next = (slot + 1) & mask; m_slots[next].tag; next = (next + 1) & mask) {
        const size_t home = m_slots[next].tag & mask;
        const bool stays = gap <= next ? (gap < home && home <= next) : (gap < home || home <= next);
        if (!stays) {
            m_slots[gap] = m_slots[next];
            gap = next;
        }
    }
    m_slots[gap].tag = 0;
    --m_count;
}

void Index::clear() noexcept
{
    m_slots = std::vector<Slot>();
    m_count = 0;
}

void Index::reserve(size_t count)
{
    size_t capacity = m_slots.empty() ? 16 : m_slots.size();
    while (capacity * 4 < count * 5)
        capacity *= 2;
    if (capacity == m_slots.size())
        return;
    std::vector<Slot> slots(capacity, Slot{0, {0, 0}});
    slots.swap(m_slots);
    placeAll(slots);
}

void Index::rebuild(Tree &tree)
{
    clear();
    size_t capacity = 16;
    while (capacity * 4 < tree.size() * 5)
        capacity *= 2;
    m_slots.assign(capacity, Slot{0, {0, 0}});
    for (auto it = tree.begin(); it != tree.end(); ++it)
        place(tagOf(it->first), it);
    m_count = tree.size();
}
} // namespace VelEntryMapDetail

EntryMap::EntryMap(const EntryMap &other)
    : m_map(other.m_map)
{
    m_index.rebuild(m_map);
}

EntryMap &EntryMap::operator=(const EntryMap &other)
{
    if (this != &other) {
        m_map = other.m_map;
        m_index.rebuild(m_map);
        forgetCaches();
    }
    return *this;
}

// Moving a std::map hands its nodes over, so the index stays valid.
EntryMap::EntryMap(EntryMap &&other) noexcept
    : m_map(std::move(other.m_map)),
      m_index(std::move(other.m_index)),
      m_lastInserted(other.m_lastInserted),
      m_hasLastInserted(std::exchange(other.m_hasLastInserted, false))
{
    other.m_map.clear();
    other.forgetCaches();
}

EntryMap &EntryMap::operator=(EntryMap &&other) noexcept
{
    if (this != &other) {
        m_map = std::move(other.m_map);
        m_index = std::move(other.m_index);
        m_lastInserted = other.m_lastInserted;
        m_hasLastInserted = std::exchange(other.m_hasLastInserted, false);
        m_hasCachedMarker = false;
        other.m_map.clear();
        other.forgetCaches();
    }
    return *this;
}

template<typename... Args>
EntryMap::iterator EntryMap::emplaceHint(const_iterator hint, quint32 tag, Args &&...args)
{
    const size_t before = m_map.size();
    const iterator it = m_map.emplace_hint(hint, std::forward<Args>(args)...);
    if (m_map.size() != before) {
        m_index.insert(it, tag);
        m_lastInserted = it;
        m_hasLastInserted = true;
    }
    return it;
}

EntryMap::iterator EntryMap::insert(const EntryKey &key, const Entry &entry)
{
    EntryKey stored(key);
    stored.keyPrefix = EntryKey::prefixOf(stored.key); // the caller may have changed key
    const auto result = m_map.insert({std::move(stored), entry});
    if (result.second)
        m_index.insert(result.first);
    return result.first;
}

EntryMap::iterator EntryMap::insert_or_assign(const EntryKey &key, const Entry &entry)
{
    EntryKey stored(key);
    stored.keyPrefix = EntryKey::prefixOf(stored.key); // the caller may have changed key
    const auto result = m_map.insert_or_assign(std::move(stored), entry);
    if (result.second)
        m_index.insert(result.first);
    return result.first;
}

EntryMap::iterator EntryMap::find(const EntryKey &key)
{
    return findExact(key.group, key.key, key.localized, key.isDefault);
}

EntryMap::const_iterator EntryMap::find(const EntryKey &key) const
{
    return findExact(key.group, key.key, key.localized, key.isDefault);
}

EntryMap::iterator EntryMap::erase(const_iterator it)
{
    if (m_hasLastInserted && const_iterator(m_lastInserted) == it)
        m_hasLastInserted = false;
    if (m_hasCachedMarker && const_iterator(m_cachedMarker) == it)
        m_hasCachedMarker = false;
    m_index.erase(it);
    return m_map.erase(it);
}

size_t EntryMap::erase(const EntryKey &key)
{
    const iterator it = find(key);
    if (it == m_map.end())
        return 0;
    erase(const_iterator(it));
    return 1;
}

void EntryMap::clear()
{
    forgetCaches();
    m_index.clear();
    m_map.clear();
}

EntryMap::const_iterator EntryMap::findExact(QStringView group, QByteArrayView key, bool localized,
                                             bool isDefault) const
{
    return const_cast<EntryMap *>(this)->findExact(group, key, localized, isDefault);
}

EntryMap::iterator EntryMap::findExact(QStringView group, QByteArrayView key, bool localized, bool isDefault)
{
    return m_index.find(KeyView{group, key, localized, isDefault}, Index::baseHash(group, key), m_map.end());
}

EntryMap::iterator EntryMap::findVariants(QStringView group, QByteArrayView key, SearchFlags flags)
{
    const size_t base = Index::baseHash(group, key);
    const bool defaults = flags & SearchDefaults;
    if (flags & SearchLocalized) {
        const iterator it = m_index.find(KeyView{group, key, true, defaults}, base, m_map.end());
        if (it != m_map.end())
            return it;
    }
    return m_index.find(KeyView{group, key, false, defaults}, base, m_map.end());
}

EntryMap::iterator EntryMap::findEntry(QStringView group, QAnyStringView key, SearchFlags flags)
{
    const Utf8Key utf8(key);
    return findVariants(group, utf8.view(), flags);
}

EntryMap::const_iterator EntryMap::findEntry(QStringView group, QAnyStringView key, SearchFlags flags) const
{
    const Utf8Key utf8(key);
    return const_cast<EntryMap *>(this)->findVariants(group, utf8.view(), flags);
}

EntryMap::iterator EntryMap::findExactEntry(QStringView group, QAnyStringView key, SearchFlags flags)
{
    const Utf8Key utf8(key);
    return findExact(group, utf8.view(), flags & SearchLocalized, flags & SearchDefaults);
}

EntryMap::const_iterator EntryMap::findExactEntry(QStringView group, QAnyStringView key, SearchFlags flags) const
{
    const Utf8Key utf8(key);
    return findExact(group, utf8.view(), flags & SearchLocalized, flags & SearchDefaults);
}

EntryMap::const_iterator EntryMap::lowerBound(QStringView group) const
{
    // The smallest key of a group: empty key, localized, not default.
    return m_map.lower_bound(KeyView{group, QByteArrayView(), true, false});
}

EntryMap::iterator EntryMap::lowerBound(QStringView group)
{
    return m_map.lower_bound(KeyView{group, QByteArrayView(), true, false});
}

QString EntryMap::getEntry(QStringView group, QAnyStringView key, const QString &defaultValue, SearchFlags flags,
                           bool *expand) const
{
    const auto it = findEntry(group, key, flags);
    if (it == m_map.end() || it->second.deleted || it->second.value.isNull())
        return defaultValue;
    if (expand)
        *expand = it->second.expand;
    return VelConfigIni::utf8ToString(it->second.value);
}

bool EntryMap::getEntryOption(const_iterator it, EntryOption option) const
{
    if (it == m_map.end())
        return false;
    switch (option) {
    case EntryDirty:
        return it->second.dirty;
    case EntryGlobal:
        return it->second.global;
    case EntryImmutable:
        return it->second.immutable;
    case EntryDeleted:
        return it->second.deleted;
    case EntryExpansion:
        return it->second.expand;
    case EntryNotify:
        return it->second.notify;
    case EntryLocalized:
        return it->first.localized;
    default:
        return false;
    }
}

bool EntryMap::getEntryOption(QStringView group, QAnyStringView key, SearchFlags flags, EntryOption option) const
{
    return getEntryOption(findEntry(group, key, flags), option);
}

bool EntryMap::eraseExact(QStringView group, QByteArrayView key, bool localized, bool isDefault)
{
    const iterator it = findExact(group, key, localized, isDefault);
    if (it == m_map.end())
        return false;
    erase(const_iterator(it));
    return true;
}

size_t EntryMap::cachedGroupHash(const QString &group)
{
    // The same string (not only equal text): one group's records share it.
    if (!m_hasCachedGroup || group.constData() != m_cachedGroup.constData() || group.size() != m_cachedGroup.size()) {
        m_cachedGroup = group;
        m_cachedGroupHash = Index::groupHash(group);
        m_hasCachedGroup = true;
        m_hasCachedMarker = false;
    }
    return m_cachedGroupHash;
}

bool EntryMap::setEntry(const QString &group, const QByteArray &key, const QByteArray &value, EntryOptions options)
{
    return setEntryImpl(group, QByteArray(key), QByteArray(value), options);
}

bool EntryMap::setEntry(const QString &group, QByteArray &&key, QByteArray &&value, EntryOptions options)
{
    return setEntryImpl(group, std::move(key), std::move(value), options);
}

bool EntryMap::setEntry(const QString &group, QByteArray &&key, QByteArray &&value, EntryOptions options,
                        const KeyHash &keyHash)
{
    Q_ASSERT(keyHash.hash == Index::baseHash(Index::groupHash(group), key));
    return setEntryImpl(group, std::move(key), std::move(value), options, &keyHash);
}

bool EntryMap::setEntryImpl(const QString &group, QByteArray &&key, QByteArray &&value, EntryOptions options,
                            const KeyHash *known)
{
    const bool localized = options & EntryLocalized;
    const bool isDefault = options & EntryDefault;
    const bool raw = options & EntryRawKey;

    const size_t groupHash = cachedGroupHash(group);
    const KeyView markerKey{group, QByteArrayView(), false, false};
    const auto markerHash = [groupHash] { return Index::baseHash(groupHash, QByteArrayView()); };
    const auto markerTag = [&markerHash] { return Index::tagOf(markerHash(), false, false); };

    if (key.isEmpty()) {
        // The group marker: carries only the group's lock.
        Entry marker;
        marker.immutable = options & EntryImmutable;
        if (options & EntryDeleted)
            qCWarning(lcVelConfigCore, "Internal VelConfig error: cannot mark groups as deleted");
        const iterator it = m_hasCachedMarker ? m_cachedMarker : m_index.find(markerKey, markerHash(), m_map.end());
        if (it == m_map.end()) {
            m_cachedMarker = emplaceHint(m_map.lower_bound(markerKey), markerTag(), EntryKey(group), marker);
            m_hasCachedMarker = true;
            return true;
        }
        m_cachedMarker = it;
        m_hasCachedMarker = true;
        if (it->second == marker)
            return false;
        it->second = marker;
        return true;
    }

    const size_t keyHash = known ? known->hash : Index::baseHash(groupHash, key);
    iterator position = m_index.find(KeyView{group, key, localized, isDefault}, keyHash, m_map.end());
    const bool exists = position != m_map.end();

    Entry entry;
    // Where a new record goes: right after the one inserted last, if that is
    // the place (emplace_hint checks it and searches the tree otherwise).
    // (The next of the last record is the end: no walk up the tree for it.)
    const_iterator hint = m_map.cend();
    if (m_hasLastInserted && const_iterator(m_lastInserted) != std::prev(m_map.cend()))
        hint = std::next(const_iterator(m_lastInserted));
    if (exists) {
        if (position->second.immutable)
            return false;
        entry = position->second;
        if (entry.global && !(options & EntryGlobal) && !isDefault)
            entry.overridesGlobal = true;
    } else {
        const iterator marker = m_hasCachedMarker ? m_cachedMarker : m_index.find(markerKey, markerHash(), m_map.end());
        if (marker == m_map.end()) {
            // The new key goes right after the new marker, unless the group
            // holds other records without a marker (raw copies).
            m_cachedMarker = emplaceHint(m_map.lower_bound(markerKey), markerTag(), EntryKey(group), Entry());
            m_hasCachedMarker = true;
            hint = std::next(m_cachedMarker);
        } else {
            m_cachedMarker = marker;
            m_hasCachedMarker = true;
            if (marker->second.immutable)
                return false;
        }
    }

    const bool nullValue = value.isNull();
    entry.value = std::move(value);
    entry.dirty = entry.dirty || (options & EntryDirty);
    entry.notify = entry.notify || (options & EntryNotify);
    entry.immutable = entry.immutable || (options & EntryImmutable);
    entry.global = options & EntryGlobal;
    entry.deleted = nullValue ? (entry.deleted || (options & EntryDeleted)) : false;
    entry.expand = options & EntryExpansion;
    entry.reverted = false;
    entry.localizedCountry = localized && (options & EntryLocalizedCountry);

    if (!exists) {
        if (!isDefault) {
            const quint32 prefix = known ? known->prefix : EntryKey::prefixOf(key);
            emplaceHint(hint, Index::tagOf(keyHash, localized, false),
                        EntryKey(group, std::move(key), localized, false, raw, prefix), std::move(entry));
            return true;
        }
        const iterator inserted = emplaceHint(hint, Index::tagOf(keyHash, localized, isDefault),
                                              EntryKey(group, key, localized, isDefault, raw), entry);
        // The normal variant sorts right before the default copy.
        emplaceHint(inserted, Index::tagOf(keyHash, localized, false), EntryKey(group, key, localized, false, raw),
                    entry);
        m_lastInserted = inserted;
        return true;
    }

    if (localized && position->second.localizedCountry && !entry.localizedCountry)
        return false; // a language_COUNTRY value beats a language-only one

    // Erases the translated variants an untranslated write supersedes.
    const auto eraseLocalized = [&]() {
        bool erased = false;
        if (!localized) {
            erased = eraseExact(group, key, true, false);
            if (isDefault)
                erased = eraseExact(group, key, true, true) || erased;
        }
        return erased;
    };

    if (position->second != entry) {
        position->second = entry;
        if (position->first.raw != raw) {
            // raw takes part neither in the order nor in the index's hash, so
            // the bit is changed on the stored key itself. (Extracting and
            // re-inserting the node would also do, but a node handle keeps a
            // copy of the tree's allocator, and with it the node arena, alive.)
            const_cast<EntryKey &>(position->first).raw = raw;
        }
        if (isDefault)
            insert_or_assign(EntryKey(group, key, localized, false, raw), entry);
        eraseLocalized();
        return true;
    }
    return eraseLocalized();
}

bool EntryMap::revertEntry(const QString &group, const QByteArray &key, EntryOptions options, SearchFlags flags)
{
    Q_ASSERT(!(flags & SearchDefaults));
    auto it = findVariants(group, key, flags & ~SearchFlags(SearchDefaults));
    if (it == m_map.end() || it->second.reverted)
        return false;
    const auto defaultCopy = findExact(group, key, it->first.localized, true);
    if (defaultCopy != m_map.end())
        it->second = defaultCopy->second;
    else
        it->second.value = QByteArray();
    it->second.notify = it->second.notify || (options & EntryNotify);
    it->second.dirty = true;
    it->second.reverted = true;
    return true;
}
