// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velconfiggroup.h"
#include "utf8text_p.h"
#include "velconfiggroup_p.h"

#include "dollarexpansion_p.h"
#include "iniformat_p.h"
#include "velconfig_p.h"
#include "velconfigconversion_p.h"
#include "velconfigcore_log_p.h"
#include "velconfiggroupgui.h"

#include <QDateTime>
#include <QDir>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QUrl>

// Backs group handles with a reference-counted record that holds the owning configuration, the
// enclosing group's record and the group's full name. VelConfigGroupPrivate::create() and the
// shared-configuration constructor build that record, and later operations use its full name to
// address the configuration's entry map. Reads go through lookup(), which yields raw bytes where
// null means "use the default"; ordinary writes and deletions end in storeEntry(), where null
// means "delete". Typed reads and writes first offer the value to the two hooks in this global,
// which start out null, and fall back to VelConfigConversion. Keeping null and empty bytes apart
// is therefore essential throughout.
VelConfigGroupGui _orvo_internal_VelConfigGroupGui = {nullptr, nullptr};

namespace {

using VelConfigIni::defaultGroupName;
using VelConfigIni::groupSeparator;

// Whether group is name itself or nested in it.
bool isGroupOrSubGroup(QStringView group, QStringView name)
{
    // The separator test keeps mere name prefixes apart: "Foobar" starts with "Foo", but the
    // character at index 3 is 'b', so it is not a subgroup. The size comparison must come first,
    // because at() would be out of range when both names are equal.
    return group.startsWith(name) && (group.size() == name.size() || group.at(name.size()) == groupSeparator);
}

// UTF-8 bytes that keep the difference between a null and an empty string.
QByteArray toUtf8(const QString &text)
{
    if (text.isNull())
        return QByteArray();
    QByteArray bytes = text.toUtf8();
    // An empty but non-null text must not end up as null bytes, since storeEntry() would take them
    // as a deletion.
    if (bytes.isNull())
        bytes = QByteArray("", 0);
    return bytes;
}

// The reverse of toUtf8(): null bytes give a null string and empty bytes a non-null empty one. The
// list reads test isNull() on the result to tell an absent entry from an empty one.
QString fromUtf8(const QByteArray &bytes)
{
    if (bytes.isNull())
        return QString();
    QString text = VelConfigIni::utf8ToString(bytes);
    if (text.isNull())
        text = QStringLiteral("");
    return text;
}

// Used where a null value has to be stored as an empty one instead of deleting the entry.
QByteArray nonNull(const QByteArray &bytes)
{
    return bytes.isNull() ? QByteArray("", 0) : bytes;
}

// The stored form of a path: dollar signs doubled, the home directory as
// "$HOME"; "file:" URLs stay URLs.
QString storedPath(const QString &path)
{
    // Returns the argument itself, so a null path stays null and an empty one stays empty;
    // writePathEntry() deletes the entry for the first and stores an empty value for the second.
    if (path.isEmpty())
        return path;
    QString value = path;
    // Must happen before "$HOME" is inserted, or the dollar sign of the variable would be doubled
    // too. With HOME=/home/u, "/home/u/a$b" becomes "/home/u/a$$b" here and "$HOME/a$$b" below.
    value.replace(QLatin1Char('$'), QLatin1StringView("$$"));
    const bool isUrl = value.startsWith(QLatin1StringView("file:"), Qt::CaseInsensitive);
    // The home directory can be compared only with a plain path, so the URL is taken apart here
    // and put together again after the replacement.
    if (isUrl)
        value = QUrl(value, QUrl::TolerantMode).toLocalFile();
    if (QDir::isRelativePath(value))
        return value;
    const QString home = QString::fromLocal8Bit(qgetenv("HOME"));
    // The match must end at a path boundary. With HOME=/home/u, "/home/u" and "/home/u/x" are
    // rewritten, while "/home/user2" is left alone because the character after the prefix is 's'.
    // An unset or empty HOME disables the replacement, as every path starts with an empty string.
    if (!home.isEmpty() && value.startsWith(home)
        && (value.size() == home.size() || value.at(home.size()) == QLatin1Char('/'))) {
        value.replace(0, home.size(), QStringLiteral("$HOME"));
    }
    if (isUrl)
        value = QUrl::fromLocalFile(value).toString();
    return value;
}

} // namespace

// --- the record ---

VelConfigGroupPrivate::VelConfigGroupPrivate(VelConfig *owner, bool isImmutable, bool isConst, const QString &name)
    : owner(owner),
      name(name),
      bImmutable(isImmutable),
      bConst(isConst)
{
    initFullName();
}

// Stores the configuration twice: sOwner holds the reference, owner is the plain pointer the other
// methods work with.
VelConfigGroupPrivate::VelConfigGroupPrivate(const VelSharedConfig::Ptr &owner, bool isImmutable, const QString &name)
    : sOwner(owner),
      owner(owner.data()),
      name(name),
      bImmutable(isImmutable),
      bConst(false)
{
    initFullName();
}

// Takes over both owner fields, so a subgroup of a handle that holds a shared configuration holds
// it as well. The parent's record is shared rather than copied, which keeps the chain of enclosing
// groups alive as long as the subgroup.
VelConfigGroupPrivate::VelConfigGroupPrivate(const VelConfigGroup *parent, bool isImmutable, bool isConst,
                                             const QString &name)
    : sOwner(parent->d->sOwner),
      owner(parent->d->owner),
      name(name),
      bImmutable(isImmutable),
      bConst(isConst)
{
    // A group made from the default group is a top-level group.
    if (!parent->d->name.isEmpty())
        this->parent = parent->d;
    initFullName();
}

