// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velconfig.h"

#include "dollarexpansion_p.h"
#include "iniformat_p.h"
#include "iniwriter_p.h"
#include "utf8text_p.h"
#include "velconfig_p.h"
#include "velconfigcore_log_p.h"
#include "velconfiggroup.h"
#include "velexternalprograms_p.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>

namespace {
using VelConfigIni::groupSeparator;

// Keeps the entries of a configuration in d->entryMap, which reread fills and sync writes back.
// Changes mark their records as dirty and set bDirty; sync uses the first to choose between the
// object's own file and the global file, and the second to see whether there is work at all.
// Reloading follows a fixed order of syncBeforeReparse, reread and restorePendingChanges, which
// carries unsaved changes across. The name of the main configuration is shared by the whole
// process and guarded by a mutex.
struct MainNameState
{
    // Held through the whole of mainConfigName and setMainConfigName, as it covers both members
    // below.
    QMutex mutex;
    QString name; // set by setMainConfigName
    QStringList arguments; // copied on first use, survives the application object
};

// The local static is built on the first call, and the language guarantees a single construction
// even if several threads arrive at once.
MainNameState &mainNameState()
{
    static MainNameState state;
    return state;
}

} // namespace

VelConfig::VelConfig(const QString &file, OpenFlags mode, QStandardPaths::StandardLocation type)
    : d_ptr(new VelConfigPrivate(mode, type))
{
    Q_D(VelConfig);
    d->q_ptr = this;
    // The name has to be set before the read, because reparseConfiguration returns at once while
    // it is empty. An empty name thus gives a configuration that lives in memory.
    d->changeFileName(file);
    reparseConfiguration();
}

// The backend name has no effect: the file is opened with SimpleConfig whatever is passed.
VelConfig::VelConfig(const QString &file, const QString &backend, QStandardPaths::StandardLocation type)
    : VelConfig(file, SimpleConfig, type)
{
    Q_UNUSED(backend);
}

// Takes a prepared private object and neither sets a file name nor reads anything.
VelConfig::VelConfig(VelConfigPrivate &dd)
    : d_ptr(&dd)
{
    d_ptr->q_ptr = this;
}

VelConfig::~VelConfig()
{
    Q_D(VelConfig);
    // The backend is shared, and pending changes are written here only if this object is its last
    // holder.
    if (d->bDirty && d->backend.use_count() == 1)
        sync();
}

QStandardPaths::StandardLocation VelConfig::locationType() const
{
    Q_D(const VelConfig);
    return d->resourceType;
}

QString VelConfig::name() const
{
    Q_D(const VelConfig);
    return d->fileName;
}

VelConfig::OpenFlags VelConfig::openFlags() const
{
    Q_D(const VelConfig);
    return d->openFlags;
}

// The argument after --config comes first, then the name from setMainConfigName, then the
// application name with "rc" added. An application named demo gets "demorc", or "otherrc" when
// started with "--config otherrc".
QString VelConfig::mainConfigName()
{
    MainNameState &state = mainNameState();
    QMutexLocker locker(&state.mutex);
    // Without an application object there are no arguments to copy yet
    // (and asking for them only warns); they are fetched on a later call.
    if (state.arguments.isEmpty() && QCoreApplication::instance())
        state.arguments = QCoreApplication::arguments();
    // Index 0 is the program itself. The bound keeps at(i + 1) in range, so a --config at the very
    // end, with nothing after it, is ignored.
    for (qsizetype i = 1; i + 1 < state.arguments.size(); ++i) {
        if (state.arguments.at(i) == QLatin1String("--config"))
            return state.arguments.at(i + 1);
    }
    if (!state.name.isEmpty())
        return state.name;
    return QCoreApplication::applicationName() + QLatin1String("rc");
}

void VelConfig::setMainConfigName(const QString &name)
{
    MainNameState &state = mainNameState();
    QMutexLocker locker(&state.mutex);
    state.name = name;
}

void VelConfig::reparseConfiguration()
{
    Q_D(VelConfig);
    if (d->fileName.isEmpty())
        return;
    // The reread loads the entries anew, so pending changes are dealt with first, and what this
    // call hands back is put on top of the fresh entries afterwards.
    const VelConfigPrivate::PendingChanges pending = d->syncBeforeReparse();
    d->reread();
    d->restorePendingChanges(pending);
}

