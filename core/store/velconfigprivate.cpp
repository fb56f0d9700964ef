// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The private data of VelConfig: name resolution, the file cascade, the
// caches of global files, and the scans over the entries of groups.

#include "velconfig_p.h"

#include "iniformat_p.h"
#include "utf8text_p.h"
#include "velconfigcore_log_p.h"

#include <QCache>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

namespace {
using VelConfigIni::groupSeparator;

// Process-wide state shared between VelConfigPrivate objects. The mutex is a plain, non-recursive
// QMutex, so code that holds it must not call globalFileName(), globalFiles() or
// clearGlobalFileList(), which lock it themselves.
struct GlobalState
{
    QMutex mutex; // guards everything below
    QString globalFileName;
    // False until globalFileName() first computes the path; until then globalFileName and testMode
    // mean nothing.
    bool globalFileNameComputed = false;
    // The QStandardPaths test mode under which globalFileName was computed. A differing mode makes
    // the path out of date, because test mode moves the writable locations.
    bool testMode = false;
    // Starts Undecided, is settled by the first constructor that runs, and can later fall from On
    // to Off but not rise again.
    enum SystemRc { Undecided, On, Off } systemRc = Undecided;
    QStringList globalFiles; // cached list, empty = rebuild
};

GlobalState &globalState()
{
    // Built on first use, with initialisation that C++ makes thread-safe, so it does not depend on
    // the order in which static objects of different sources are constructed.
    static GlobalState state;
    return state;
}

// Takes no lock and touches no shared state, so the constructor can call it while it already holds
// the mutex, where globalFileName() would deadlock.
QString computeGlobalFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1String("/orvoglobals");
}

// One parse of the global files, reused while none of them changed.
struct GlobalParse
{
    // The whole entry map as it stood after the last global file was parsed; a cache hit copies it
    // over entryMap in one assignment.
    EntryMap map;
    QList<VelConfigIniBackend::FileStamp> stamps; // one per listed file
    // The clock just before the files were read, in nanoseconds, to be compared with their
    // modification times.
    qint64 parsedAtNs = 0;
};

// Modification times are only as fine as the file system keeps them (see
// the backend, which trusts its own reads by the same rule).
constexpr qint64 timestampGranularityNs = VelConfigIniBackend::timestampGranularityNs;

// Each thread has its own cache, so no lock is needed, at the price of each thread parsing for
// itself. Every parse is inserted at cost 1, so at most 100 combinations of file list and locale
// are kept; the QCache owns them and deletes those it evicts.
QCache<QString, GlobalParse> &globalParseCache()
{
    thread_local QCache<QString, GlobalParse> cache(100);
    return cache;
}

// Nanoseconds only in unit: the value advances in steps of a whole millisecond, which is fine next
// to a granularity of two seconds.
qint64 nowNs()
{
    return QDateTime::currentMSecsSinceEpoch() * 1000000;
}

// The caller must have checked that group starts with name; otherwise the index could lie past the
// end. Writing "/" for the separator, name "a" accepts "a" and "a/b" but refuses "ab", whose
// character at index 1 is no separator.
bool isInGroupOrSubGroup(QStringView group, QStringView name)
{
    return group.size() == name.size() || group.at(name.size()) == groupSeparator;
}
} // namespace