// Reads parent and name, so the constructors call it from their bodies once both are set. The full
// name is computed once and stored: group "B" in top-level group "A" gets "A", the separator, "B".
void VelConfigGroupPrivate::initFullName()
{
    if (!parent)
        fullName = name.isEmpty() ? defaultGroupName() : name;
    else
        fullName = parent->subGroupFullName(name);
}

QString VelConfigGroupPrivate::subGroupFullName(const QString &subName) const
{
    // The default group has an empty name but a non-empty full name. Testing name keeps its
    // subgroups at the top level: "View" below it is addressed as "View", not as a name nested in
    // the default group's.
    if (name.isEmpty())
        return subName;
    return fullName + groupSeparator + subName;
}

VelConfigPrivate *VelConfigGroupPrivate::ownerPrivate() const
{
    return VelConfigPrivate::get(owner);
}

// Only warns; the caller makes the group anyway. Configurations without a name are passed over.
static void warnIfInaccessible(const VelConfig *config, const QString &group)
{
    if (!config->name().isEmpty() && config->accessMode() == VelConfigBase::NoAccess) {
        qCWarning(lcVelConfigCore) << "Created a VelConfigGroup on an inaccessible config location" << config->name()
                                   << group;
    }
}

QExplicitlySharedDataPointer<VelConfigGroupPrivate> VelConfigGroupPrivate::create(VelConfigBase *base,
                                                                                  const QString &name, bool isConst)
{
    Q_ASSERT_X(base, "VelConfigGroup", "a group needs a configuration or a parent group");
    // Asks base with the name relative to it. The answer is frozen in the record, so a later
    // change of the configuration's immutability does not reach handles that already exist.
    const bool isImmutable = base->isGroupImmutable(name);
    // A group is tried first because its name has to be joined to the enclosing full name. For a
    // configuration the name is used as it stands, which lets copyTo() pass a complete nested
    // name.
    if (auto *group = dynamic_cast<VelConfigGroup *>(base)) {
        Q_ASSERT_X(group->isValid(), "VelConfigGroup", "subgroup of an invalid group");
        return QExplicitlySharedDataPointer<VelConfigGroupPrivate>(
            new VelConfigGroupPrivate(group, isImmutable, isConst, name));
    }
    auto *config = dynamic_cast<VelConfig *>(base);
    Q_ASSERT_X(config, "VelConfigGroup", "base is neither a configuration nor a group");
    warnIfInaccessible(config, name);
    return QExplicitlySharedDataPointer<VelConfigGroupPrivate>(
        new VelConfigGroupPrivate(config, isImmutable, isConst, name));
}

// --- construction and identity ---

VelConfigGroup::VelConfigGroup() = default;

VelConfigGroup::VelConfigGroup(VelConfigBase *base, const QString &group)
    : d(VelConfigGroupPrivate::create(base, group, false))
{ }

// The cast is needed because create() takes a mutable base; passing true marks the record
// read-only, which is what sync() checks.
VelConfigGroup::VelConfigGroup(const VelConfigBase *base, const QString &group)
    : d(VelConfigGroupPrivate::create(const_cast<VelConfigBase *>(base), group, true))
{ }

VelConfigGroup::VelConfigGroup(const QExplicitlySharedDataPointer<VelSharedConfig> &config, const QString &group)
{
    Q_ASSERT_X(config, "VelConfigGroup", "a group needs a configuration");
    // An empty name means the default group, for which the immutability of the configuration as a
    // whole is taken.
    const bool isImmutable = group.isEmpty() ? config->isImmutable() : config->isGroupImmutable(group);
    warnIfInaccessible(config.data(), group);
    d = new VelConfigGroupPrivate(config, isImmutable, group);
}

VelConfigGroup::VelConfigGroup(const QExplicitlySharedDataPointer<VelConfigGroupPrivate> &record)
    : d(record)
{ }

VelConfigGroup::VelConfigGroup(const VelConfigGroup &other)
    : VelConfigBase(),
      d(other.d)
{ }

VelConfigGroup::VelConfigGroup(VelConfigGroup &&other) noexcept
    : VelConfigBase(),
      d(std::move(other.d))
{ }

// Both handles now share one record. The record is not copied on write, so a change made in it
// would be seen through each copy; reparent() therefore gives its handle a new record instead of
// renaming the old one.
VelConfigGroup &VelConfigGroup::operator=(const VelConfigGroup &other)
{
    d = other.d;
    return *this;
}

// Swaps instead of clearing: other receives the record this handle had before and keeps it until
// it is destroyed or reassigned. Assigning a handle to itself changes nothing.
VelConfigGroup &VelConfigGroup::operator=(VelConfigGroup &&other) noexcept
{
    d.swap(other.d);
    return *this;
}

VelConfigGroup::~VelConfigGroup() = default;

bool VelConfigGroup::isValid() const
{
    return bool(d);
}

QString VelConfigGroup::name() const
{
    Q_ASSERT_X(isValid(), "VelConfigGroup::name", "invalid group");
    return d->name.isEmpty() ? defaultGroupName() : d->name;
}

bool VelConfigGroup::exists() const
{
    Q_ASSERT_X(isValid(), "VelConfigGroup::exists", "invalid group");
    return d->owner->hasGroup(d->fullName);
}

