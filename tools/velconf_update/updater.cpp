// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "updater.h"

#include "iniformat_p.h"
#include "velconfig_p.h"

#include <velconfig.h>
#include <velconfiggroup.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QStandardPaths>

#include <optional>
#include <vector>

using VelConfigIni::defaultGroupName;
using VelConfigIni::groupSeparator;

namespace {

// Changes one configuration in memory, refusing anything that touches an
// immutable entry or group, either in the user's file itself or in the
// system-wide files of its cascade.
class TargetEditor
{
public:
    TargetEditor(VelConfig *config, const VelConfig *cascade)
        : m_config(config),
          m_d(VelConfigPrivate::get(config)),
          m_cascade(VelConfigPrivate::get(cascade))
    { }

    // Each step returns false, with refusal() set, when it would need an
    // immutable entry or group; the map may then be half changed and must
    // be thrown away.
    bool moveKey(const QString &group, const QByteArray &key, const QString &toGroup, const QByteArray &toKey,
                 bool keepSource);
    bool deleteKey(const QString &group, const QByteArray &key);
    bool moveGroup(const QString &group, const QString &toGroup);
    bool deleteGroup(const QString &group);
    bool mapValue(const QString &group, const QByteArray &key, const QList<QPair<QByteArray, QByteArray>> &values);

    QString refusal() const { return m_refusal; }
    QStringList changes() const { return m_changes; }
    void setPrefix(const QString &prefix) { m_prefix = prefix; }

private:
    struct Record
    {
        QString group;
        QByteArray key;
        bool localized;
        Entry entry;
    };

    bool groupLocked(const QString &group) const;
    bool entryLocked(const QString &group, const QByteArray &key) const;
    bool refuseEntry(const QString &group, const QByteArray &key);
    // The live record of a key: its untranslated value, or its translation
    // for the configuration's locale.
    std::optional<Entry> live(const QString &group, const QByteArray &key, bool localized) const;
    void write(const QString &group, const QByteArray &key, bool localized, const Entry &entry);
    void remove(const QString &group, const QByteArray &key, bool localized);
    // The live records of a group and its subgroups.
    std::vector<Record> subtree(const QString &group) const;
    bool subtreeLocked(const QString &group);
    QString describe(const QString &group, const QByteArray &key, bool localized) const;

