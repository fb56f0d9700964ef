// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velconfigloader.h"
#include "velconfigloader_p.h"

#include "velconfigschemareader_p.h"

#include <velconfiggroup.h>
#include <velsharedconfig.h>

#include <QDebug>
#include <QIODevice>

#include <type_traits>

namespace {
constexpr QChar GroupSeparator(0x1d);

// The full nested name of a group, outermost group first.
QString nestedGroupName(const VelConfigGroup &group)
{
    QString name = group.name();
    for (VelConfigGroup parent = group.parent(); parent.isValid(); parent = parent.parent()) {
        const QString parentName = parent.name();
        if (parentName == QLatin1String("<default>"))
            break;
        name = parentName + GroupSeparator + name;
    }
    return name;
}

// The default of an entry as its item's value type. The reader computes it
// for every type but the two whose value types need this library; for
// those it hands over the default text.
template<typename T>
T defaultOf(const VelConfigSchemaEntry &entry)
{
    return entry.defaultValue.value<T>();
}

template<>
QColor defaultOf<QColor>(const VelConfigSchemaEntry &entry)
{
    return QColor::fromString(entry.defaultText);
}

template<>
QFont defaultOf<QFont>(const VelConfigSchemaEntry &entry)
{
    return QFont(entry.defaultText, -1, -1, false);
}

template<typename Item, typename T, bool Bounded>
VelConfigSkeletonItem *createItem(VelConfigLoader *loader, VelConfigLoaderPrivate *d, const VelConfigSchemaEntry &entry)
{
    Item *item = nullptr;
    if constexpr (std::is_same_v<Item, VelCoreConfigSkeleton::ItemEnum>) {
        QList<VelCoreConfigSkeleton::ItemEnum::Choice> choices;
        for (const VelConfigSchemaChoice &schemaChoice : entry.choices) {
            VelCoreConfigSkeleton::ItemEnum::Choice choice;
            choice.name = schemaChoice.name;
            choice.label = schemaChoice.label;
            choice.toolTip = schemaChoice.toolTip;
            choice.whatsThis = schemaChoice.whatsThis;
            choice.value = schemaChoice.value;
            choices.append(choice);
        }
        item = new Item(loader->currentGroup(), entry.key, d->newValue<T>(), choices, defaultOf<T>(entry));
    } else {
        item = new Item(loader->currentGroup(), entry.key, d->newValue<T>(), defaultOf<T>(entry));
    }
    loader->addItem(item, entry.name);
    // Bounds come after the first read (addItem reads), as they always
    // have: they apply from the next load.
    if constexpr (Bounded) {
        if (entry.minimum.isValid())
            item->setMinValue(entry.minimum.value<T>());
        if (entry.maximum.isValid())
            item->setMaxValue(entry.maximum.value<T>());
    }
    return item;
}

VelConfigSkeletonItem *createItem(VelConfigLoader *loader, VelConfigLoaderPrivate *d, const VelConfigSchemaEntry &entry)
{
    switch (entry.type->id) {
#define VELCONFIG_CREATE_ITEM(id, schema, cpp, itemClass, bounded, gui) \
    case VelConfigSettingTypeId::id: \
        return createItem<itemClass, cpp, bounded>(loader, d, entry);
        VELCONFIG_SETTING_TYPES(VELCONFIG_CREATE_ITEM)
#undef VELCONFIG_CREATE_ITEM
    }
    return nullptr;
}

// Reads the document and creates one item per entry of a known type. The
// reader goes on past problems (an unknown type, a bound that is no
// number) as the loader always has, but they are no longer silent.
void readSchema(VelConfigLoader *loader, VelConfigLoaderPrivate *d, QIODevice *device)
{
    // A device the caller opened for reading already is read as it is; any
    // other is opened (and closed again) here.
    const bool openedHere = !device->isOpen();
    if (openedHere ? !device->open(QIODevice::ReadOnly) : !device->isReadable()) {
        qWarning() << "Impossible to open device";
        return;
    }
    VelConfigSchema schema;
    readVelConfigSchema(device, VelConfigSchemaMode::Lenient, &schema, [](int line, const QString &message) {
        qWarning().noquote() << QStringLiteral("VelConfigLoader: line %1: %2").arg(line).arg(message);
    });
    if (openedHere)
        device->close();

    d->groups = schema.groups;
    for (const VelConfigSchemaEntry &entry : std::as_const(schema.entries)) {
        if (entry.inGroup) {
            loader->setCurrentGroup(entry.group.isEmpty()        ? d->baseGroup
                                        : d->baseGroup.isEmpty() ? entry.group
                                                                 : d->baseGroup + GroupSeparator + entry.group);
        }
        VelConfigSkeletonItem *item = createItem(loader, d, entry);
        if (!item)
            continue;
        item->setLabel(entry.label);
        item->setToolTip(entry.toolTip);
        item->setWhatsThis(entry.whatsThis);
        d->keysToNames.insert(qMakePair(item->group(), item->key()), item->name());
    }
}
} // namespace