VelConfig *VelConfigGroup::config()
{
    Q_ASSERT_X(isValid(), "VelConfigGroup::config", "invalid group");
    return d->owner;
}

const VelConfig *VelConfigGroup::config() const
{
    Q_ASSERT_X(isValid(), "VelConfigGroup::config", "invalid group");
    return d->owner;
}

// For a nested group the enclosing record is shared, with the read-only and immutable marks it was
// made with. Otherwise a new record for the default group is built, which takes the read-only mark
// from this handle and the immutable mark from the configuration.
VelConfigGroup VelConfigGroup::parent() const
{
    Q_ASSERT_X(isValid(), "VelConfigGroup::parent", "invalid group");
    if (d->parent)
        return VelConfigGroup(d->parent);
    auto *record = new VelConfigGroupPrivate(d->owner, d->owner->isImmutable(), d->bConst, QString());
    // The constructor used above sets only the bare pointer. Without this line the returned handle
    // would not keep a shared configuration alive once this handle is gone.
    record->sOwner = d->sOwner;
    return VelConfigGroup(QExplicitlySharedDataPointer<VelConfigGroupPrivate>(record));
}

bool VelConfigGroup::isImmutable() const
{
    Q_ASSERT_X(isValid(), "VelConfigGroup::isImmutable", "invalid group");
    return d->bImmutable;
}

VelConfigBase::AccessMode VelConfigGroup::accessMode() const
{
    Q_ASSERT_X(isValid(), "VelConfigGroup::accessMode", "invalid group");
    return d->owner->accessMode();
}

// Acts on the whole configuration, not just on this group.
bool VelConfigGroup::sync()
{
    Q_ASSERT_X(isValid(), "VelConfigGroup::sync", "invalid group");
    if (d->bConst)
        return false;
    return d->owner->sync();
}

// Like sync(), this reaches beyond the group: it is passed on to the configuration and so concerns
// changes made through other handles too.
void VelConfigGroup::markAsClean()
{
    Q_ASSERT_X(isValid(), "VelConfigGroup::markAsClean", "invalid group");
    d->owner->markAsClean();
}

// --- subgroups ---

bool VelConfigGroup::hasGroupImpl(const QString &group) const
{
    Q_ASSERT_X(isValid(), "VelConfigGroup::hasGroup", "invalid group");
    return d->owner->hasGroup(d->subGroupFullName(group));
}

// Hands the read-only mark on, so a subgroup of a read-only handle is read-only even when it is
// requested through a non-const object.
VelConfigGroup VelConfigGroup::groupImpl(const QString &group)
{
    Q_ASSERT_X(isValid(), "VelConfigGroup::group", "invalid group");
    return VelConfigGroup(VelConfigGroupPrivate::create(this, group, d->bConst));
}

// Always gives a read-only handle, whatever the mark of this one.
const VelConfigGroup VelConfigGroup::groupImpl(const QString &group) const
{
    Q_ASSERT_X(isValid(), "VelConfigGroup::group", "invalid group");
    return VelConfigGroup(VelConfigGroupPrivate::create(const_cast<VelConfigGroup *>(this), group, true));
}

void VelConfigGroup::deleteGroupImpl(const QString &group, WriteConfigFlags flags)
{
    Q_ASSERT_X(isValid(), "VelConfigGroup::deleteGroup", "invalid group");
    d->owner->deleteGroup(d->subGroupFullName(group), flags);
}

bool VelConfigGroup::isGroupImmutableImpl(const QString &group) const
{
    Q_ASSERT_X(isValid(), "VelConfigGroup::isGroupImmutable", "invalid group");
    // A subgroup that does not exist yet has no mark of its own, so it takes that of the enclosing
    // handle.
    if (!hasGroupImpl(group))
        return d->bImmutable;
    return d->owner->isGroupImmutable(d->subGroupFullName(group));
}

QStringList VelConfigGroup::groupList() const
{
    Q_ASSERT_X(isValid(), "VelConfigGroup::groupList", "invalid group");
    return d->ownerPrivate()->groupList(d->fullName);
}

QStringList VelConfigGroup::keyList() const
{
    Q_ASSERT_X(isValid(), "VelConfigGroup::keyList", "invalid group");
    return d->ownerPrivate()->keyListImpl(d->fullName);
}

QMap<QString, QString> VelConfigGroup::entryMap() const
{
    Q_ASSERT_X(isValid(), "VelConfigGroup::entryMap", "invalid group");
    return d->owner->entryMap(d->fullName);
}

// The record is left as it is: the handle stays valid and still names the same group after the
// deletion.
void VelConfigGroup::deleteGroup(WriteConfigFlags flags)
{
    Q_ASSERT_X(isValid(), "VelConfigGroup::deleteGroup", "invalid group");
    d->owner->deleteGroup(d->fullName, flags);
}

// --- copying and moving ---

