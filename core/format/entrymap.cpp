// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "entrymap_p.h"

#include "utf8text_p.h"
#include "velconfigcore_log_p.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <tuple>

using VelEntryMapDetail::Index;
using VelEntryMapDetail::KeyLess;
using VelEntryMapDetail::KeyView;
using VelEntryMapDetail::Record;
using VelEntryMapDetail::RecordStore;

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

quint32 Index::tagOf(const EntryKey &key) noexcept
{
    return tagOf(baseHash(key.group, key.key), key.localized, key.isDefault);
}

quint32 Index::find(const RecordStore &store, const KeyView &key, size_t base) const noexcept
{
    if (m_slots.empty())
        return noRecord;
    const quint32 tag = tagOf(base, key.localized, key.isDefault);
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = tag & mask; m_slots[slot].tag; slot = (slot + 1) & mask) {
        if (m_slots[slot].tag == tag && sameKey(store.at(m_slots[slot].id).first, key))
            return m_slots[slot].id;
    }
    return noRecord;
}

void Index::place(quint32 tag, quint32 id) noexcept
{
    const size_t mask = m_slots.size() - 1;
    size_t slot = tag & mask;
    while (m_slots[slot].tag)
        slot = (slot + 1) & mask;
    m_slots[slot] = Slot{tag, id};
}

void Index::resize(size_t capacity)
{
    std::vector<Slot> slots(capacity, Slot{0, 0});
    slots.swap(m_slots);
    for (const Slot &slot : slots) {
        if (slot.tag)
            place(slot.tag, slot.id);
    }
}

void Index::grow()
{
    resize(m_slots.empty() ? 16 : m_slots.size() * 2);
}

void Index::insert(quint32 id, quint32 tag)
{
    // At most 80% full: probes stay short.
    if ((m_count + 1) * 5 > m_slots.size() * 4)
        grow();
    place(tag, id);
    ++m_count;
}

void Index::erase(quint32 id, quint32 tag) noexcept
{
    if (m_slots.empty())
        return;
    const size_t mask = m_slots.size() - 1;
    size_t slot = tag & mask;
    while (m_slots[slot].tag && m_slots[slot].id != id)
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
    if (capacity != m_slots.size())
        resize(capacity);
}

template<typename TagAt>
void Index::build(const quint32 *ids, size_t count, TagAt &&tagAt)
{
    size_t capacity = 16;
    while (capacity * 4 < count * 5)
        capacity *= 2;
    m_slots.assign(capacity, Slot{0, 0});
    m_count = count;
    const size_t mask = capacity - 1;
    // The slots are placed in batches: the tags of a batch first, with a
    // prefetch of each home slot, so that the cache misses of a batch
    // overlap instead of following one another.
    constexpr size_t batch = 16;
    quint32 tags[batch];
    for (size_t first = 0; first < count; first += batch) {
        const size_t n = qMin(batch, count - first);
        for (size_t i = 0; i < n; ++i) {
            tags[i] = tagAt(first + i);
#if defined(__GNUC__)
            __builtin_prefetch(&m_slots[tags[i] & mask], 1);
#endif
        }
        for (size_t i = 0; i < n; ++i)
            place(tags[i], ids[first + i]);
    }
}

RecordStore::RecordStore(const RecordStore &other)
{
    copyFrom(other);
}

RecordStore &RecordStore::operator=(const RecordStore &other)
{
    if (this != &other) {
        clear();
        copyFrom(other);
    }
    return *this;
}

RecordStore::RecordStore(RecordStore &&other) noexcept
{
    *this = std::move(other);
}

RecordStore &RecordStore::operator=(RecordStore &&other) noexcept
{
    if (this != &other) {
        // Emptied first: other takes this empty state in the swap.
        clear();
        m_chunks.swap(other.m_chunks);
        m_live.swap(other.m_live);
        m_free.swap(other.m_free);
        std::swap(m_used, other.m_used);
        std::swap(m_count, other.m_count);
    }
    return *this;
}

RecordStore::~RecordStore()
{
    clear();
}

