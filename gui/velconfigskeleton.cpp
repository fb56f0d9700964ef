// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velconfigskeleton.h"

#include <velconfig.h>
#include <velconfiggroup.h>

// Binds colour and font settings of a configuration skeleton to variables owned by the program.
// The two instantiations here emit the generic item code that the header declares extern, so other
// users link to it. An add function builds an item for the skeleton's current group and registers
// it. readConfig() later fills the bound variable from the entry or the default, while
// setProperty(), isEqual() and property() work on that variable through QVariant and never touch
// the configuration.
template class VelConfigSkeletonGenericItem<QColor>;
template class VelConfigSkeletonGenericItem<QFont>;

VelConfigSkeleton::ItemColor::ItemColor(const QString &_group, const QString &_key, QColor &reference,
                                        const QColor &defaultValue)
    : VelConfigSkeletonGenericItem<QColor>(_group, _key, reference, defaultValue)
{ }

void VelConfigSkeleton::ItemColor::readConfig(VelConfig *config)
{
    const VelConfigGroup cg = configGroup(config);
    m_reference = cg.readEntry(m_key, m_default);
    // Taken after the read, so both values are equal right after loading; setProperty() later
    // changes only m_reference.
    m_loadedValue = m_reference;
    readImmutability(cg);
}

void VelConfigSkeleton::ItemColor::setProperty(const QVariant &p)
{
    // A variant that cannot be converted gives an invalid QColor, which replaces the old colour.
    m_reference = qvariant_cast<QColor>(p);
}

bool VelConfigSkeleton::ItemColor::isEqual(const QVariant &v) const
{
    return m_reference == qvariant_cast<QColor>(v);
}

QVariant VelConfigSkeleton::ItemColor::property() const
{
    return QVariant(m_reference);
}

VelConfigSkeleton::ItemFont::ItemFont(const QString &_group, const QString &_key, QFont &reference,
                                      const QFont &defaultValue)
    : VelConfigSkeletonGenericItem<QFont>(_group, _key, reference, defaultValue)
{ }

void VelConfigSkeleton::ItemFont::readConfig(VelConfig *config)
{
    const VelConfigGroup cg = configGroup(config);
    m_reference = cg.readEntry(m_key, m_default);
    m_loadedValue = m_reference;
    readImmutability(cg);
}

void VelConfigSkeleton::ItemFont::setProperty(const QVariant &p)
{
    // A variant that cannot be converted stores a default-constructed QFont.
    m_reference = qvariant_cast<QFont>(p);
}

bool VelConfigSkeleton::ItemFont::isEqual(const QVariant &v) const
{
    return m_reference == qvariant_cast<QFont>(v);
}

QVariant VelConfigSkeleton::ItemFont::property() const
{
    return QVariant(m_reference);
}

VelConfigSkeleton::VelConfigSkeleton(const QString &configname, QObject *parent)
    : VelCoreConfigSkeleton(configname, parent)
{ }

VelConfigSkeleton::VelConfigSkeleton(VelSharedConfig::Ptr config, QObject *parent)
    : VelCoreConfigSkeleton(std::move(config), parent)
{ }

VelConfigSkeleton::ItemColor *VelConfigSkeleton::addItemColor(const QString &name, QColor &reference,
                                                              const QColor &defaultValue, const QString &key)
{
    // Only a null key falls back to name; an empty but non-null key is used as given. The group is
    // read now, so it must be set before this call.
    auto *item = new ItemColor(currentGroup(), key.isNull() ? name : key, reference, defaultValue);
    addItem(item, name);
    return item;
}

VelConfigSkeleton::ItemFont *VelConfigSkeleton::addItemFont(const QString &name, QFont &reference,
                                                            const QFont &defaultValue, const QString &key)
{
    auto *item = new ItemFont(currentGroup(), key.isNull() ? name : key, reference, defaultValue);
    addItem(item, name);
    return item;
}