void VelConfigGroup::copyTo(VelConfigBase *other, WriteConfigFlags flags) const
{
    Q_ASSERT_X(isValid(), "VelConfigGroup::copyTo", "invalid group");
    if (!other)
        return;
    if (auto *otherGroup = dynamic_cast<VelConfigGroup *>(other)) {
        Q_ASSERT_X(otherGroup->isValid(), "VelConfigGroup::copyTo", "invalid target group");
        d->ownerPrivate()->copyGroup(d->fullName, otherGroup->d->fullName, otherGroup->d->ownerPrivate(), flags);
    } else if (auto *otherConfig = dynamic_cast<VelConfig *>(other)) {
        // Passing the full name as a plain group name reproduces the nesting: a group "B" inside
        // "A" lands in "B" inside "A" of the other configuration, not in a top-level "B".
        const VelConfigGroup target = otherConfig->group(d->fullName);
        d->ownerPrivate()->copyGroup(d->fullName, target.d->fullName, VelConfigPrivate::get(otherConfig), flags);
    }
}

// Works out the new full name, rejects targets that would lose data, then copies the entries and
// deletes the old group. The handle moves to a new record, while other copies of it go on naming
// the old group. The early returns come before any change, so a refused move leaves handle and
// entries untouched.
void VelConfigGroup::reparent(VelConfigBase *parent, WriteConfigFlags flags)
{
    Q_ASSERT_X(isValid(), "VelConfigGroup::reparent", "invalid group");
    if (!parent)
        return;

    VelConfig *newOwner = nullptr;
    QString newFullName;
    if (auto *parentGroup = dynamic_cast<VelConfigGroup *>(parent)) {
        newOwner = parentGroup->d->owner;
        newFullName = parentGroup->d->subGroupFullName(d->name);
    } else if (auto *parentConfig = dynamic_cast<VelConfig *>(parent)) {
        newOwner = parentConfig;
        newFullName = d->name.isEmpty() ? defaultGroupName() : d->name;
    } else {
        return;
    }

    const QString oldFullName = d->fullName;
    // The overlap checks make sense only within one configuration; in two different ones equal
    // names refer to separate entries.
    const bool sameOwner = (newOwner == d->owner);
    if (sameOwner) {
        // Copying onto itself and then deleting the old group would
        // delete the group altogether.
        if (newFullName == oldFullName)
            return;
        // Below itself, the copy would be part of what the old group's
        // deletion removes.
        if (isGroupOrSubGroup(newFullName, oldFullName)) {
            qCWarning(lcVelConfigCore) << "Refusing to reparent the group" << oldFullName
                                       << "below itself or one of its subgroups";
            return;
        }
    }

    // Holds on to the old record, which is needed for its name, its full name and its owner after
    // d has been replaced.
    const VelConfigGroup oldGroup(*this);
    d = VelConfigGroupPrivate::create(parent, oldGroup.d->name, false);
    // Overrides the value create() obtained from parent, so isImmutable() returns false on this
    // handle after the move.
    d->bImmutable = false;
    d->bConst = false;

    // Example: group "A" inside "A" moves to the top level, so the new name "A" encloses the old
    // one. Its own subgroup "A" would be copied to "A" inside "A", exactly the group that is
    // deleted next.
    if (sameOwner && isGroupOrSubGroup(oldFullName, newFullName)) {
        // Moving up into an enclosing group: subgroups of the old group may
        // be copied to names inside the old group, which its deletion would
        // then remove. Delete first, then put back a copy taken before.
        VelConfig scratch(QString(), VelConfig::SimpleConfig);
        // The copy is stored under the new names already, so putting it back needs no renaming and
        // uses the same name as source and target.
        oldGroup.d->ownerPrivate()->copyGroup(oldFullName, newFullName, VelConfigPrivate::get(&scratch), flags);
        // The caller's flags apply to the copies; the old group is deleted with Normal.
        d->owner->deleteGroup(oldFullName, Normal);
        VelConfigPrivate::get(&scratch)->copyGroup(newFullName, newFullName, d->ownerPrivate(), flags);
        // The scratch configuration is only a buffer and goes away on return, so it must not be
        // left with pending changes.
        scratch.markAsClean();
        return;
    }

    // d already names the target, so copying into this fills the new group. The deletion has to
    // come second, as the old entries are the source.
    oldGroup.copyTo(this, flags);
    oldGroup.d->owner->deleteGroup(oldFullName, Normal);
}

namespace {

void moveValue(const VelConfigGroupPrivate *from, VelConfigGroup &fromGroup, const QByteArray &key,
               VelConfigGroupPrivate *to, VelConfigBase::WriteConfigFlags flags)
{
    // Works on the stored bytes instead of reading and writing the value, so no conversion or
    // expansion takes place and the expansion mark can be carried over.
    VelConfigPrivate *fromPrivate = from->ownerPrivate();
    EntryMap::SearchFlags search = EntryMap::SearchLocalized;
    if (fromPrivate->bReadDefaults)
        search |= EntryMap::SearchDefaults;
    const auto it = fromPrivate->entryMap.findEntry(from->fullName, QUtf8StringView(key), search);
    if (it == fromPrivate->entryMap.end())
        return;
    // A copy, because deleteEntry() below changes the entry map and the value is still needed
    // afterwards.
    const Entry entry = it->second;
    // Entries of the global file stay where they are.
    if (entry.value.isNull() || entry.global)
        return;
    // Deleting before storing matters when source and target are the same group: the other way
    // round, the value just stored would be deleted.
    fromGroup.deleteEntry(key.constData(), flags);

    EntryMap::EntryOptions options = EntryMap::EntryDirty;
    if (entry.deleted)
        options |= EntryMap::EntryDeleted;
    if (entry.expand)
        options |= EntryMap::EntryExpansion;
    to->ownerPrivate()->setEntryData(to->fullName, key, entry.value, options);
}

} // namespace