// Returns true if the locale was switched. False means either that it was already in use or that
// the tag was refused; in both cases nothing changes.
bool VelConfig::setLocale(const QString &locale)
{
    Q_D(VelConfig);
    if (d->locale == locale)
        return false;
    if (!VelConfigIni::isValidLocaleTag(locale.toUtf8())) {
        qCWarning(lcVelConfigCore).nospace()
            << "Refusing the locale " << locale
            << ": a locale holds only ASCII letters, digits, \"_\", \"-\", \".\" and \"@\"";
        return false;
    }
    // Without a file there is nothing to reread, so storing the locale is enough.
    if (d->fileName.isEmpty()) {
        d->locale = locale;
        return true;
    }
    // Pending localized changes carry the old locale's tag: write them
    // before switching.
    const VelConfigPrivate::PendingChanges pending = d->syncBeforeReparse();
    // Set after the sync and before the reread, so that the old changes go out under the old
    // locale and the reread already runs with the new one.
    d->locale = locale;
    d->reread();
    d->restorePendingChanges(pending);
    return true;
}

QString VelConfig::locale() const
{
    Q_D(const VelConfig);
    return d->locale;
}

void VelConfig::setReadDefaults(bool b)
{
    Q_D(VelConfig);
    d->bReadDefaults = b;
}

bool VelConfig::readDefaults() const
{
    Q_D(const VelConfig);
    return d->bReadDefaults;
}

bool VelConfig::isImmutable() const
{
    Q_D(const VelConfig);
    return d->bFileImmutable;
}

// The new sources are added to those from earlier calls. A call with a non-empty list reloads
// everything, so one call with all sources costs less than several.
void VelConfig::addConfigSources(const QStringList &sources)
{
    Q_D(VelConfig);
    d->extraFiles += sources;
    if (!sources.isEmpty())
        reparseConfiguration();
}

QStringList VelConfig::additionalConfigSources() const
{
    Q_D(const VelConfig);
    return d->extraFiles;
}

// Returns false if the configuration cannot be written or a step failed, and true without touching
// the disk if nothing is pending. The lock on the object's own file is taken before the one on the
// global file and released after it.
bool VelConfig::sync()
{
    Q_D(VelConfig);
    if (isImmutable() || name().isEmpty())
        return false;
    if (!d->bDirty)
        return true;

    const QByteArray locale = d->locale.toUtf8();
    d->backend->createEnclosing();

    // Outside the ReadWrite state no lock is requested, which is why the unlocks below ask
    // isLocked first.
    const bool lockOwnFile = (d->configState == ReadWrite);
    if (lockOwnFile && !d->backend->lock()) {
        qCWarning(lcVelConfigCore) << "couldn't lock local file";
        return false;
    }

    // Pending records are sorted by target, so that a file without changes is not written. Default
    // copies are skipped because they are not changes to store.
    bool globalChanges = false;
    bool localChanges = false;
    for (const auto &record : d->entryMap) {
        if (!record.second.dirty || record.first.isDefault)
            continue;
        if (record.second.global)
            globalChanges = true;
        else
            localChanges = true;
    }

    // Cleared up front and set again when a lock or write below fails, so the return value at the
    // end covers both files.
    d->bDirty = false;

    if (globalChanges && d->wantGlobals()) {
        VelConfigIniBackend globalBackend;
        globalBackend.setFilePath(VelConfigPrivate::globalFileName());
        globalBackend.createEnclosing();
        if (lockOwnFile && !globalBackend.lock()) {
            qCWarning(lcVelConfigCore) << "couldn't lock global file";
            // This early return has to give back the lock on the object's own file and set bDirty
            // again; otherwise the next sync would find nothing to do and the local changes would
            // stay unwritten.
            if (d->backend->isLocked())
                d->backend->unlock();
            d->bDirty = true;
            return false;
        }
        // A failed global write does not stop the local one below; bDirty makes a later sync try
        // again.
        if (!globalBackend.writeConfig(locale, d->entryMap, VelConfigIniBackend::WriteGlobal))
            d->bDirty = true;
        if (globalBackend.isLocked())
            globalBackend.unlock();
    } else if (globalChanges) {
        // Without the global files the global changes have nowhere to go.
        QStringList keys;
        for (const auto &record : d->entryMap) {
            if (record.second.dirty && record.second.global && !record.first.isDefault)
                keys << record.first.group + QLatin1Char('/') + VelConfigIni::utf8ToString(record.first.key);
        }
        qCWarning(lcVelConfigCore).noquote() << "Not writing global entries of" << d->fileName
                                             << "(opened without the global files):" << keys.join(QLatin1String(", "));
    }

    if (localChanges) {
        if (!d->backend->writeConfig(locale, d->entryMap, {}))
            d->bDirty = true;
    }

    if (d->backend->isLocked())
        d->backend->unlock();

    return !d->bDirty;
}