    VelConfig *m_config;
    VelConfigPrivate *m_d;
    const VelConfigPrivate *m_cascade;
    QString m_refusal;
    QStringList m_changes;
    QString m_prefix;
};

bool isInGroup(const QString &group, const QString &outer)
{
    return group == outer || group.startsWith(outer + groupSeparator);
}

bool TargetEditor::groupLocked(const QString &group) const
{
    // A group is locked when it, or a group enclosing it, is immutable in
    // the user's file or in the cascade.
    QString name = group;
    for (;;) {
        if (m_config->isGroupImmutable(name) || m_cascade->q_func()->isGroupImmutable(name))
            return true;
        const qsizetype separator = name.lastIndexOf(groupSeparator);
        if (separator < 0)
            return false;
        name.truncate(separator);
    }
}

bool TargetEditor::entryLocked(const QString &group, const QByteArray &key) const
{
    const QAnyStringView view(key);
    return !m_d->canWriteEntry(group, view) || !m_cascade->canWriteEntry(group, view) || groupLocked(group);
}

bool TargetEditor::refuseEntry(const QString &group, const QByteArray &key)
{
    if (groupLocked(group))
        m_refusal = QStringLiteral("the group %1 is immutable").arg(displayGroup(group));
    else
        m_refusal = QStringLiteral("the entry %1 is immutable").arg(displayKey(group, key));
    return false;
}

std::optional<Entry> TargetEditor::live(const QString &group, const QByteArray &key, bool localized) const
{
    const auto it = m_d->entryMap.findExactEntry(group, QAnyStringView(key),
                                                 localized ? EntryMap::SearchLocalized : EntryMap::SearchFlags());
    if (it == m_d->entryMap.end() || it->second.deleted || it->second.value.isNull() || it->second.global)
        return std::nullopt;
    return it->second;
}

QString TargetEditor::describe(const QString &group, const QByteArray &key, bool localized) const
{
    QString text = displayKey(group, key);
    if (localized)
        text += QLatin1Char('[') + m_d->locale + QLatin1Char(']');
    return text;
}

void TargetEditor::write(const QString &group, const QByteArray &key, bool localized, const Entry &entry)
{
    EntryMap::EntryOptions options = EntryMap::EntryDirty;
    if (entry.expand)
        options |= EntryMap::EntryExpansion;
    if (localized)
        options |= EntryMap::EntryLocalized;
    m_d->setEntryData(group, key, entry.value, options);
    m_changes.append(m_prefix + QLatin1String("set ") + describe(group, key, localized) + QLatin1Char('=')
                     + QString::fromUtf8(entry.value));
}

void TargetEditor::remove(const QString &group, const QByteArray &key, bool localized)
{
    EntryMap::EntryOptions options = EntryMap::EntryDirty | EntryMap::EntryDeleted;
    if (localized)
        options |= EntryMap::EntryLocalized;
    m_d->setEntryData(group, key, QByteArray(), options);
    m_changes.append(m_prefix + QLatin1String("delete ") + describe(group, key, localized));
}

bool TargetEditor::moveKey(const QString &group, const QByteArray &key, const QString &toGroup, const QByteArray &toKey,
                           bool keepSource)
{
    const std::optional<Entry> source[2] = {live(group, key, false), live(group, key, true)};
    if (!source[0] && !source[1])
        return true; // nothing to move
    if (!keepSource && entryLocked(group, key))
        return refuseEntry(group, key);
    // A value already at the destination was written by a newer version of
    // the program, or by the user: it stays.
    const bool destinationSet = live(toGroup, toKey, false) || live(toGroup, toKey, true);
    if (!destinationSet && entryLocked(toGroup, toKey))
        return refuseEntry(toGroup, toKey);
    if (!keepSource) {
        // The untranslated deletion takes the translation with it; delete
        // that explicitly as well, so the file loses its line too.
        remove(group, key, false);
        if (source[1])
            remove(group, key, true);
    }
    if (!destinationSet) {
        for (int localized = 0; localized < 2; ++localized) {
            if (source[localized])
                write(toGroup, toKey, localized, *source[localized]);
        }
    }
    return true;
}

bool TargetEditor::deleteKey(const QString &group, const QByteArray &key)
{
    const bool untranslated = bool(live(group, key, false));
    const bool translated = bool(live(group, key, true));
    if (!untranslated && !translated)
        return true;
    if (entryLocked(group, key))
        return refuseEntry(group, key);
    remove(group, key, false);
    if (translated)
        remove(group, key, true);
    return true;
}

std::vector<TargetEditor::Record> TargetEditor::subtree(const QString &group) const
{
    std::vector<Record> records;
    for (auto it = m_d->entryMap.lowerBound(group); it != m_d->entryMap.end(); ++it) {
        const EntryKey &entryKey = it->first;
        if (!entryKey.group.startsWith(group))
            break;
        if (!isInGroup(entryKey.group, group) || entryKey.key.isEmpty() || entryKey.isDefault || entryKey.raw)
            continue;
        const Entry &entry = it->second;
        if (entry.deleted || entry.value.isNull() || entry.global)
            continue;
        records.push_back({entryKey.group, entryKey.key, bool(entryKey.localized), entry});
    }
    return records;
}

bool TargetEditor::subtreeLocked(const QString &group)
{
    // Group markers too: an immutable subgroup without entries in this
    // file is still the administrator's.
    for (auto it = m_d->entryMap.lowerBound(group); it != m_d->entryMap.end(); ++it) {
        if (!it->first.group.startsWith(group))
            break;
        if (!isInGroup(it->first.group, group))
            continue;
        if (it->second.immutable || groupLocked(it->first.group)) {
            if (it->first.key.isEmpty() || groupLocked(it->first.group))
                m_refusal = QStringLiteral("the group %1 is immutable").arg(displayGroup(it->first.group));
            else
                m_refusal = QStringLiteral("the entry %1 is immutable").arg(displayKey(it->first.group, it->first.key));
            return true;
        }
    }
    if (groupLocked(group)) {
        m_refusal = QStringLiteral("the group %1 is immutable").arg(displayGroup(group));
        return true;
    }
    return false;
}

bool TargetEditor::moveGroup(const QString &group, const QString &toGroup)
{
    const std::vector<Record> records = subtree(group);
    if (records.empty())
        return true;
    if (subtreeLocked(group))
        return false;
    std::vector<bool> destinationSet;
    for (const Record &record : records) {
        const QString target = toGroup + QStringView(record.group).mid(group.size());
        const bool set = live(target, record.key, false) || live(target, record.key, true);
        if (!set && entryLocked(target, record.key))
            return refuseEntry(target, record.key);
        destinationSet.push_back(set);
    }
    // A translation comes before its untranslated value in the map, and
    // an untranslated write or deletion takes the translation with it: so
    // the untranslated records go first, in reverse map order.
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        remove(it->group, it->key, it->localized);
    for (bool localized : {false, true}) {
        for (size_t i = 0; i < records.size(); ++i) {
            const Record &record = records[i];
            if (!destinationSet[i] && record.localized == localized)
                write(toGroup + QStringView(record.group).mid(group.size()), record.key, localized, record.entry);
        }
    }
    return true;
}

bool TargetEditor::deleteGroup(const QString &group)
{
    const std::vector<Record> records = subtree(group);
    if (records.empty())
        return true;
    if (subtreeLocked(group))
        return false;
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        remove(it->group, it->key, it->localized);
    return true;
}

bool TargetEditor::mapValue(const QString &group, const QByteArray &key,
                            const QList<QPair<QByteArray, QByteArray>> &values)
{
    const std::optional<Entry> current = live(group, key, false);
    if (!current)
        return true;
    for (const auto &pair : values) {
        if (current->value != pair.first)
            continue;
        if (entryLocked(group, key))
            return refuseEntry(group, key);
        Entry changed = *current;
        changed.value = pair.second;
        write(group, key, false, changed);
        return true;
    }
    return true;
}

bool applyOperation(TargetEditor &editor, const UpdateOperation &op)
{
    switch (op.kind) {
    case UpdateOperation::RenameKey:
    case UpdateOperation::MoveKey:
        return editor.moveKey(op.group, op.key, op.toGroup, op.toKey, false);
    case UpdateOperation::CopyKey:
        return editor.moveKey(op.group, op.key, op.toGroup, op.toKey, true);
    case UpdateOperation::DeleteKey:
        return editor.deleteKey(op.group, op.key);
    case UpdateOperation::RenameGroup:
    case UpdateOperation::MoveGroup:
        return editor.moveGroup(op.group, op.toGroup);
    case UpdateOperation::DeleteGroup:
        return editor.deleteGroup(op.group);
    case UpdateOperation::MapValues:
    case UpdateOperation::ChangeDefault:
        // A changed default is a mapping of the one old default: only
        // users whose value is still the old default get the new one.
        return editor.mapValue(op.group, op.key, op.values);
    }
    return true;
}

QString resolveTarget(const QString &name)
{
    if (QDir::isAbsolutePath(name))
        return QDir::cleanPath(name);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + name;
}

const QString versionGroup = QStringLiteral("$Version");
const char updateInfoKey[] = "update_info";

} // namespace