VelConfigPrivate::VelConfigPrivate(VelConfig::OpenFlags flags, QStandardPaths::StandardLocation type)
    : openFlags(flags),
      resourceType(type),
      backend(std::make_shared<VelConfigIniBackend>()),
      bDirty(false),
      bReadDefaults(false),
      bFileImmutable(false),
      bSuppressGlobal(false),
      configState(VelConfigBase::NoAccess)
{
    // The shared state is brought up to date here, once per object, before any file list is built
    // from it.
    GlobalState &state = globalState();
    {
        QMutexLocker locker(&state.mutex);
        const bool testMode = QStandardPaths::isTestModeEnabled();
        // Needed only if the path was already computed; otherwise globalFileName() will compute it
        // under the current mode. The file list goes too, since it was located under the old mode.
        if (state.globalFileNameComputed && testMode != state.testMode) {
            state.globalFileName = computeGlobalFileName();
            state.testMode = testMode;
            state.globalFiles.clear();
        }
        // The environment variable is looked at once per process; setting or clearing it later has
        // no effect.
        if (state.systemRc == GlobalState::Undecided)
            state.systemRc = qEnvironmentVariableIsSet("ORVO_SKIP_ORVORC") ? GlobalState::Off : GlobalState::On;
        // While the state is On, each new object checks the file again. The first one that finds
        // it missing or unreadable turns the state Off for those constructed later, and its own
        // etc_orvorc stays empty, which globalFiles() takes as no such file.
        if (state.systemRc == GlobalState::On) {
            const QString systemRc = QStringLiteral("/etc/orvo5rc");
            const QFileInfo info(systemRc);
            if (info.isFile() && info.isReadable()) {
                etc_orvorc = systemRc;
            } else {
                state.systemRc = GlobalState::Off;
            }
        }
    }
    const QLocale defaultLocale;
    locale = defaultLocale.name(); // "de_DE", or "C"
}

VelConfigPrivate::~VelConfigPrivate() = default;

// Computes the path on the first call and records the test mode with it, so that a later
// constructor can tell whether the path still applies.
QString VelConfigPrivate::globalFileName()
{
    GlobalState &state = globalState();
    QMutexLocker locker(&state.mutex);
    if (!state.globalFileNameComputed) {
        state.globalFileName = computeGlobalFileName();
        state.testMode = QStandardPaths::isTestModeEnabled();
        state.globalFileNameComputed = true;
    }
    return state.globalFileName;
}

// bSuppressGlobal is set when the configuration is itself the global file; reading the globals
// underneath it as well would parse the same files twice.
bool VelConfigPrivate::wantGlobals() const
{
    return openFlags.testFlag(VelConfig::IncludeGlobals) && !bSuppressGlobal;
}

bool VelConfigPrivate::wantDefaults() const
{
    return openFlags.testFlag(VelConfig::CascadeConfig);
}

// Turns a name into the path the backend works on and settles the flags that depend on it. It
// reads no entries; parseConfigFiles() does that later from fileName and the backend's path.
void VelConfigPrivate::changeFileName(const QString &name)
{
    fileName = name;
    QString path;
    // An empty name means the main configuration if the cascade is wanted, else the global file if
    // globals are wanted, else no file at all.
    if (name.isEmpty()) {
        if (wantDefaults()) {
            fileName = VelConfig::mainConfigName();
            path = QStandardPaths::writableLocation(resourceType) + QLatin1Char('/') + fileName;
        } else if (openFlags.testFlag(VelConfig::IncludeGlobals) && !bSuppressGlobal) {
            resourceType = QStandardPaths::GenericConfigLocation;
            fileName = QStringLiteral("orvoglobals");
            path = globalFileName();
        } else {
            // Without a file there is nothing to cascade or to include, so the flags fall back to
            // SimpleConfig and the empty fileName makes parseConfigFiles() return at once.
            openFlags = VelConfig::SimpleConfig;
            backend->setFilePath(QString());
            configState = VelConfigBase::NoAccess;
            return;
        }
    } else if (QDir::isRelativePath(name)) {
        path = QStandardPaths::writableLocation(resourceType) + QLatin1Char('/') + name;
    } else {
        // An existing absolute path is replaced by its canonical form, so that a file reached
        // through a symbolic link compares equal to the backend's canonical path.
        // canonicalFilePath() is empty if the file vanished meanwhile; the name then stays as
        // given.
        const QFileInfo info(name);
        if (info.exists()) {
            const QString canonical = info.canonicalFilePath();
            if (!canonical.isEmpty())
                fileName = canonical;
        }
        path = fileName;
    }

    // Compared only now, because the branches above may have changed the path; wantGlobals() and
    // parseConfigFiles() depend on the result.
    bSuppressGlobal = (path == globalFileName());
    // The name as given keeps the links on its way, judged when writing.
    backend->setFilePath(path, QDir::isRelativePath(name) ? path : name);
    // Must follow setFilePath(), as the access mode is judged from the path set there.
    configState = backend->accessMode();
}