void RecordStore::copyFrom(const RecordStore &other)
{
    // The same ids in the same places, so that the copy's order and index
    // are plain copies of the other's.
    m_chunks.reserve(other.m_chunks.size());
    for (size_t c = 0; c < other.m_chunks.size(); ++c)
        m_chunks.push_back(static_cast<Record *>(::operator new(sizeof(Record) * chunkSize(int(c)))));
    m_live = other.m_live;
    m_free = other.m_free;
    m_used = other.m_used;
    m_count = other.m_count;
    for (quint32 id = 0; id < m_used; ++id) {
        if (isLive(id))
            new (&at(id)) Record(other.at(id));
    }
}

void RecordStore::clear() noexcept
{
    for (quint32 id = 0; id < m_used; ++id) {
        if (isLive(id))
            at(id).~Record();
    }
    for (Record *chunk : m_chunks)
        ::operator delete(chunk);
    m_chunks.clear();
    m_live.clear();
    m_free.clear();
    m_used = 0;
    m_count = 0;
}

quint32 RecordStore::newId()
{
    if (!m_free.empty()) {
        const quint32 id = m_free.back();
        m_free.pop_back();
        return id;
    }
    const quint32 id = m_used;
    const int chunk = chunkOf(id);
    if (size_t(chunk) == m_chunks.size()) {
        m_chunks.reserve(m_chunks.size() + 1);
        m_chunks.push_back(static_cast<Record *>(::operator new(sizeof(Record) * chunkSize(chunk))));
    }
    if ((id >> 6) >= m_live.size())
        m_live.push_back(0);
    ++m_used;
    return id;
}

quint32 RecordStore::add(EntryKey &&key, Entry &&entry)
{
    const quint32 id = newId();
    new (&at(id)) Record(std::piecewise_construct, std::forward_as_tuple(std::move(key)),
                         std::forward_as_tuple(std::move(entry)));
    m_live[id >> 6] |= quint64(1) << (id & 63);
    ++m_count;
    return id;
}

void RecordStore::remove(quint32 id) noexcept
{
    Q_ASSERT(isLive(id));
    at(id).~Record();
    m_live[id >> 6] &= ~(quint64(1) << (id & 63));
    m_free.push_back(id);
    --m_count;
}
} // namespace VelEntryMapDetail

using VelEntryMapDetail::noRecord;

namespace {
// Group and key of a stored record against a group and key, the variants
// aside: <0, 0, >0. Groups under different strings are compared by
// compareGroups. The key's order prefix is compared before its bytes, which
// a reader that knows the prefix has not had to read yet.
template<typename CompareGroups>
inline int compareGroupAndKey(const EntryKey &stored, QStringView group, QByteArrayView key, quint32 prefix,
                              CompareGroups &&compareGroups) noexcept
{
    const QStringView storedGroup(stored.group);
    if (storedGroup.data() != group.data() || storedGroup.size() != group.size()) {
        const int g = compareGroups(storedGroup, group);
        if (g)
            return g;
    }
    if (stored.keyPrefix != prefix)
        return stored.keyPrefix < prefix ? -1 : 1;
    return KeyLess::compareKeys(QByteArrayView(stored.key), key);
}

inline int compareGroupAndKey(const EntryKey &stored, QStringView group, QByteArrayView key, quint32 prefix) noexcept
{
    return compareGroupAndKey(stored, group, key, prefix,
                              [](QStringView a, QStringView b) { return KeyLess::compareGroups(a, b); });
}
} // namespace

EntryMap &EntryMap::operator=(const EntryMap &other)
{
    if (this != &other) {
        EntryMap copy(other);
        *this = std::move(copy);
    }
    return *this;
}

EntryMap::EntryMap(EntryMap &&other) noexcept
{
    *this = std::move(other);
}