void VelConfigGroup::moveValuesTo(const QList<const char *> &keys, VelConfigGroup &other, WriteConfigFlags flags)
{
    Q_ASSERT_X(isValid() && other.isValid(), "VelConfigGroup::moveValuesTo", "invalid group");
    for (const char *key : keys)
        moveValue(d.data(), *this, QByteArray(key), other.d.data(), flags);
}

void VelConfigGroup::moveValuesTo(VelConfigGroup &other, WriteConfigFlags flags)
{
    Q_ASSERT_X(isValid() && other.isValid(), "VelConfigGroup::moveValuesTo", "invalid group");
    // The list is taken before the loop because each move removes an entry from the group being
    // listed.
    const QStringList keys = keyList();
    for (const QString &key : keys)
        moveValue(d.data(), *this, key.toUtf8(), other.d.data(), flags);
}

// --- reading ---

namespace {

// Adds the default copies to a search while the configuration is set to read defaults. Since
// lookup() applies it, the reads and hasKey() follow that setting.
EntryMap::SearchFlags searchFlags(const VelConfigPrivate *config, EntryMap::SearchFlags flags)
{
    if (config->bReadDefaults)
        flags |= EntryMap::SearchDefaults;
    return flags;
}

// The stored bytes of the entry found, null when there is none or it is
// deleted.
QByteArray lookup(const VelConfigGroupPrivate *group, const char *key, EntryMap::SearchFlags flags,
                  bool *expand = nullptr)
{
    const VelConfigPrivate *config = group->ownerPrivate();
    const auto it = config->entryMap.findEntry(group->fullName, QAnyStringView(key), searchFlags(config, flags));
    if (it == config->entryMap.end() || it->second.deleted)
        return QByteArray();
    // Written only when a live entry was found, so callers have to initialise their flag.
    if (expand)
        *expand = it->second.expand;
    return it->second.value;
}

} // namespace

QString VelConfigGroup::readEntry(const char *key, const QString &defaultValue) const
{
    Q_ASSERT_X(isValid(), "VelConfigGroup::readEntry", "invalid group");
    bool expand = false;
    const QByteArray value = lookup(d.data(), key, EntryMap::SearchLocalized, &expand);
    // Tests for null, not for empty: an entry stored with an empty value gives an empty string
    // even if the caller's default is not empty.
    if (value.isNull())
        return defaultValue;
    if (expand)
        return velExpandString(fromUtf8(value));
    return fromUtf8(value);
}

QString VelConfigGroup::readEntry(const QString &key, const QString &defaultValue) const
{
    // The temporary byte array lives until the end of the full expression, so the pointer is valid
    // during the call. The other QString overloads rely on the same rule and must not keep the
    // pointer.
    return readEntry(key.toUtf8().constData(), defaultValue);
}

QString VelConfigGroup::readEntry(const char *key, const char *defaultValue) const
{
    return readEntry(key, VelConfigIni::utf8ToString(defaultValue));
}

QString VelConfigGroup::readEntry(const QString &key, const char *defaultValue) const
{
    return readEntry(key.toUtf8().constData(), VelConfigIni::utf8ToString(defaultValue));
}

QStringList VelConfigGroup::readEntry(const char *key, const QStringList &defaultValue) const
{
    // A null default serves as the mark for "absent", which lets the caller's list be returned
    // unchanged instead of being joined and split again.
    const QString value = readEntry(key, QString());
    if (value.isNull())
        return defaultValue;
    return VelConfigConversion::splitList(value);
}

QStringList VelConfigGroup::readEntry(const QString &key, const QStringList &defaultValue) const
{
    return readEntry(key.toUtf8().constData(), defaultValue);
}

QVariantList VelConfigGroup::readEntry(const char *key, const QVariantList &defaultValue) const
{
    const QString value = readEntry(key, QString());
    if (value.isNull())
        return defaultValue;
    QVariantList result;
    const QStringList elements = VelConfigConversion::splitList(value);
    result.reserve(elements.size());
    for (const QString &element : elements)
        result.append(element);
    return result;
}

QVariantList VelConfigGroup::readEntry(const QString &key, const QVariantList &defaultValue) const
{
    return readEntry(key.toUtf8().constData(), defaultValue);
}

QVariant VelConfigGroup::readEntry(const char *key, const QVariant &defaultValue) const
{
    Q_ASSERT_X(isValid(), "VelConfigGroup::readEntry", "invalid group");
    // Typed values are never expanded.
    const QByteArray value = lookup(d.data(), key, EntryMap::SearchLocalized);
    if (value.isNull())
        return defaultValue;
    // The hook is asked first and its output counts only when it returns true; otherwise the core
    // conversion takes over.
    if (_orvo_internal_VelConfigGroupGui.readEntryGui) {
        QVariant output;
        if (_orvo_internal_VelConfigGroupGui.readEntryGui(value, key, defaultValue, output))
            return output;
    }
    return convertToQVariant(key, value, defaultValue);
}

QVariant VelConfigGroup::readEntry(const QString &key, const QVariant &defaultValue) const
{
    return readEntry(key.toUtf8().constData(), defaultValue);
}

QVariant VelConfigGroup::convertToQVariant(const char *key, const QByteArray &value, const QVariant &defaultValue)
{
    return VelConfigConversion::fromText(key, value, defaultValue);
}