// Lists the global files from weakest to strongest, the order in which parseGlobalFiles() reads
// them. An empty result looks like no cached list, so it is located anew on the next call.
QStringList VelConfigPrivate::globalFiles() const
{
    GlobalState &state = globalState();
    QMutexLocker locker(&state.mutex);
    if (state.globalFiles.isEmpty()) {
        const QStringList globals =
            QStandardPaths::locateAll(QStandardPaths::GenericConfigLocation, QStringLiteral("orvoglobals"));
        const QStringList systemGlobals =
            QStandardPaths::locateAll(QStandardPaths::GenericConfigLocation, QStringLiteral("system.orvoglobals"));
        QStringList files;
        if (!etc_orvorc.isEmpty())
            files << etc_orvorc;
        // locateAll() puts the most important directory first, so both lists are walked backwards:
        // a result of user file, then system file is appended as system file, then user file.
        for (auto it = systemGlobals.crbegin(); it != systemGlobals.crend(); ++it)
            files << *it;
        for (auto it = globals.crbegin(); it != globals.crend(); ++it)
            files << *it;
        state.globalFiles = files;
    }
    return state.globalFiles;
}

// Fills entryMap from the global files or from this thread's cached parse. It must run on an empty
// map and before parseConfigFiles(): a cache hit replaces the map as a whole, and after a miss the
// whole map is stored in the cache.
void VelConfigPrivate::parseGlobalFiles()
{
    const QStringList files = globalFiles();
    const QString globalFile = globalFileName();
    const QByteArray localeBytes = locale.toUtf8();

    // Stamps are taken before the files are read. If a file is rewritten during the read, its next
    // stamp differs from the stored one and the parse is not reused.
    QList<VelConfigIniBackend::FileStamp> stamps;
    stamps.reserve(files.size());
    for (const QString &file : files)
        stamps << VelConfigIniBackend::fileStamp(file);

    // A path cannot contain a null character, so the joined key is unambiguous, and the doubled
    // one marks where the locale begins. The locale belongs in the key because the parse depends
    // on it.
    const QString cacheKey = files.join(QChar(0)) + QChar(0) + QChar(0) + locale;
    auto &cache = globalParseCache();
    if (const GlobalParse *cached = cache.object(cacheKey)) {
        // The cached parse is used only while every file is exactly the one
        // we read: same identity, size and times.
        bool fresh = cached->stamps == stamps;
        for (const auto &stamp : stamps) {
            // A file changed at second 10 and parsed at second 11 gives 12 > 11: a further rewrite
            // could carry the same time, so the parse is not reused. Parsed at second 13, it is. A
            // missing file has no time to check; its stamp comparison suffices.
            if (stamp.exists && stamp.mtimeNs + timestampGranularityNs > cached->parsedAtNs)
                fresh = false;
        }
        if (fresh) {
            entryMap = cached->map;
            return;
        }
    }

    const qint64 parsedAt = nowNs();
    for (const QString &file : files) {
        VelConfigIniBackend globalBackend;
        globalBackend.setFilePath(file);
        VelConfigIni::ParseOptions options = VelConfigIni::ParseGlobal | VelConfigIni::ParseExpansions;
        // Everything but the user's own global file supplies defaults, which lie beneath the
        // user's settings.
        if (file != globalFile)
            options |= VelConfigIni::ParseDefaults;
        // An immutable file ends the cascade: the stronger files after it are not read and so
        // cannot override it.
        if (globalBackend.parseConfig(localeBytes, entryMap, options) == VelConfigIni::ParseImmutable)
            break;
    }

    // The cache takes ownership of this object, and inserting under an existing key deletes the
    // outdated parse stored there.
    auto *parse = new GlobalParse;
    parse->map = entryMap;
    parse->stamps = stamps;
    parse->parsedAtNs = parsedAt;
    cache.insert(cacheKey, parse, 1);
}