EntryMap &EntryMap::operator=(EntryMap &&other) noexcept
{
    if (this != &other) {
        m_store = std::move(other.m_store);
        m_order = std::move(other.m_order);
        m_position = std::move(other.m_position);
        m_sorted = other.m_sorted;
        m_removed = other.m_removed;
        m_index = std::move(other.m_index);
        m_tags = std::move(other.m_tags);
        m_indexed = other.m_indexed;
        m_ordered = other.m_ordered;
        m_tailSorted = other.m_tailSorted;
        m_finger = other.m_finger;
        m_comparedStored = other.m_comparedStored;
        m_comparedWith = other.m_comparedWith;
        m_comparedStoredSize = other.m_comparedStoredSize;
        m_comparedWithSize = other.m_comparedWithSize;
        m_comparedResult = other.m_comparedResult;
        m_searches = other.m_searches;
        m_cachedGroup = std::move(other.m_cachedGroup);
        m_cachedGroupHash = other.m_cachedGroupHash;
        m_hasCachedGroup = other.m_hasCachedGroup;
        m_cachedMarker = other.m_cachedMarker;
        // Whatever a moved-from member holds, other is a valid empty map.
        other.clear();
    }
    return *this;
}

void EntryMap::clear()
{
    m_store.clear();
    m_order = std::vector<quint32>();
    m_position = std::vector<quint32>();
    m_sorted = 0;
    m_removed = 0;
    m_index.clear();
    m_tags = std::vector<quint32>();
    m_indexed = false;
    m_ordered = false;
    m_tailSorted = true;
    m_finger = 0;
    m_searches = 0;
    m_hasCachedGroup = false;
    m_cachedGroup = QString();
    m_cachedMarker = noRecord;
}

void EntryMap::reserve(size_t more)
{
    m_order.reserve(m_order.size() + more);
    m_position.reserve(m_store.idLimit() + more);
    if (m_indexed)
        m_index.reserve(m_store.size() + more);
    else
        m_tags.reserve(m_store.idLimit() + more);
}

void EntryMap::ensureIndex() const
{
    if (m_indexed)
        return;
    // The tags were kept as the records came, most of them computed by the
    // reader while each key's bytes were at hand: building the index reads
    // no key again. (Without the index the order holds no gaps.)
    m_index.build(m_order.data(), m_order.size(), [this](size_t i) { return m_tags[m_order[i]]; });
    m_tags = std::vector<quint32>();
    m_indexed = true;
}

quint32 EntryMap::findId(const KeyView &key, size_t base) const
{
    return findId(key, base, EntryKey::prefixOf(key.key));
}

quint32 EntryMap::findOrdered(const KeyView &key, quint32 prefix) const
{
    const auto matches = [&key](const EntryKey &stored) {
        return stored.localized == key.localized && stored.isDefault == key.isDefault;
    };
    // The map's records of a group share one string and the reader's share
    // another: their names are compared once, not at every step.
    const auto compareGroups = [this](QStringView storedGroup, QStringView group) {
        if (storedGroup.data() != m_comparedStored || group.data() != m_comparedWith
            || storedGroup.size() != m_comparedStoredSize || group.size() != m_comparedWithSize) {
            m_comparedStored = storedGroup.data();
            m_comparedStoredSize = storedGroup.size();
            m_comparedWith = group.data();
            m_comparedWithSize = group.size();
            m_comparedResult = KeyLess::compareGroups(storedGroup, group);
        }
        return m_comparedResult;
    };
    const auto compare = [&](quint32 id) {
        return compareGroupAndKey(m_store.at(id).first, key.group, key.key, prefix, compareGroups);
    };
    // A lookup behind the batch's last writes (the same group under
    // another string, whose marker is looked up again) cannot be answered
    // by the walk, nor any once the batch's own records are out of order:
    // the index answers those.
    const auto byIndex = [&]() {
        ensureIndex();
        return m_index.find(m_store, key, Index::baseHash(key.group, key.key));
    };
    if (!m_tailSorted)
        return byIndex();
    // The batch's own records: those for this key are the last ones.
    size_t i = m_order.size();
    while (i > m_sorted && m_order[i - 1] == noRecord)
        --i;
    if (i > m_sorted) {
        int c = compare(m_order[i - 1]);
        if (c > 0)
            return byIndex();
        while (c == 0) {
            const quint32 id = m_order[--i];
            if (matches(m_store.at(id).first))
                return id;
            while (i > m_sorted && m_order[i - 1] == noRecord)
                --i;
            if (i == m_sorted)
                break;
            c = compare(m_order[i - 1]);
        }
    }
    // The records from before the batch: on from the last lookup's place.
    for (size_t j = qMin(m_finger, m_sorted); j-- > 0;) {
        if (m_order[j] != noRecord) {
            if (compare(m_order[j]) >= 0)
                return byIndex();
            break;
        }
    }
    int c = 1;
    for (; m_finger < m_sorted; ++m_finger) {
        const quint32 id = m_order[m_finger];
        if (id != noRecord) {
            c = compare(id);
            if (c >= 0)
                break;
        }
    }
    // The variants of the key follow one another from the finger on.
    for (size_t j = m_finger; j < m_sorted && c == 0;) {
        const quint32 id = m_order[j];
        if (matches(m_store.at(id).first))
            return id;
        while (++j < m_sorted && m_order[j] == noRecord) { }
        if (j < m_sorted)
            c = compare(m_order[j]);
    }
    return noRecord;
}