QString VelConfigGroup::readEntryUntranslated(const char *key, const QString &defaultValue) const
{
    Q_ASSERT_X(isValid(), "VelConfigGroup::readEntryUntranslated", "invalid group");
    // Empty flags leave out the locale variants. Default copies are still searched if the
    // configuration is set to read defaults.
    const QByteArray value = lookup(d.data(), key, EntryMap::SearchFlags());
    if (value.isNull())
        return defaultValue;
    return fromUtf8(value);
}

QString VelConfigGroup::readEntryUntranslated(const QString &key, const QString &defaultValue) const
{
    return readEntryUntranslated(key.toUtf8().constData(), defaultValue);
}

// Does not ask lookup() for the expansion mark, because the text is expanded either way. That
// includes the default, so a default such as "$HOME/x" may be passed.
QString VelConfigGroup::readPathEntry(const char *key, const QString &defaultValue) const
{
    Q_ASSERT_X(isValid(), "VelConfigGroup::readPathEntry", "invalid group");
    const QByteArray value = lookup(d.data(), key, EntryMap::SearchLocalized);
    return velExpandString(value.isNull() ? defaultValue : fromUtf8(value));
}

QString VelConfigGroup::readPathEntry(const QString &key, const QString &defaultValue) const
{
    return readPathEntry(key.toUtf8().constData(), defaultValue);
}

QStringList VelConfigGroup::readPathEntry(const char *key, const QStringList &defaultValue) const
{
    Q_ASSERT_X(isValid(), "VelConfigGroup::readPathEntry", "invalid group");
    const QByteArray value = lookup(d.data(), key, EntryMap::SearchLocalized);
    // Unlike in the overload for a single path, the default is returned as given, without
    // expansion.
    if (value.isNull())
        return defaultValue;
    // Expanded as a whole: a variable may hold commas.
    return VelConfigConversion::splitList(velExpandString(fromUtf8(value)));
}

QStringList VelConfigGroup::readPathEntry(const QString &key, const QStringList &defaultValue) const
{
    return readPathEntry(key.toUtf8().constData(), defaultValue);
}

QStringList VelConfigGroup::readXdgListEntry(const char *key, const QStringList &defaultValue) const
{
    const QString value = readEntry(key, QString());
    if (value.isNull())
        return defaultValue;
    return VelConfigConversion::splitXdgList(value);
}

QStringList VelConfigGroup::readXdgListEntry(const QString &key, const QStringList &defaultValue) const
{
    return readXdgListEntry(key.toUtf8().constData(), defaultValue);
}

bool VelConfigGroup::hasKey(const char *key) const
{
    Q_ASSERT_X(isValid(), "VelConfigGroup::hasKey", "invalid group");
    // An entry with an empty value counts as present, a deleted one does not.
    return !lookup(d.data(), key, EntryMap::SearchLocalized).isNull();
}

bool VelConfigGroup::hasKey(const QString &key) const
{
    return hasKey(key.toUtf8().constData());
}

bool VelConfigGroup::hasDefault(const char *key) const
{
    Q_ASSERT_X(isValid(), "VelConfigGroup::hasDefault", "invalid group");
    // Asks for default copies explicitly, so the answer does not depend on whether the
    // configuration is set to read defaults.
    return !lookup(d.data(), key, EntryMap::SearchLocalized | EntryMap::SearchDefaults).isNull();
}

bool VelConfigGroup::hasDefault(const QString &key) const
{
    return hasDefault(key.toUtf8().constData());
}

// Checks from the outside in: the group's mark fixed in the handle, then the configuration, then
// the entry itself. While defaults are being read, just the group's mark counts. A key that is not
// found is not immutable.
bool VelConfigGroup::isEntryImmutable(const char *key) const
{
    Q_ASSERT_X(isValid(), "VelConfigGroup::isEntryImmutable", "invalid group");
    if (d->bImmutable)
        return true;
    const VelConfigPrivate *config = d->ownerPrivate();
    if (config->bReadDefaults)
        return false;
    if (d->owner->isImmutable())
        return true;
    const auto it = config->entryMap.findEntry(d->fullName, QAnyStringView(key), EntryMap::SearchLocalized);
    return it != config->entryMap.end() && it->second.immutable;
}

bool VelConfigGroup::isEntryImmutable(const QString &key) const
{
    return isEntryImmutable(key.toUtf8().constData());
}

// --- writing ---

namespace {

// The one place where a group stores bytes. A null value deletes.
void storeEntry(VelConfigGroupPrivate *group, const QByteArray &key, const QByteArray &value,
                VelConfigBase::WriteConfigFlags flags, bool expand = false)
{
    VelConfigPrivate *config = group->ownerPrivate();
    EntryMap::EntryOptions options = VelConfigPrivate::convertToOptions(flags);
    if (expand)
        options |= EntryMap::EntryExpansion;
    if (value.isNull())
        options |= EntryMap::EntryDeleted;
    // Only persistent changes make the configuration dirty.
    const bool wasDirty = config->bDirty;
    // The dirty flag is saved before this call so that it can be put back afterwards.
    config->setEntryData(group->fullName, key, value, options);
    // Restores the former state instead of clearing the flag, so a change that is not persistent
    // cannot hide an earlier persistent one that still has to be saved.
    if (!(flags & VelConfigBase::Persistent))
        config->bDirty = wasDirty;
}

} // namespace

