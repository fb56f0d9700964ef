// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELCONFIGSKELETON_H
#define VELCONFIGSKELETON_H

#include <velconfiggroupguihooks.h>
#include <velconfiggui_export.h>
#include <velcoreconfigskeleton.h>

#include <QColor>
#include <QFont>

/** Compiled into the GUI library. */
extern template class VELCONFIGGUI_EXPORT VelConfigSkeletonGenericItem<QColor>;
extern template class VELCONFIGGUI_EXPORT VelConfigSkeletonGenericItem<QFont>;

/**
 * The skeleton of GUI programs: a VelCoreConfigSkeleton that also holds
 * colour and font settings. Their entries use the colour and font text
 * forms of the GUI library (see initVelConfigGroupGui()).
 */
class VELCONFIGGUI_EXPORT VelConfigSkeleton : public VelCoreConfigSkeleton
{
    Q_OBJECT
public:
    /** A setting item holding a QColor. */
    class VELCONFIGGUI_EXPORT ItemColor : public VelConfigSkeletonGenericItem<QColor>
    {
    public:
        /** Creates the item for the entry _key in _group, bound to reference, with defaultValue as its default. */
        ItemColor(const QString &_group, const QString &_key, QColor &reference, const QColor &defaultValue = QColor());

        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
    };

    /** A setting item holding a QFont. */
    class VELCONFIGGUI_EXPORT ItemFont : public VelConfigSkeletonGenericItem<QFont>
    {
    public:
        /** Creates the item for the entry _key in _group, bound to reference, with defaultValue as its default. */
        ItemFont(const QString &_group, const QString &_key, QFont &reference, const QFont &defaultValue = QFont());

        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
    };

public:
    /**
     * See VelCoreConfigSkeleton: the shared configuration configname, or
     * the main configuration for an empty name.
     */
    explicit VelConfigSkeleton(const QString &configname = QString(), QObject *parent = nullptr);
    /** Reads and writes the shared configuration config. */
    explicit VelConfigSkeleton(VelSharedConfig::Ptr config, QObject *parent = nullptr);

    /**
     * Creates a colour item in the current group under key (name when key
     * is null) and adds it; the skeleton owns the item.
     */
    ItemColor *addItemColor(const QString &name, QColor &reference, const QColor &defaultValue = QColor(),
                            const QString &key = QString());
    /** The same for a font item. */
    ItemFont *addItemFont(const QString &name, QFont &reference, const QFont &defaultValue = QFont(),
                          const QString &key = QString());
};

#endif