quint32 EntryMap::findId(const KeyView &key, size_t base, quint32 prefix) const
{
    if (m_ordered)
        return findOrdered(key, prefix);
    if (!m_indexed) {
        if (m_order.empty())
            return noRecord;
        // Filled in order so far: a key after the last record is not there,
        // and the variants of the last key are right at the end.
        const EntryKey &last = m_store.at(m_order.back()).first;
        const int c = compareGroupAndKey(last, key.group, key.key, prefix);
        if (c < 0)
            return noRecord;
        if (c == 0) {
            for (size_t i = m_order.size(); i-- > 0;) {
                const EntryKey &stored = m_store.at(m_order[i]).first;
                if (compareGroupAndKey(stored, key.group, key.key, prefix) != 0)
                    break;
                if (stored.localized == key.localized && stored.isDefault == key.isDefault)
                    return m_order[i];
            }
            return noRecord;
        }
        // A few lookups elsewhere (a reader asking whether an earlier file
        // locked a group) search the order; many make the index worth it.
        if (++m_searches <= 64 + m_order.size() / 256) {
            const auto it = std::partition_point(m_order.begin(), m_order.end(),
                                                 [&](quint32 id) { return KeyLess::less(m_store.at(id).first, key); });
            return it != m_order.end() && sameKey(m_store.at(*it).first, key) ? *it : noRecord;
        }
        ensureIndex();
    }
    return m_index.find(m_store, key, base);
}

quint32 EntryMap::findExact(QStringView group, QByteArrayView key, bool localized, bool isDefault) const
{
    // A batch of ordered writes walks the order and needs no hash.
    if (m_ordered)
        return findOrdered(KeyView{group, key, localized, isDefault}, EntryKey::prefixOf(key));
    return findId(KeyView{group, key, localized, isDefault}, Index::baseHash(group, key));
}

quint32 EntryMap::findVariants(QStringView group, QByteArrayView key, SearchFlags flags) const
{
    const size_t base = Index::baseHash(group, key);
    const bool defaults = flags & SearchDefaults;
    if (Q_LIKELY(m_indexed && !m_ordered)) {
        // The usual case of a read: straight to the index.
        if (flags & SearchLocalized) {
            const quint32 id = m_index.find(m_store, KeyView{group, key, true, defaults}, base);
            if (id != noRecord)
                return id;
        }
        return m_index.find(m_store, KeyView{group, key, false, defaults}, base);
    }
    if (flags & SearchLocalized) {
        const quint32 id = findId(KeyView{group, key, true, defaults}, base);
        if (id != noRecord)
            return id;
    }
    return findId(KeyView{group, key, false, defaults}, base);
}