// Builds the cascade from weakest to strongest file and parses it on top of what entryMap already
// holds. The configuration's own file is read through the member backend, the others through
// temporary ones as defaults.
void VelConfigPrivate::parseConfigFiles()
{
    if (fileName.isEmpty())
        return;
    bFileImmutable = false;

    QStringList files;
    // Without the cascade only the backend's file counts. If the configuration is the global file,
    // its cascade is the list of global files. An absolute path has no cascade directories, so it
    // stands for itself, and is left out if it does not exist.
    if (!wantDefaults()) {
        files << backend->filePath();
    } else if (bSuppressGlobal) {
        files = globalFiles();
    } else if (QDir::isAbsolutePath(fileName)) {
        const QFileInfo info(fileName);
        if (info.exists()) {
            const QString canonical = info.canonicalFilePath();
            files << (canonical.isEmpty() ? fileName : canonical);
        }
    } else {
        // Found files are reversed for the same reason as in globalFiles(), and made canonical so
        // that the comparison with the backend's path below recognises the own file.
        const QStringList found = QStandardPaths::locateAll(resourceType, fileName);
        for (auto it = found.crbegin(); it != found.crend(); ++it) {
            const QString canonical = QFileInfo(*it).canonicalFilePath();
            files << (canonical.isEmpty() ? *it : canonical);
        }
        // A file built into the program's resources goes to the front and is thus the weakest
        // source of values.
        const QString resource = QLatin1String(":/velconfig/") + fileName;
        if (QFileInfo::exists(resource))
            files.prepend(resource);
    }
    // Extra files come before the whole list, even the resource, so the files of the cascade are
    // parsed over them.
    if (openFlags != VelConfig::SimpleConfig)
        files = extraFiles + files;

    const QByteArray localeBytes = locale.toUtf8();
    const QString ownPath = backend->filePath();
    for (const QString &file : std::as_const(files)) {
        // parseOwnFile() keeps a picture of the file for the next sync, and the records are read
        // without ParseDefaults because they are the settings this object writes.
        if (file == ownPath) {
            switch (backend->parseOwnFile(localeBytes, entryMap, VelConfigIni::ParseExpansions)) {
            case VelConfigIni::ParseOk:
                break;
            case VelConfigIni::ParseImmutable:
                bFileImmutable = true;
                break;
            // The file exists but cannot be read. The object loses its access, yet the values from
            // the rest of the cascade remain usable.
            case VelConfigIni::ParseOpenError:
                configState = VelConfigBase::NoAccess;
                break;
            }
        } else {
            VelConfigIniBackend cascadeBackend;
            cascadeBackend.setFilePath(file);
            // Assigning the flag afresh for each file loses nothing, because the loop ends as soon
            // as it becomes true.
            bFileImmutable = cascadeBackend.parseConfig(localeBytes, entryMap,
                                                        VelConfigIni::ParseDefaults | VelConfigIni::ParseExpansions)
                == VelConfigIni::ParseImmutable;
        }
        if (bFileImmutable)
            break;
    }
}

// Call before reread(), which clears the map, and hand the result to restorePendingChanges()
// afterwards. The result is empty when nothing was dirty, when sync() wrote the changes, or when
// the configuration is read-only, in which case a following re-read drops the changes in memory.
VelConfigPrivate::PendingChanges VelConfigPrivate::syncBeforeReparse()
{
    PendingChanges pending;
    if (configState == VelConfigBase::ReadOnly || !bDirty)
        return pending;
    if (q_ptr->sync())
        return pending;
    // The write failed: the changes are still only here, and the re-read
    // must not lose them.
    pending.locale = locale;
    for (const auto &record : std::as_const(entryMap)) {
        const EntryKey &key = record.first;
        // Group markers have an empty key and are recreated on restoring; default records are not
        // settings to carry over.
        if (!record.second.dirty || key.isDefault || key.key.isEmpty())
            continue;
        // Notes that an untranslated record has no translation beside it. The file may still hold
        // one, since the write failed, and the re-read would bring it back to win over the pending
        // value.
        const bool translationRemoved =
            !key.localized && entryMap.find(EntryKey(key.group, key.key, true, false)) == entryMap.end();
        pending.records.push_back({key, record.second, translationRemoved});
    }
    return pending;
}

// The order matters: the file list is dropped first so that new global files are found, then the
// globals are loaded into the empty map, then the configuration's own cascade goes on top.
void VelConfigPrivate::reread()
{
    entryMap.clear();
    bFileImmutable = false;
    clearGlobalFileList();
    if (wantGlobals())
        parseGlobalFiles();
    parseConfigFiles();
}