void VelConfigGroup::writeEntry(const char *key, const QString &value, WriteConfigFlags flags)
{
    // A null string gives null bytes, which the byte array overload turns into an empty value.
    // Writing a null string thus never deletes the entry; writePathEntry() differs in this.
    writeEntry(key, value.toUtf8(), flags);
}

void VelConfigGroup::writeEntry(const QString &key, const QString &value, WriteConfigFlags flags)
{
    writeEntry(key.toUtf8().constData(), value.toUtf8(), flags);
}

void VelConfigGroup::writeEntry(const char *key, const QByteArray &value, WriteConfigFlags flags)
{
    Q_ASSERT_X(isValid(), "VelConfigGroup::writeEntry", "invalid group");
    storeEntry(d.data(), QByteArray(key), nonNull(value), flags);
}

void VelConfigGroup::writeEntry(const QString &key, const QByteArray &value, WriteConfigFlags flags)
{
    writeEntry(key.toUtf8().constData(), value, flags);
}

void VelConfigGroup::writeEntry(const char *key, const char *value, WriteConfigFlags flags)
{
    // The explicit QVariant selects the typed overload, so this value also passes the write hook.
    writeEntry(key, QVariant(QString::fromLatin1(value)), flags);
}

void VelConfigGroup::writeEntry(const QString &key, const char *value, WriteConfigFlags flags)
{
    writeEntry(key.toUtf8().constData(), QVariant(QString::fromLatin1(value)), flags);
}

void VelConfigGroup::writeEntry(const char *key, const QStringList &value, WriteConfigFlags flags)
{
    writeEntry(key, VelConfigConversion::joinList(value), flags);
}

void VelConfigGroup::writeEntry(const QString &key, const QStringList &value, WriteConfigFlags flags)
{
    writeEntry(key.toUtf8().constData(), value, flags);
}

void VelConfigGroup::writeEntry(const char *key, const QVariantList &value, WriteConfigFlags flags)
{
    // Wrapping the list in a variant selects the typed overload; passing the list itself would
    // call this method again.
    writeEntry(key, QVariant(value), flags);
}

void VelConfigGroup::writeEntry(const QString &key, const QVariantList &value, WriteConfigFlags flags)
{
    writeEntry(key.toUtf8().constData(), QVariant(value), flags);
}

void VelConfigGroup::writeEntry(const char *key, const QVariant &value, WriteConfigFlags flags)
{
    Q_ASSERT_X(isValid(), "VelConfigGroup::writeEntry", "invalid group");
    // A true result means the hook has dealt with the value, so nothing more is stored here.
    if (_orvo_internal_VelConfigGroupGui.writeEntryGui
        && _orvo_internal_VelConfigGroupGui.writeEntryGui(this, key, value, flags)) {
        return;
    }
    VelConfigConversion::WriteStatus status;
    const QByteArray text = VelConfigConversion::toText(key, value, &status);
    // Both failure cases only warn and go on to the write below, so the entry is set even for a
    // type that could not be converted.
    switch (status) {
    case VelConfigConversion::WriteStatus::Ok:
        break;
    case VelConfigConversion::WriteStatus::GuiType:
        qCWarning(lcVelConfigCore).noquote()
            << QStringLiteral("VelConfigGroup::writeEntry was passed GUI type '") << QLatin1StringView(value.typeName())
            << QStringLiteral("' but VelConfigGui isn't linked! If it is linked to your program, this is a "
                              "platform bug. Please inform the ORVO developers");
        break;
    case VelConfigConversion::WriteStatus::Unhandled:
        qCWarning(lcVelConfigCore).noquote()
            << QStringLiteral("VelConfigGroup::writeEntry - unhandled type") << QLatin1StringView(value.typeName())
            << QStringLiteral("in group") << name();
        break;
    }
    // The argument is a byte array, so this calls the overload that stores bytes and not this
    // method again.
    writeEntry(key, text, flags);
}

void VelConfigGroup::writeEntry(const QString &key, const QVariant &value, WriteConfigFlags flags)
{
    writeEntry(key.toUtf8().constData(), value, flags);
}

void VelConfigGroup::writePathEntry(const char *key, const QString &path, WriteConfigFlags flags)
{
    Q_ASSERT_X(isValid(), "VelConfigGroup::writePathEntry", "invalid group");
    // Here a null path must stay null, hence the local toUtf8(): null deletes the entry, "" stores
    // an empty value. The last argument marks the entry as expandable, which makes readEntry()
    // expand "$HOME" as well.
    storeEntry(d.data(), QByteArray(key), toUtf8(storedPath(path)), flags, true);
}

void VelConfigGroup::writePathEntry(const QString &key, const QString &path, WriteConfigFlags flags)
{
    writePathEntry(key.toUtf8().constData(), path, flags);
}

void VelConfigGroup::writePathEntry(const char *key, const QStringList &value, WriteConfigFlags flags)
{
    Q_ASSERT_X(isValid(), "VelConfigGroup::writePathEntry", "invalid group");
    QList<QByteArray> paths;
    paths.reserve(value.size());
    // Each path is converted before joining, since the home directory is recognised only at the
    // start of a string. A null path becomes an empty element.
    for (const QString &path : value)
        paths.append(nonNull(storedPath(path).toUtf8()));
    // An empty list joins to a null value: the entry is deleted.
    storeEntry(d.data(), QByteArray(key), VelConfigConversion::joinList(paths), flags, true);
}

void VelConfigGroup::writePathEntry(const QString &key, const QStringList &value, WriteConfigFlags flags)
{
    writePathEntry(key.toUtf8().constData(), value, flags);
}

