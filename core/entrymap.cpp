/*
 * Looks up, writes and reverts configuration entries in an ordered map whose keys combine group,
 * key, a localized flag and a default flag. Lookups turn the key into UTF-8 and search with a
 * non-owning view, so no owning key has to be built. Each group written through setEntry() has a
 * marker, an entry with an empty key, that holds the group's lock and is added before the group's
 * first real key. A default is stored twice, as the default and as the working value, and
 * revertEntry() later restores the second from the first.
 */
#include "entrymap_p.h"

#include "velconfigcore_log_p.h"

#include <QVarLengthArray>

using VelEntryMapDetail::KeyLess;
using VelEntryMapDetail::KeyView;

// Leaves out dirty, notify, reverted, overridesGlobal and localizedCountry. setEntry() relies on
// this: a write that would alter only those flags counts as no change and is not stored.
bool operator==(const Entry &a, const Entry &b)
{
    // QByteArray's comparison already treats null and empty alike.
    return a.global == b.global && a.immutable == b.immutable && a.deleted == b.deleted
        && a.expand == b.expand && a.value == b.value;
}

namespace
{
// A lookup key as UTF-8 bytes. UTF-8 views are used as they are; Latin-1 and
// UTF-16 views are converted into a buffer on the stack, so a lookup with a
// key of usual length never reaches the heap.
class Utf8Key
{
public:
    explicit Utf8Key(QAnyStringView key)
    {
        // visit() calls the assign() overload for the encoding the view really has.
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
        // ASCII bytes are the same in Latin-1 and UTF-8, so a purely ASCII key is used in place
        // without a copy.
        while (i < size && uchar(data[i]) < 0x80)
            ++i;
        if (i == size) {
            m_view = QByteArrayView(data, size);
            return;
        }
        // A Latin-1 character takes at most two bytes in UTF-8.
        m_buffer.reserve(size * 2);
        for (qsizetype j = 0; j < size; ++j) {
            const uchar c = uchar(data[j]);
            if (c < 0x80) {
                m_buffer.append(char(c));
            } else {
                // Splits the eight bits over two bytes: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 |
                // 0x29 = 0xA9.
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
        // Every unit is below 0x80 here, so each one fits in a single byte.
        m_buffer.resize(size);
        for (qsizetype j = 0; j < size; ++j)
            m_buffer[j] = char(data[j]);
        m_view = QByteArrayView(m_buffer.constData(), m_buffer.size());
    }

    QVarLengthArray<char, 256> m_buffer;
    QByteArray m_heap;
    // Points into the caller's key, m_buffer or m_heap, so both this object and the caller's
    // string must outlive the use of view().
    QByteArrayView m_view;
};

} // namespace

EntryMap::const_iterator EntryMap::findExact(QStringView group, QByteArrayView key, bool localized,
                                             bool isDefault) const
{
    return m_map.find(KeyView{group, key, localized, isDefault});
}

EntryMap::iterator EntryMap::findExact(QStringView group, QByteArrayView key, bool localized, bool isDefault)
{
    return m_map.find(KeyView{group, key, localized, isDefault});
}

EntryMap::iterator EntryMap::findEntry(QStringView group, QAnyStringView key, SearchFlags flags)
{
    const Utf8Key utf8(key);
    const bool defaults = flags & SearchDefaults;
    // The translated entry is tried first and the untranslated one is the fallback. SearchDefaults
    // applies to both attempts, so a search for defaults does not fall back to working values.
    if (flags & SearchLocalized) {
        auto it = findExact(group, utf8.view(), true, defaults);
        if (it != m_map.end())
            return it;
    }
    return findExact(group, utf8.view(), false, defaults);
}

EntryMap::const_iterator EntryMap::findEntry(QStringView group, QAnyStringView key, SearchFlags flags) const
{
    const Utf8Key utf8(key);
    const bool defaults = flags & SearchDefaults;
    if (flags & SearchLocalized) {
        auto it = findExact(group, utf8.view(), true, defaults);
        if (it != m_map.end())
            return it;
    }
    return findExact(group, utf8.view(), false, defaults);
}

EntryMap::iterator EntryMap::findExactEntry(QStringView group, QAnyStringView key, SearchFlags flags)
{
    const Utf8Key utf8(key);
    // Unlike findEntry(), there is no fallback: with SearchLocalized an entry that exists only
    // untranslated is not found.
    return findExact(group, utf8.view(), flags & SearchLocalized, flags & SearchDefaults);
}

EntryMap::const_iterator EntryMap::findExactEntry(QStringView group, QAnyStringView key, SearchFlags flags) const
{
    const Utf8Key utf8(key);
    return findExact(group, utf8.view(), flags & SearchLocalized, flags & SearchDefaults);
}

// If the group has no entries, the result is the first entry of a later group or the end, so
// callers must compare the group before using it.
EntryMap::const_iterator EntryMap::lowerBound(QStringView group) const
{
    // The smallest key of a group: empty key, localized, not default.
    return m_map.lower_bound(KeyView{group, QByteArrayView(), true, false});
}

EntryMap::iterator EntryMap::lowerBound(QStringView group)
{
    return m_map.lower_bound(KeyView{group, QByteArrayView(), true, false});
}

QString EntryMap::getEntry(QStringView group, QAnyStringView key, const QString &defaultValue,
                           SearchFlags flags, bool *expand) const
{
    const auto it = findEntry(group, key, flags);
    // A null value counts as absent, whereas an empty one is returned as an empty string.
    if (it == m_map.end() || it->second.deleted || it->second.value.isNull())
        return defaultValue;
    // Written only when a stored value is returned, so the caller must initialize the flag for the
    // default case.
    if (expand)
        *expand = it->second.expand;
    return QString::fromUtf8(it->second.value);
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
    // This one is part of the key, not of the entry. Options without a case, such as EntryDefault,
    // give false.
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

// Returns whether the map changed. Locked entries, and new keys in a locked group, are refused
// with false.
bool EntryMap::setEntry(const QString &group, const QByteArray &key, const QByteArray &value, EntryOptions options)
{
    const bool localized = options & EntryLocalized;
    const bool isDefault = options & EntryDefault;
    const bool raw = options & EntryRawKey;

    if (key.isEmpty()) {
        // The group marker: carries only the group's lock.
        Entry marker;
        marker.immutable = options & EntryImmutable;
        if (options & EntryDeleted)
            qCWarning(lcVelConfigCore, "Internal VelConfig error: cannot mark groups as deleted");
        auto it = findExact(group, QByteArrayView(), false, false);
        if (it == m_map.end()) {
            m_map.emplace(EntryKey(group), marker);
            return true;
        }
        if (it->second == marker)
            return false;
        it->second = marker;
        return true;
    }

    const KeyView view{group, key, localized, isDefault};
    // One search serves two purposes: it finds an existing entry, and otherwise gives the
    // insertion hint. The entry found is not less than the view, so it is the same key if the view
    // is not less than it either.
    iterator position = m_map.lower_bound(view);
    const bool exists = position != m_map.end() && !KeyLess()(view, position->first);

    Entry entry;
    if (exists) {
        if (position->second.immutable)
            return false;
        entry = position->second;
        // Records that a local write now covers a value that came from the global files.
        if (entry.global && !(options & EntryGlobal) && !isDefault)
            entry.overridesGlobal = true;
    } else {
        auto marker = findExact(group, QByteArrayView(), false, false);
        if (marker == m_map.end())
            m_map.emplace_hint(position, EntryKey(group), Entry()); // sorts before position
        else if (marker->second.immutable)
            return false;
    }

    entry.value = value;
    // Dirty, notify and immutable stay set once they are set, while global and expand follow this
    // write alone.
    entry.dirty = entry.dirty || (options & EntryDirty);
    entry.notify = entry.notify || (options & EntryNotify);
    entry.immutable = entry.immutable || (options & EntryImmutable);
    entry.global = options & EntryGlobal;
    // A null value keeps an earlier deletion, and any other value, even an empty one, brings the
    // entry back.
    entry.deleted = value.isNull() ? (entry.deleted || (options & EntryDeleted)) : false;
    entry.expand = options & EntryExpansion;
    entry.reverted = false;
    entry.localizedCountry = localized && (options & EntryLocalizedCountry);

    if (!exists) {
        m_map.emplace_hint(position, EntryKey(group, key, localized, isDefault, raw), entry);
        // The working copy makes the default visible to ordinary lookups, while the first copy
        // stays available to revertEntry().
        if (isDefault)
            m_map.emplace(EntryKey(group, key, localized, false, raw), entry);
        return true;
    }

    if (localized && position->second.localizedCountry && !entry.localizedCountry)
        return false; // a language_COUNTRY value beats a language-only one

    // Erases the translated variants an untranslated write supersedes.
    const auto eraseLocalized = [&]() {
        bool erased = false;
        if (!localized) {
            erased = m_map.erase(EntryKey(group, key, true, false)) > 0;
            if (isDefault)
                erased = (m_map.erase(EntryKey(group, key, true, true)) > 0) || erased;
        }
        return erased;
    };

    if (position->second != entry) {
        position->second = entry;
        // Map keys are constant in place, so changing the flag means taking the node out and
        // putting it back.
        if (position->first.raw != raw) {
            // raw takes no part in the order, so the node can be re-keyed in place.
            auto node = m_map.extract(position);
            node.key().raw = raw;
            m_map.insert(std::move(node));
        }
        // A changed default also replaces the current working value.
        if (isDefault)
            m_map.insert_or_assign(EntryKey(group, key, localized, false, raw), entry);
        eraseLocalized();
        return true;
    }
    // Even if the entry itself stays equal, removing an outdated translation counts as a change.
    return eraseLocalized();
}

bool EntryMap::revertEntry(const QString &group, const QByteArray &key, EntryOptions options, SearchFlags flags)
{
    Q_ASSERT(!(flags & SearchDefaults));
    // The mask repeats the assertion for builds where Q_ASSERT compiles to nothing. The view
    // passes the key on as UTF-8, so it needs no conversion.
    auto it = findEntry(group, QUtf8StringView(key.constData(), key.size()), flags & ~SearchFlags(SearchDefaults));
    if (it == m_map.end() || it->second.reverted)
        return false;
    // Uses the flag of the entry found, not of the request, so a translated entry is restored from
    // a translated default.
    const auto defaultCopy = findExact(group, key, it->first.localized, true);
    if (defaultCopy != m_map.end())
        it->second = defaultCopy->second;
    else
        it->second.value = QByteArray();
    // These flags must be set after the copy above, which overwrites the whole entry. Reverted
    // makes a second call return false until setEntry() stores a different entry.
    it->second.notify = it->second.notify || (options & EntryNotify);
    it->second.dirty = true;
    it->second.reverted = true;
    return true;
}