// Puts changes that could not be written back over freshly read records, respecting any
// immutability the files have gained since.
void VelConfigPrivate::restorePendingChanges(const PendingChanges &pending)
{
    if (pending.records.empty() || bFileImmutable)
        return;
    for (const auto &record : pending.records) {
        const EntryKey &key = record.key;
        // A translation belongs to the locale it was written in; after a change of locale it would
        // be taken for the new language.
        if (key.localized && pending.locale != locale)
            continue;
        const auto marker = entryMap.findEntry(key.group);
        if (marker != entryMap.end() && marker->second.immutable)
            continue;
        const auto existing = entryMap.find(key);
        if (existing != entryMap.end() && existing->second.immutable)
            continue;
        // The group may be gone from the files. Its marker must exist, because keyListImpl() and
        // liveKeys() report a group without one as empty.
        if (marker == entryMap.end())
            entryMap.setEntry(key.group, QByteArray(), QByteArray(), {});
        entryMap.insert_or_assign(key, record.entry);
        if (record.translationRemoved) {
            const auto translation = entryMap.find(EntryKey(key.group, key.key, true, false));
            if (translation != entryMap.end() && !translation->second.immutable)
                entryMap.erase(translation);
        }
        // Marks the map for another attempt at the next sync.
        bDirty = true;
    }
}

void VelConfigPrivate::clearGlobalFileList()
{
    GlobalState &state = globalState();
    QMutexLocker locker(&state.mutex);
    state.globalFiles.clear();
}

// Looks for the translated record first, so an immutable translation blocks the key as well.
// Defaults may still be set on something immutable, which is why the answer there is isDefault.
bool VelConfigPrivate::canWriteEntry(const QString &group, QAnyStringView key, bool isDefault) const
{
    if (bFileImmutable)
        return isDefault;
    const auto it = entryMap.findEntry(group, key, EntryMap::SearchLocalized);
    if (it != entryMap.end() && it->second.immutable)
        return isDefault;
    return true;
}

// Stores a value through EntryMap and keeps the untranslated record and its translation
// consistent. bDirty is raised only if something really changed, so storing an equal value causes
// no write.
void VelConfigPrivate::setEntryData(const QString &group, const QByteArray &key, const QByteArray &value,
                                    EntryMap::EntryOptions options)
{
    bool changed = entryMap.setEntry(group, key, value, options);
    if ((options & EntryMap::EntryDeleted) && !key.isEmpty()
        && !(options & (EntryMap::EntryLocalized | EntryMap::EntryDefault))) {
        // Deleting a key deletes its translation for the current locale
        // too, also when only the translation existed.
        const auto it = entryMap.find(EntryKey(group, key, true, false));
        // An immutable translation survives the deletion of its key.
        if (it != entryMap.end() && !it->second.immutable) {
            entryMap.erase(it);
            changed = true;
        }
    }
    if (changed && (options & EntryMap::EntryDirty) && !key.isEmpty() && !(options & EntryMap::EntryLocalized)) {
        // An untranslated write that only removed the translation (its
        // value was already stored) still has to reach the file, or the
        // translation there would win again after the next read.
        const auto it = entryMap.find(EntryKey(group, key, false, options.testFlag(EntryMap::EntryDefault)));
        if (it != entryMap.end()) {
            it->second.dirty = true;
            if (options & EntryMap::EntryNotify)
                it->second.notify = true;
        }
    }
    if (changed)
        bDirty = true;
}

EntryMap::EntryOptions VelConfigPrivate::convertToOptions(VelConfigBase::WriteConfigFlags flags)
{
    EntryMap::EntryOptions options;
    if (flags & VelConfigBase::Persistent)
        options |= EntryMap::EntryDirty;
    if (flags & VelConfigBase::Global)
        options |= EntryMap::EntryGlobal;
    if (flags & VelConfigBase::Localized)
        options |= EntryMap::EntryLocalized;
    // Notify counts only if all its bits are present; a flag that merely shares a bit with it does
    // not switch notification on.
    if ((flags & VelConfigBase::Notify) == VelConfigBase::Notify)
        options |= EntryMap::EntryNotify;
    return options;
}

