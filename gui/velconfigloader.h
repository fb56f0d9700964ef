// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELCONFIGLOADER_H
#define VELCONFIGLOADER_H

#include <velconfiggui_export.h>
#include <velconfigskeleton.h>

#include <QStringList>

#include <memory>

class QIODevice;
class VelConfigGroup;
class VelConfigLoaderPrivate;

/**
 * A skeleton built from an XML document that describes settings.
 *
 * The document is read once, at construction: every \<entry\> of a known type
 * becomes an item in the group of the enclosing \<group\> element, bound to a
 * value that the loader allocates and owns. Afterwards the loader is an
 * ordinary skeleton (load, save, defaults); values are reached by name.
 *
 * Document format (element and attribute names ignore case; unknown ones
 * are ignored; nesting does not matter):
 * \code
 * <config>
 *   <group name="General">
 *     <entry name="Size" key="size" type="Int">
 *       <label>Size</label> <tooltip>...</tooltip> <whatsthis>...</whatsthis>
 *       <default>10</default> <min>0</min> <max>100</max>
 *     </entry>
 *     <entry name="Mode" type="Enum">
 *       <choice name="Fast" value="fast"><label>Fast</label></choice>
 *       <default>Fast</default>
 *     </entry>
 *   </group>
 * </config>
 * \endcode
 * Types: string, password, path, url, bool, int, uint, longlong, ulonglong,
 * double, enum, color, font, datetime, point, pointf, size, sizef, rect,
 * rectf, stringlist, intlist. Bounds (int, uint, longlong, ulonglong and
 * double entries) are numbers of the entry's type. A choice's value, when
 * given, is stored instead of its name.
 *
 * The document is read by the same reader as velconfig_compiler uses, so a
 * schema means the same to both. Where the compiler stops with an error,
 * the loader warns ("VelConfigLoader: line N: message") and goes on: an
 * entry without name and key, or of another type, makes no item; a default
 * that does not convert gives 0 (or the type's empty value); a bound that
 * is no number of the entry's type is dropped. Parsing stops at the first
 * XML error; the items made before it stay. Nothing in the document is ever
 * executed.
 */
class VELCONFIGGUI_EXPORT VelConfigLoader : public VelConfigSkeleton
{
public:
    /**
     * Settings in the shared configuration configFile. A null device, or one
     * that cannot be opened for reading, gives a loader without items.
     */
    VelConfigLoader(const QString &configFile, QIODevice *xml, QObject *parent = nullptr);
    /** Settings described by xml in the shared configuration config. */
    VelConfigLoader(VelSharedConfig::Ptr config, QIODevice *xml, QObject *parent = nullptr);
    /**
     * Settings below config: the groups of the document become subgroups of
     * it (the group's configuration is opened again as a shared one).
     */
    VelConfigLoader(const VelConfigGroup &config, QIODevice *xml, QObject *parent = nullptr);
    ~VelConfigLoader() override;

    /**
     * The item of the entry key in group (given in full, with the loader's
     * base group), or null.
     */
    VelConfigSkeletonItem *findItem(const QString &group, const QString &key) const;
    using VelCoreConfigSkeleton::findItem;
    /** The item registered under name, or null (the same as VelCoreConfigSkeleton::findItem()). */
    VelConfigSkeletonItem *findItemByName(const QString &name) const;

    /** The named item's value; invalid when there is no such item. */
    QVariant property(const QString &name) const;

    /**
     * Whether the document names the group (exact comparison, without the
     * base group).
     */
    bool hasGroup(const QString &group) const;
    /** The groups of the document in document order, as written. */
    QStringList groupList() const;

protected:
    bool usrSave() override;

private:
    const std::unique_ptr<VelConfigLoaderPrivate> d_ptr;
    Q_DECLARE_PRIVATE(VelConfigLoader)
};

#endif