Updater::Updater(QTextStream &out, QTextStream &err, bool dryRun, bool debug)
    : m_out(out),
      m_err(err),
      m_dryRun(dryRun),
      m_debug(debug)
{ }

bool Updater::apply(const UpdateFile &file)
{
    // The targets in the order they are first named, each with its updates
    // in file order.
    QStringList targets;
    QHash<QString, QList<const Update *>> updatesOf;
    for (const Update &update : file.updates) {
        for (const QString &target : update.files) {
            if (!updatesOf.contains(target))
                targets.append(target);
            QList<const Update *> &list = updatesOf[target];
            if (!list.contains(&update))
                list.append(&update);
        }
    }
    bool ok = true;
    for (const QString &target : std::as_const(targets))
        ok = applyToTarget(file, target, updatesOf.value(target)) && ok;
    return ok;
}

bool Updater::applyToTarget(const UpdateFile &file, const QString &target, const QList<const Update *> &updates)
{
    const QString path = resolveTarget(target);
    if (!QFileInfo::exists(path)) {
        // Nothing to migrate, and no file is created just to say so: the
        // program starts from its defaults.
        if (m_debug)
            m_out << path << ": no such file, nothing to update\n";
        return true;
    }

    // Held from the first read to the sync: a second run waits here and
    // then finds the updates recorded. Never taken over because of its age,
    // only when its holder has died: the sync may wait for the library's
    // lock longer than a lock file's usual stale time.
    QLockFile runLock(path + QLatin1String(".update.lock"));
    runLock.setStaleLockTime(0);
    if (!runLock.tryLock(60000)) {
        m_err << "velconf_update: " << path << ": cannot take the lock " << path << ".update.lock\n";
        return false;
    }

    VelConfig config(path, VelConfig::SimpleConfig);
    const VelConfig cascade(target, VelConfig::CascadeConfig);
    VelConfigGroup version = config.group(versionGroup);
    QStringList records = version.readEntry(updateInfoKey, QStringList());

    QList<const Update *> pending;
    for (const Update *update : updates) {
        const QString record = file.name + QLatin1Char(':') + update->id;
        if (records.contains(record)) {
            if (m_debug)
                m_out << path << ": " << record << " already applied\n";
            continue;
        }
        pending.append(update);
    }
    if (pending.isEmpty())
        return true;

    const auto refuse = [&](const Update *update, const QString &reason) {
        m_err << "velconf_update: " << path << ": " << file.name << ':' << update->id << " not applied: " << reason
              << "; nothing was changed in this file\n";
        config.markAsClean();
        return true;
    };

    if (config.isImmutable() || cascade.isImmutable()) {
        for (const Update *update : std::as_const(pending))
            refuse(update, QStringLiteral("the file is immutable"));
        return true;
    }
    TargetEditor editor(&config, &cascade);
    for (const Update *update : std::as_const(pending)) {
        editor.setPrefix(file.name + QLatin1Char(':') + update->id + QLatin1String(": "));
        for (const UpdateOperation &op : update->operations) {
            if (!applyOperation(editor, op))
                return refuse(update, editor.refusal() + QStringLiteral(" (line %1)").arg(op.line));
        }
        records.append(file.name + QLatin1Char(':') + update->id);
    }
    if (config.isGroupImmutable(versionGroup)
        || !VelConfigPrivate::get(&config)->canWriteEntry(versionGroup, "update_info"))
        return refuse(pending.first(), QStringLiteral("the group [$Version] is immutable"));
    version.writeEntry(updateInfoKey, records);

    if (m_dryRun) {
        m_out << path << ":\n";
        for (const QString &change : editor.changes())
            m_out << "  " << change << '\n';
        for (const Update *update : std::as_const(pending))
            m_out << "  record " << file.name << ':' << update->id << '\n';
        config.markAsClean();
        return true;
    }
    if (!config.sync()) {
        m_err << "velconf_update: " << path << ": cannot write the file; nothing was changed\n";
        config.markAsClean();
        return false;
    }
    if (m_debug) {
        for (const Update *update : std::as_const(pending))
            m_out << path << ": " << file.name << ':' << update->id << " applied\n";
    }
    return true;
}