void EntryMap::placeInOrder(quint32 id)
{
    if (m_position.size() <= id)
        m_position.resize(size_t(id) + 1);
    if (m_ordered || m_sorted == m_order.size()) {
        // Records mostly arrive in order, or a few places before the end
        // (the variants of the key read last, which come in any order): they
        // are put in their place. In a batch of ordered writes that place is
        // among the batch's new records.
        constexpr int reach = 8;
        const size_t floor = m_ordered ? m_sorted : 0;
        const EntryKey &key = m_store.at(id).first;
        size_t place = m_order.size();
        int steps = 0;
        bool found = false;
        while (place > floor && steps < reach) {
            const quint32 before = m_order[place - 1];
            if (before != noRecord && KeyLess::less(m_store.at(before).first, key)) {
                found = true;
                break;
            }
            --place;
            ++steps;
        }
        if (found || place == floor) {
            m_order.insert(m_order.begin() + qsizetype(place), id);
            for (size_t i = place; i < m_order.size(); ++i) {
                if (m_order[i] != noRecord)
                    m_position[m_order[i]] = quint32(i);
            }
            if (!m_ordered)
                m_sorted = m_order.size();
            return;
        }
        // Out of order: the batch's lookups can no longer walk its records,
        // and outside a batch lookups need the index from now on.
        if (m_ordered)
            m_tailSorted = false;
        else
            ensureIndex();
    }
    m_position[id] = quint32(m_order.size());
    m_order.push_back(id);
}

void EntryMap::beginOrderedWrites()
{
    ensureSorted();
    m_comparedStored = nullptr;
    m_comparedWith = nullptr;
    m_ordered = true;
    m_tailSorted = true;
    m_finger = 0;
}

void EntryMap::endOrderedWrites()
{
    if (!m_ordered)
        return;
    m_ordered = false;
    if (m_sorted == m_order.size())
        return;
    if (m_sorted == 0 && m_tailSorted && m_removed == 0) {
        m_sorted = m_order.size(); // all new, and in order
        return;
    }
    sortOrder();
}

void EntryMap::sortOrder() const
{
    m_finger = 0;
    m_tailSorted = true;
    const auto less = [this](quint32 a, quint32 b) { return KeyLess::less(m_store.at(a).first, m_store.at(b).first); };
    std::vector<quint32> tail;
    tail.reserve(m_order.size() - m_sorted);
    for (size_t i = m_sorted; i < m_order.size(); ++i) {
        if (m_order[i] != noRecord)
            tail.push_back(m_order[i]);
    }
    if (!std::is_sorted(tail.begin(), tail.end(), less))
        std::sort(tail.begin(), tail.end(), less);
    std::vector<quint32> merged;
    merged.reserve(m_store.size());
    size_t t = 0;
    for (size_t i = 0; i < m_sorted; ++i) {
        const quint32 id = m_order[i];
        if (id == noRecord)
            continue;
        while (t < tail.size() && less(tail[t], id))
            merged.push_back(tail[t++]);
        merged.push_back(id);
    }
    merged.insert(merged.end(), tail.begin() + qsizetype(t), tail.end());
    m_order.swap(merged);
    for (size_t i = 0; i < m_order.size(); ++i)
        m_position[m_order[i]] = quint32(i);
    m_sorted = m_order.size();
    m_removed = 0;
}

quint32 EntryMap::firstId() const
{
    ensureSorted();
    for (const quint32 id : m_order) {
        if (id != noRecord)
            return id;
    }
    return noRecord;
}

quint32 EntryMap::nextId(quint32 id) const
{
    Q_ASSERT(id != noRecord);
    ensureSorted();
    for (size_t i = size_t(m_position[id]) + 1; i < m_order.size(); ++i) {
        if (m_order[i] != noRecord)
            return m_order[i];
    }
    return noRecord;
}

quint32 EntryMap::previousId(quint32 id) const
{
    ensureSorted();
    for (size_t i = id == noRecord ? m_order.size() : size_t(m_position[id]); i-- > 0;) {
        if (m_order[i] != noRecord)
            return m_order[i];
    }
    return noRecord;
}

quint32 EntryMap::lowerBoundId(QStringView group) const
{
    ensureCompact();
    // The smallest key of a group: empty key, localized, not default.
    const KeyView first{group, QByteArrayView(), true, false};
    const auto it = std::partition_point(m_order.begin(), m_order.end(),
                                         [&](quint32 id) { return KeyLess::less(m_store.at(id).first, first); });
    return it == m_order.end() ? noRecord : *it;
}