void VelConfigGroup::writeXdgListEntry(const char *key, const QStringList &value, WriteConfigFlags flags)
{
    writeEntry(key, VelConfigConversion::joinXdgList(value), flags);
}

void VelConfigGroup::writeXdgListEntry(const QString &key, const QStringList &value, WriteConfigFlags flags)
{
    writeXdgListEntry(key.toUtf8().constData(), value, flags);
}

void VelConfigGroup::deleteEntry(const char *key, WriteConfigFlags flags)
{
    Q_ASSERT_X(isValid(), "VelConfigGroup::deleteEntry", "invalid group");
    // The null byte array is what makes storeEntry() set the deleted mark; an empty one would
    // store an empty value.
    storeEntry(d.data(), QByteArray(key), QByteArray(), flags);
}

void VelConfigGroup::deleteEntry(const QString &key, WriteConfigFlags flags)
{
    deleteEntry(key.toUtf8().constData(), flags);
}

void VelConfigGroup::revertToDefault(const char *key, WriteConfigFlags flags)
{
    Q_ASSERT_X(isValid(), "VelConfigGroup::revertToDefault", "invalid group");
    VelConfigPrivate *config = d->ownerPrivate();
    // Does not go through storeEntry(), so the dirty flag is set here, and only if revertEntry()
    // reports success.
    if (config->entryMap.revertEntry(d->fullName, QByteArray(key), VelConfigPrivate::convertToOptions(flags)))
        config->bDirty = true;
}

void VelConfigGroup::revertToDefault(const QString &key, WriteConfigFlags flags)
{
    revertToDefault(key.toUtf8().constData(), flags);
}

// --- the instantiations compiled into the library ---

namespace {

template<typename T>
T readTyped(const VelConfigGroup &group, const char *key, const T &defaultValue)
{
    // The explicit variant picks the non-template overload. Passing defaultValue directly would
    // lead back to the specialisation that calls this function. If the returned variant cannot be
    // cast, the result is a default-constructed T.
    return qvariant_cast<T>(group.readEntry(key, QVariant::fromValue(defaultValue)));
}

template<typename T>
void writeTyped(VelConfigGroup &group, const char *key, const T &value, VelConfigBase::WriteConfigFlags flags)
{
    group.writeEntry(key, QVariant::fromValue(value), flags);
}

} // namespace

// Defines one read and one write specialisation for T. The header declares them, so callers refer
// to these definitions instead of instantiating the general template; a type added here needs its
// declarations there, and the other way round.
#define VELCONFIGGROUP_TYPED(T) \
    template<> \
    T VelConfigGroup::readEntry<T>(const char *key, const T &defaultValue) const \
    { \
        return readTyped<T>(*this, key, defaultValue); \
    } \
    template<> \
    void VelConfigGroup::writeEntry<T>(const char *key, const T &value, WriteConfigFlags flags) \
    { \
        writeTyped<T>(*this, key, value, flags); \
    }

VELCONFIGGROUP_TYPED(bool)
VELCONFIGGROUP_TYPED(int)
VELCONFIGGROUP_TYPED(qint64)
VELCONFIGGROUP_TYPED(uint)
VELCONFIGGROUP_TYPED(quint64)
VELCONFIGGROUP_TYPED(double)
VELCONFIGGROUP_TYPED(QRect)
VELCONFIGGROUP_TYPED(QRectF)
VELCONFIGGROUP_TYPED(QSize)
VELCONFIGGROUP_TYPED(QSizeF)
VELCONFIGGROUP_TYPED(QDateTime)

#undef VELCONFIGGROUP_TYPED

template<>
void VelConfigGroup::writeEntry<QUrl>(const char *key, const QUrl &value, WriteConfigFlags flags)
{
    // QUrl has no matching read specialisation; reading one uses the general template from the
    // header.
    writeTyped<QUrl>(*this, key, value, flags);
}

template<>
QList<int> VelConfigGroup::readEntry<int>(const char *key, const QList<int> &defaultValue) const
{
    QVariantList defaults;
    defaults.reserve(defaultValue.size());
    for (int value : defaultValue)
        defaults.append(value);
    // The default travels as a variant list so that the typed read knows to produce a list. For an
    // absent key and the default {7, 8}, the list [7, 8] comes back and is turned into {7, 8}
    // again.
    const QVariantList values = readEntry(key, QVariant::fromValue(defaults)).toList();
    QList<int> result;
    result.reserve(values.size());
    // Elements are cast one by one, so one that does not convert becomes 0 while the others keep
    // their values; the caller's default is not used for it.
    for (const QVariant &value : values)
        result.append(qvariant_cast<int>(value));
    return result;
}

template<>
void VelConfigGroup::writeEntry<int>(const char *key, const QList<int> &value, WriteConfigFlags flags)
{
    QVariantList data;
    data.reserve(value.size());
    for (int element : value)
        data.append(element);
    // The variant list selects the list overload, which goes on to the typed write and its hook.
    writeEntry(key, data, flags);
}

template<>
void VelConfigGroup::writeEntry<QUrl>(const char *key, const QList<QUrl> &value, WriteConfigFlags flags)
{
    QVariantList data;
    data.reserve(value.size());
    // Each URL is stored as a QUrl variant, leaving its text form to the typed write.
    for (const QUrl &element : value)
        data.append(element);
    writeEntry(key, data, flags);
}