bool VelConfig::isDirty() const
{
    Q_D(const VelConfig);
    return d->bDirty;
}

// Drops the flags but keeps the values: changed entries can still be read from memory, while sync
// no longer writes them.
void VelConfig::markAsClean()
{
    Q_D(VelConfig);
    d->bDirty = false;
    for (auto &record : d->entryMap) {
        record.second.dirty = false;
        record.second.notify = false;
    }
}

VelConfigBase::AccessMode VelConfig::accessMode() const
{
    Q_D(const VelConfig);
    return d->configState;
}

// Lists the top-level names of groups with at least one live key. The names come from a QSet, so
// each appears once and in no particular order.
QStringList VelConfig::groupList() const
{
    Q_D(const VelConfig);
    QSet<QString> groups;
    // The records of one group are adjacent: each group is looked at until
    // its first live record, and its name is hashed once, not per record.
    const QString *done = nullptr; // the group already listed or left out
    QStringView lastTop; // the top-level name inserted last
    for (const auto &record : d->entryMap) {
        const QString &group = record.first.group;
        // Size and data pointer are compared first, as they are cheaper than comparing the text.
        if (done && done->size() == group.size() && (done->constData() == group.constData() || *done == group))
            continue;
        // A record with an empty key stands for the group itself and does not make it count as
        // filled.
        if (record.first.key.isEmpty() || record.second.deleted)
            continue;
        done = &group;
        if (group.isEmpty() || group == VelConfigIni::defaultGroupName() || group == QLatin1String("$Version"))
            continue;
        // A nested group counts for its outermost part: A, separator, B is listed as A, even if A
        // has no entries of its own.
        const qsizetype end = group.indexOf(groupSeparator);
        const QStringView top = end < 0 ? QStringView(group) : QStringView(group).left(end);
        if (!lastTop.isNull() && top == lastTop)
            continue;
        lastTop = top;
        groups.insert(end < 0 ? group : group.left(end));
    }
    return QStringList(groups.cbegin(), groups.cend());
}

bool VelConfig::hasGroupImpl(const QString &group) const
{
    Q_D(const VelConfig);
    return d->hasGroupOrSubGroupEntries(group);
}

VelConfigGroup VelConfig::groupImpl(const QString &group)
{
    return VelConfigGroup(this, group);
}

const VelConfigGroup VelConfig::groupImpl(const QString &group) const
{
    return VelConfigGroup(this, group);
}

bool VelConfig::isGroupImmutableImpl(const QString &group) const
{
    Q_D(const VelConfig);
    if (isImmutable())
        return true;
    // The lookup with an empty key asks for the option of the group as a whole, not of one entry.
    return d->entryMap.getEntryOption(group, QAnyStringView(), {}, EntryMap::EntryImmutable);
}

// Marks live keys as deleted instead of erasing their records, so that sync still finds them as
// changes. Keys that may not be written are left alone, so part of the group can remain.
void VelConfig::deleteGroupImpl(const QString &group, WriteConfigFlags flags)
{
    Q_D(VelConfig);
    const EntryMap::EntryOptions options = VelConfigPrivate::convertToOptions(flags) | EntryMap::EntryDeleted;
    // This list and the key lists below are taken before the changes, so setEntryData can alter
    // the entry map while the loops run.
    const QStringList groups = d->allSubGroups(group);
    for (const QString &subGroup : groups) {
        const QList<QByteArray> keys = d->liveKeys(subGroup);
        for (const QByteArray &key : keys) {
            if (d->canWriteEntry(subGroup, key)) {
                d->setEntryData(subGroup, key, QByteArray(), options);
                d->bDirty = true;
            }
        }
    }
}