static void parseSchema(VelConfigLoader *loader, VelConfigLoaderPrivate *d, QIODevice *xml)
{
    // Items refer to the values: drop the items before their values.
    loader->clearItems();
    d->values.clear();
    if (!xml)
        return;
    readSchema(loader, d, xml);
}

VelConfigLoader::VelConfigLoader(const QString &configFile, QIODevice *xml, QObject *parent)
    : VelConfigSkeleton(configFile, parent),
      d_ptr(new VelConfigLoaderPrivate)
{
    parseSchema(this, d_ptr.get(), xml);
}

VelConfigLoader::VelConfigLoader(VelSharedConfig::Ptr config, QIODevice *xml, QObject *parent)
    : VelConfigSkeleton(std::move(config), parent),
      d_ptr(new VelConfigLoaderPrivate)
{
    parseSchema(this, d_ptr.get(), xml);
}

VelConfigLoader::VelConfigLoader(const VelConfigGroup &config, QIODevice *xml, QObject *parent)
    : VelConfigSkeleton(VelSharedConfig::openConfig(config.config()->name(), config.config()->openFlags(),
                                                    config.config()->locationType()),
                        parent),
      d_ptr(new VelConfigLoaderPrivate)
{
    d_ptr->baseGroup = nestedGroupName(config);
    parseSchema(this, d_ptr.get(), xml);
}

VelConfigLoader::~VelConfigLoader()
{
    // The values must outlive the items that refer to them.
    clearItems();
}

VelConfigSkeletonItem *VelConfigLoader::findItem(const QString &group, const QString &key) const
{
    Q_D(const VelConfigLoader);
    const auto it = d->keysToNames.constFind(qMakePair(group, key));
    if (it == d->keysToNames.cend())
        return nullptr;
    // Two entries of different groups may share a name, and the skeleton
    // finds only the last of them by name: match group and key as well.
    VelConfigSkeletonItem *item = VelCoreConfigSkeleton::findItem(it.value());
    if (item && item->group() == group && item->key() == key)
        return item;
    const QList<VelConfigSkeletonItem *> all = items();
    for (VelConfigSkeletonItem *candidate : all) {
        if (candidate->group() == group && candidate->key() == key)
            return candidate;
    }
    return nullptr;
}

VelConfigSkeletonItem *VelConfigLoader::findItemByName(const QString &name) const
{
    return VelCoreConfigSkeleton::findItem(name);
}

QVariant VelConfigLoader::property(const QString &name) const
{
    const VelConfigSkeletonItem *item = findItemByName(name);
    return item ? item->property() : QVariant();
}

bool VelConfigLoader::hasGroup(const QString &group) const
{
    Q_D(const VelConfigLoader);
    return d->groups.contains(group);
}

QStringList VelConfigLoader::groupList() const
{
    Q_D(const VelConfigLoader);
    return d->groups;
}

bool VelConfigLoader::usrSave()
{
    return true;
}