// Copies a group with its subgroups into another object's map, which may be this one. Deleted
// records and group markers are copied too.
void VelConfigPrivate::copyGroup(const QString &source, const QString &destination, VelConfigPrivate *otherPrivate,
                                 VelConfigBase::WriteConfigFlags flags) const
{
    if (!otherPrivate)
        return;
    // Collect first: the destination may be this very map.
    std::vector<std::pair<EntryKey, Entry>> copies;
    for (auto it = entryMap.lowerBound(source); it != entryMap.end(); ++it) {
        const QString &group = it->first.group;
        if (!group.startsWith(source))
            break;
        if (!isInGroupOrSubGroup(group, source))
            continue;
        EntryKey newKey = it->first;
        // Only the leading part is exchanged: copying "a" to "x" turns "a/b" into "x" plus "/b",
        // that is "x/b", with "/" for the separator.
        if (source != destination)
            newKey.group = destination + QStringView(group).mid(source.size());
        if (flags & VelConfigBase::Localized)
            newKey.localized = true;
        Entry newEntry = it->second;
        // Whether a copy is dirty depends on this call alone, not on the source record: a clean
        // source must still be written at its destination.
        newEntry.dirty = flags.testFlag(VelConfigBase::Persistent);
        if (flags & VelConfigBase::Global)
            newEntry.global = true;
        if (flags & VelConfigBase::Notify)
            newEntry.notify = true;
        copies.emplace_back(newKey, newEntry);
    }
    for (const auto &copy : copies)
        otherPrivate->entryMap.insert_or_assign(copy.first, copy.second);
    if (!copies.empty() && flags.testFlag(VelConfigBase::Persistent))
        otherPrivate->bDirty = true;
}

// Returns the direct children that hold a live key in themselves or deeper down, in no particular
// order. For "a", the group "a/b/c" yields "b": the prefix is 2 long, the next separator is at 3,
// so one character is taken.
QStringList VelConfigPrivate::groupList(const QString &fullName) const
{
    const QString prefix = fullName + groupSeparator;
    QSet<QString> groups;
    // As in VelConfig::groupList(): one look per group, not per record.
    const QString *done = nullptr;
    QStringView lastChild;
    for (auto it = entryMap.lowerBound(prefix); it != entryMap.end(); ++it) {
        const QString &group = it->first.group;
        // Set only after a live key was found, so a group that begins with its marker or deleted
        // records is searched further. The pointer stays valid because the map is not changed
        // here.
        if (done && done->size() == group.size() && (done->constData() == group.constData() || *done == group))
            continue;
        if (!group.startsWith(prefix))
            break;
        if (it->first.key.isEmpty() || it->second.deleted)
            continue;
        done = &group;
        const qsizetype end = group.indexOf(groupSeparator, prefix.size());
        const QStringView child = QStringView(group).mid(prefix.size(), end < 0 ? -1 : end - prefix.size());
        // A shortcut for neighbours such as "a/b" and "a/b/c"; the set catches any repeats that
        // are not adjacent.
        if (!lastChild.isNull() && child == lastChild)
            continue;
        lastChild = child;
        groups.insert(group.mid(prefix.size(), end < 0 ? -1 : end - prefix.size()));
    }
    return QStringList(groups.cbegin(), groups.cend());
}

