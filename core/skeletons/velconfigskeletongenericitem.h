// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELCONFIGSKELETONGENERICITEM_H
#define VELCONFIGSKELETONGENERICITEM_H

#include <velconfig.h>
#include <velconfigcore_export.h>
#include <velconfiggroup.h>
#include <velconfigskeletonitem.h>

#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <utility>

/**
 * The common logic of the typed items: a reference to a program variable
 * (not owned), a default value and the value last exchanged with the
 * configuration ("loaded value").
 *
 * writeConfig writes only when the variable differs from the loaded value;
 * a variable equal to the default is written by reverting the entry when the
 * default files hold no value for the key, so the default applies again.
 * Derived items supply readConfig, setProperty, isEqual and property.
 */
template<typename T>
class VELCONFIGCORE_EXPORT VelConfigSkeletonGenericItem : public VelConfigSkeletonItem
{
public:
    /** Creates an item for the entry _key in _group, bound to reference, with defaultValue as its default (and as the
     * loaded value until the first read). */
    VelConfigSkeletonGenericItem(const QString &_group, const QString &_key, T &reference, T defaultValue)
        : VelConfigSkeletonItem(_group, _key),
          m_reference(reference),
          m_default(defaultValue),
          m_loadedValue(defaultValue)
    {
        setIsDefaultImpl([this] { return m_reference == m_default; });
        setIsSaveNeededImpl([this] { return !(m_reference == m_loadedValue); });
        setGetDefaultImpl([this] { return QVariant::fromValue(m_default); });
    }

    /** Writes the program variable when it differs from the loaded value; a variable equal to the default reverts the
     * entry when the default files hold no value for it. */
    void writeConfig(VelConfig *config) override
    {
        if (m_reference == m_loadedValue)
            return;
        VelConfigGroup cg = configGroup(config);
        if (!hasWritableKey(cg))
            return;
        if (m_reference == m_default && !cg.hasDefault(m_key))
            cg.revertToDefault(m_key, writeFlags());
        else
            cg.writeEntry(m_key, m_reference, writeFlags());
        m_loadedValue = m_reference;
    }

    /** Reads the value from the default files of config and makes it the default. */
    void readDefault(VelConfig *config) override
    {
        config->setReadDefaults(true);
        readConfig(config);
        config->setReadDefaults(false);
        m_default = m_reference;
    }

    /** Sets the program variable to the default value. */
    void setDefault() override { m_reference = m_default; }

    /** Exchanges the program variable and the default value. */
    void swapDefault() override { std::swap(m_reference, m_default); }

    /** Replaces the default value; nothing else changes. */
    virtual void assignDefault(const T &value) { m_default = value; }

protected:
    /** The program variable (not owned). */
    T &m_reference;
    /** The default value. */
    T m_default;
    /** The value last read from or written to the configuration. */
    T m_loadedValue;
};

extern template class VELCONFIGCORE_EXPORT VelConfigSkeletonGenericItem<QString>;
extern template class VELCONFIGCORE_EXPORT VelConfigSkeletonGenericItem<QUrl>;
extern template class VELCONFIGCORE_EXPORT VelConfigSkeletonGenericItem<QVariant>;
extern template class VELCONFIGCORE_EXPORT VelConfigSkeletonGenericItem<bool>;
extern template class VELCONFIGCORE_EXPORT VelConfigSkeletonGenericItem<int>;
extern template class VELCONFIGCORE_EXPORT VelConfigSkeletonGenericItem<long long>;
extern template class VELCONFIGCORE_EXPORT VelConfigSkeletonGenericItem<unsigned int>;
extern template class VELCONFIGCORE_EXPORT VelConfigSkeletonGenericItem<unsigned long long>;
extern template class VELCONFIGCORE_EXPORT VelConfigSkeletonGenericItem<double>;
extern template class VELCONFIGCORE_EXPORT VelConfigSkeletonGenericItem<QRect>;
extern template class VELCONFIGCORE_EXPORT VelConfigSkeletonGenericItem<QRectF>;
extern template class VELCONFIGCORE_EXPORT VelConfigSkeletonGenericItem<QPoint>;
extern template class VELCONFIGCORE_EXPORT VelConfigSkeletonGenericItem<QPointF>;
extern template class VELCONFIGCORE_EXPORT VelConfigSkeletonGenericItem<QSize>;
extern template class VELCONFIGCORE_EXPORT VelConfigSkeletonGenericItem<QSizeF>;
extern template class VELCONFIGCORE_EXPORT VelConfigSkeletonGenericItem<QDateTime>;
extern template class VELCONFIGCORE_EXPORT VelConfigSkeletonGenericItem<QList<QString>>;
extern template class VELCONFIGCORE_EXPORT VelConfigSkeletonGenericItem<QList<QUrl>>;
extern template class VELCONFIGCORE_EXPORT VelConfigSkeletonGenericItem<QList<int>>;

#endif