EntryMap::const_iterator EntryMap::lowerBound(QStringView group) const
{
    return const_iterator(this, lowerBoundId(group));
}

EntryMap::iterator EntryMap::lowerBound(QStringView group)
{
    return iterator(this, lowerBoundId(group));
}

quint32 EntryMap::addRecord(EntryKey &&key, Entry &&entry, quint32 tag)
{
    const quint32 id = m_store.add(std::move(key), std::move(entry));
    if (!m_indexed) {
        if (m_tags.size() <= id)
            m_tags.resize(size_t(id) + 1);
        m_tags[id] = tag;
    }
    // (This may make the index, of the records before this one.)
    placeInOrder(id);
    if (m_indexed)
        m_index.insert(id, tag);
    return id;
}

void EntryMap::removeRecord(quint32 id)
{
    ensureIndex();
    m_index.erase(id, Index::tagOf(m_store.at(id).first));
    m_order[m_position[id]] = noRecord;
    ++m_removed;
    if (m_cachedMarker == id)
        m_cachedMarker = noRecord;
    m_store.remove(id);
}

EntryMap::iterator EntryMap::insertRecord(const EntryKey &key, const Entry &entry, bool assign)
{
    const quint32 existing = findExact(key.group, key.key, key.localized, key.isDefault);
    if (existing != noRecord) {
        if (assign)
            m_store.at(existing).second = entry;
        return iterator(this, existing);
    }
    EntryKey stored(key);
    stored.keyPrefix = EntryKey::prefixOf(stored.key); // the caller may have changed key
    const quint32 tag = Index::tagOf(stored);
    return iterator(this, addRecord(std::move(stored), Entry(entry), tag));
}

EntryMap::iterator EntryMap::insert(const EntryKey &key, const Entry &entry)
{
    return insertRecord(key, entry, false);
}

EntryMap::iterator EntryMap::insert_or_assign(const EntryKey &key, const Entry &entry)
{
    return insertRecord(key, entry, true);
}

EntryMap::iterator EntryMap::find(const EntryKey &key)
{
    return iterator(this, findExact(key.group, key.key, key.localized, key.isDefault));
}

EntryMap::const_iterator EntryMap::find(const EntryKey &key) const
{
    return const_iterator(this, findExact(key.group, key.key, key.localized, key.isDefault));
}

EntryMap::iterator EntryMap::erase(const_iterator it)
{
    const quint32 next = nextId(it.m_id);
    removeRecord(it.m_id);
    return iterator(this, next);
}

size_t EntryMap::erase(const EntryKey &key)
{
    const quint32 id = findExact(key.group, key.key, key.localized, key.isDefault);
    if (id == noRecord)
        return 0;
    removeRecord(id);
    return 1;
}

EntryMap::iterator EntryMap::findEntry(QStringView group, QAnyStringView key, SearchFlags flags)
{
    const Utf8Key utf8(key);
    return iterator(this, findVariants(group, utf8.view(), flags));
}

EntryMap::const_iterator EntryMap::findEntry(QStringView group, QAnyStringView key, SearchFlags flags) const
{
    const Utf8Key utf8(key);
    return const_iterator(this, findVariants(group, utf8.view(), flags));
}

EntryMap::iterator EntryMap::findExactEntry(QStringView group, QAnyStringView key, SearchFlags flags)
{
    const Utf8Key utf8(key);
    return iterator(this, findExact(group, utf8.view(), flags & SearchLocalized, flags & SearchDefaults));
}

EntryMap::const_iterator EntryMap::findExactEntry(QStringView group, QAnyStringView key, SearchFlags flags) const
{
    const Utf8Key utf8(key);
    return const_iterator(this, findExact(group, utf8.view(), flags & SearchLocalized, flags & SearchDefaults));
}

QString EntryMap::getEntry(QStringView group, QAnyStringView key, const QString &defaultValue, SearchFlags flags,
                           bool *expand) const
{
    const auto it = findEntry(group, key, flags);
    if (it == end() || it->second.deleted || it->second.value.isNull())
        return defaultValue;
    if (expand)
        *expand = it->second.expand;
    return VelConfigIni::utf8ToString(it->second.value);
}