// Lists the keys of one group sorted and without duplicates, leaving out deleted records and
// defaults. A group without a marker gives an empty list.
QStringList VelConfigPrivate::keyListImpl(const QString &fullName) const
{
    QStringList keys;
    auto it = entryMap.findEntry(fullName);
    if (it == entryMap.end())
        return keys;
    // The records of one group mostly share the marker's string: the same
    // string is the same group without comparing characters.
    const QString &markerGroup = it->first.group;
    const auto inGroup = [&](const QString &group) {
        return (group.constData() == markerGroup.constData() && group.size() == markerGroup.size())
            || group == fullName;
    };
    auto first = it;
    ++first;
    // Keys are stored in byte order with the variants of one key side by
    // side. For ASCII keys that is the order of the strings too, and equal
    // strings are equal bytes: the list comes out in order, without a sort
    // and without a set. Other keys take the general path (UTF-16 order can
    // differ from byte order, and broken UTF-8 can decode to equal strings).
    bool ascii = true;
    QByteArrayView previous;
    bool hasPrevious = false;
    for (it = first; it != entryMap.end() && inGroup(it->first.group); ++it) {
        const QByteArray &key = it->first.key;
        // The test comes before the record is judged, so even a deleted key with a byte of 0x80 or
        // above sends the whole group down the general path.
        for (const char c : key) {
            if (uchar(c) >= 0x80) {
                ascii = false;
                break;
            }
        }
        if (!ascii)
            break;
        if (it->first.isDefault || it->second.deleted || key.isEmpty())
            continue;
        const QByteArrayView view(key);
        if (hasPrevious && view == previous)
            continue;
        previous = view;
        hasPrevious = true;
        keys << QString::fromLatin1(view.data(), view.size());
    }
    if (ascii)
        return keys;
    // The fast path may have collected some keys already; they are thrown away and the group is
    // read again from its first record.
    keys.clear();
    QSet<QString> seen;
    for (it = first; it != entryMap.end() && it->first.group == fullName; ++it) {
        if (it->first.isDefault || it->second.deleted || it->first.key.isEmpty())
            continue;
        const QString key = VelConfigIni::utf8ToString(it->first.key);
        if (!seen.contains(key)) {
            seen.insert(key);
            keys << key;
        }
    }
    keys.sort();
    return keys;
}

// Starts at lowerBound() rather than at the marker, so it also works for a group without one.
// Default records count as entries.
bool VelConfigPrivate::hasNonDeletedEntries(const QString &fullName) const
{
    for (auto it = entryMap.lowerBound(fullName); it != entryMap.end() && it->first.group == fullName; ++it) {
        if (!it->first.key.isEmpty() && !it->second.deleted)
            return true;
    }
    return false;
}

bool VelConfigPrivate::hasGroupOrSubGroupEntries(const QString &fullName) const
{
    for (auto it = entryMap.lowerBound(fullName); it != entryMap.end(); ++it) {
        const QString &group = it->first.group;
        if (!group.startsWith(fullName))
            break;
        // Skips instead of stopping: "ab" shares the prefix "a" without being its subgroup, and
        // records of real subgroups may still follow.
        if (!isInGroupOrSubGroup(group, fullName))
            continue;
        if (!it->first.key.isEmpty() && !it->second.deleted)
            return true;
    }
    return false;
}

// Markers and deleted records count here, unlike in hasGroupOrSubGroupEntries(): a deletion not
// yet written is a change as well.
bool VelConfigPrivate::isGroupOrSubGroupDirty(const QString &fullName) const
{
    for (auto it = entryMap.lowerBound(fullName); it != entryMap.end(); ++it) {
        const QString &group = it->first.group;
        if (!group.startsWith(fullName))
            break;
        if (isInGroupOrSubGroup(group, fullName) && it->second.dirty)
            return true;
    }
    return false;
}

// Finds groups by their markers, so each appears once and in map order. The group itself is
// included if it has a marker, and so are groups whose keys are all deleted.
QStringList VelConfigPrivate::allSubGroups(const QString &fullName) const
{
    QStringList groups;
    for (auto it = entryMap.lowerBound(fullName); it != entryMap.end(); ++it) {
        const QString &group = it->first.group;
        if (!group.startsWith(fullName))
            break;
        if (it->first.key.isEmpty() && isInGroupOrSubGroup(group, fullName))
            groups << group;
    }
    return groups;
}

// Returns keys as raw bytes in map order. Unlike keyListImpl() it includes keys that exist only as
// defaults and neither decodes nor sorts.
QList<QByteArray> VelConfigPrivate::liveKeys(const QString &fullName) const
{
    QList<QByteArray> keys;
    auto it = entryMap.findEntry(fullName);
    if (it == entryMap.end())
        return keys;
    for (++it; it != entryMap.end() && it->first.group == fullName; ++it) {
        if (it->first.key.isEmpty() || it->second.deleted)
            continue;
        // Variants of one key are adjacent, so one comparison suffices.
        if (keys.isEmpty() || keys.constLast() != it->first.key)
            keys << it->first.key;
    }
    return keys;
}