QMap<QString, QString> VelConfig::entryMap(const QString &group) const
{
    Q_D(const VelConfig);
    QMap<QString, QString> result;
    const QString fullName = group.isEmpty() ? VelConfigIni::defaultGroupName() : group;
    // Without a key this finds the record of the group itself; its entries follow directly, so the
    // loop below starts one step further.
    auto it = d->entryMap.findEntry(fullName);
    if (it == d->entryMap.end())
        return result;
    // Cuts the bytes at the first NUL, if there is one: "ab", NUL, "cd" gives "ab".
    const auto untilNul = [](const QByteArray &bytes) {
        const qsizetype nul = bytes.indexOf('\0');
        return VelConfigIni::utf8ToString(nul < 0 ? bytes : bytes.left(nul));
    };
    for (++it; it != d->entryMap.end() && it->first.group == fullName; ++it) {
        if (it->first.isDefault || it->second.deleted || it->first.key.isEmpty())
            continue;
        const QString key = untilNul(it->first.key);
        // Different records can end up with the same key text, for instance after the cut at a
        // NUL; the first one in map order is kept.
        if (result.contains(key))
            continue;
        const QString value = untilNul(it->second.value);
        result.insert(key, it->second.expand ? velExpandString(value) : value);
    }
    return result;
}

// Writes nothing itself; the copy reaches the disk with a later sync of the returned object. If
// config is null, a new object is created, which the caller has to delete.
VelConfig *VelConfig::copyTo(const QString &file, VelConfig *config) const
{
    Q_D(const VelConfig);
    if (!config)
        config = new VelConfig(QString(), SimpleConfig, d->resourceType);
    VelConfigPrivate *target = config->d_func();
    target->changeFileName(file);
    // With config equal to this object, the entries stay in place and are just marked for writing
    // under the new name.
    if (config != this)
        target->entryMap = d->entryMap;
    target->bFileImmutable = false;
    const bool targetWritesGlobals = target->wantGlobals();
    for (auto &record : target->entryMap) {
        Entry &entry = record.second;
        // Global entries can only be written by a target that writes the
        // global file; elsewhere they stay what they are, unchanged there.
        if (entry.global && !targetWritesGlobals)
            continue;
        if (entry.reverted && !record.first.isDefault) {
            // The source shows the default copy's value (or nothing); the
            // copy has to store that, not remove the key.
            entry.reverted = false;
            // A null value means there is no default to store, so the key is marked as deleted in
            // the copy.
            if (entry.value.isNull())
                entry.deleted = true;
        }
        // Set for entries that were clean in the source too, since sync would otherwise leave them
        // out of the new file.
        entry.dirty = true;
    }
    target->bDirty = true;
    return config;
}

void VelConfig::checkUpdate(const QString &id, const QString &updateFile)
{
    const VelConfigGroup version = group(QStringLiteral("$Version"));
    const QStringList ids = version.readEntry("update_info", QStringList());
    // The file and the id are looked up as one string: "app.upd" and "v2" give "app.upd:v2". If it
    // is listed, the tool is not run.
    if (ids.contains(updateFile + QLatin1Char(':') + id))
        return;
    VelExternalPrograms::runUpdateTool(updateFile);
    // The tool may have changed the file on disk, so the entries in memory have to be loaded
    // again.
    reparseConfiguration();
}

// Also refreshes configState, which accessMode returns and sync uses to decide whether to lock.
// The message box appears just when the file is not writable and warnUser is set.
bool VelConfig::isConfigWritable(bool warnUser)
{
    Q_D(VelConfig);
    const bool writable = d->backend->isWritable();
    if (!writable && warnUser) {
        const QString message =
            QCoreApplication::translate("VelConfigIniBackend", "Configuration file \"%1\" not writable.\n")
                .arg(d->backend->filePath())
            + QCoreApplication::translate("VelConfig", "Please contact your system administrator.");
        VelExternalPrograms::showMessageBox(QCoreApplication::applicationName(), message);
    }
    d->configState = writable ? ReadWrite : ReadOnly;
    return writable;
}

void VelConfig::virtual_hook(int id, void *data)
{
    Q_UNUSED(id);
    Q_UNUSED(data);
}