bool EntryMap::getEntryOption(const_iterator it, EntryOption option) const
{
    if (it == end())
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
    const quint32 id = findExact(group, key, localized, isDefault);
    if (id == noRecord)
        return false;
    removeRecord(id);
    return true;
}

size_t EntryMap::cachedGroupHash(const QString &group)
{
    // The same string (not only equal text): one group's records share it.
    if (!m_hasCachedGroup || group.constData() != m_cachedGroup.constData() || group.size() != m_cachedGroup.size()) {
        m_cachedGroup = group;
        m_cachedGroupHash = Index::groupHash(group);
        m_hasCachedGroup = true;
        m_cachedMarker = noRecord;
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
    // The group's marker, found once per run of writes to one group.
    const auto marker = [&]() {
        if (m_cachedMarker == noRecord)
            m_cachedMarker = findId(markerKey, markerHash());
        return m_cachedMarker;
    };

    if (key.isEmpty()) {
        // The group marker: carries only the group's lock.
        Entry lock;
        lock.immutable = options & EntryImmutable;
        if (options & EntryDeleted)
            qCWarning(lcVelConfigCore, "Internal VelConfig error: cannot mark groups as deleted");
        const quint32 id = marker();
        if (id == noRecord) {
            m_cachedMarker = addRecord(EntryKey(group), std::move(lock), markerTag());
            return true;
        }
        Entry &stored = m_store.at(id).second;
        if (stored == lock)
            return false;
        stored = lock;
        return true;
    }

    const size_t keyHash = known ? known->hash : Index::baseHash(groupHash, key);
    const quint32 keyPrefix = known ? known->prefix : EntryKey::prefixOf(key);
    const quint32 position = findId(KeyView{group, key, localized, isDefault}, keyHash, keyPrefix);
    const bool exists = position != noRecord;

    Entry entry;
    if (exists) {
        const Entry &stored = m_store.at(position).second;
        if (stored.immutable)
            return false;
        entry = stored;
        if (entry.global && !(options & EntryGlobal) && !isDefault)
            entry.overridesGlobal = true;
    } else {
        const quint32 markerId = marker();
        if (markerId == noRecord) {
            m_cachedMarker = addRecord(EntryKey(group), Entry(), markerTag());
        } else if (m_store.at(markerId).second.immutable) {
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
            addRecord(EntryKey(group, std::move(key), localized, false, raw, keyPrefix), std::move(entry),
                      Index::tagOf(keyHash, localized, false));
            return true;
        }
        addRecord(EntryKey(group, QByteArray(key), localized, isDefault, raw, keyPrefix), Entry(entry),
                  Index::tagOf(keyHash, localized, isDefault));
        // The normal variant goes beside the default copy unless it is
        // there already.
        if (findId(KeyView{group, key, localized, false}, keyHash, keyPrefix) == noRecord) {
            addRecord(EntryKey(group, std::move(key), localized, false, raw, keyPrefix), std::move(entry),
                      Index::tagOf(keyHash, localized, false));
        }
        return true;
    }

    Record &record = m_store.at(position);
    if (localized && record.second.localizedCountry && !entry.localizedCountry)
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

    if (record.second != entry) {
        record.second = entry;
        if (record.first.raw != raw) {
            // raw takes part neither in the order nor in the index's hash, so
            // the bit is changed on the stored key itself.
            const_cast<EntryKey &>(record.first).raw = raw;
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
    const quint32 id = findVariants(group, key, flags & ~SearchFlags(SearchDefaults));
    if (id == noRecord)
        return false;
    Record &record = m_store.at(id);
    if (record.second.reverted)
        return false;
    const quint32 defaultCopy = findExact(group, key, record.first.localized, true);
    if (defaultCopy != noRecord)
        record.second = m_store.at(defaultCopy).second;
    else
        record.second.value = QByteArray();
    record.second.notify = record.second.notify || (options & EntryNotify);
    record.second.dirty = true;
    record.second.reverted = true;
    return true;
}
