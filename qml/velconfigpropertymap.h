// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELCONFIGPROPERTYMAP_H
#define VELCONFIGPROPERTYMAP_H

#include <velconfigqml_export.h>

#include <QQmlPropertyMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

class VelCoreConfigSkeleton;
class VelConfigPropertyMapPrivate;

/**
 * Exposes the items of a skeleton to QML as the properties of a property
 * map: each item appears under its key with its current value, and under
 * its key followed by "Default" with its default value.
 *
 * A value assigned from QML goes into the item whose name equals the
 * property name (JavaScript values become plain variants first); nothing is
 * written to the configuration until writeConfig(). An assignment to an
 * item whose entry is immutable changes nothing: the property takes the
 * item's value in effect again, with valueChanged, so bindings snap back.
 * The map reloads, and
 * reports every item key as changed, whenever the skeleton emits
 * configChanged().
 *
 * The map does not own the skeleton and keeps working (doing nothing) once
 * the skeleton is destroyed. Properties are never removed. QML receives
 * instances from the program; it cannot create them.
 */
class VELCONFIGQML_EXPORT VelConfigPropertyMap : public QQmlPropertyMap
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    /** Exposes the items of config (not owned) and loads their current values. */
    explicit VelConfigPropertyMap(VelCoreConfigSkeleton *config, QObject *parent = nullptr);
    ~VelConfigPropertyMap() override;

    /** Whether values written through the map carry the Notify write flag. */
    bool isNotify() const;
    /** Sets the value that isNotify() returns. */
    void setNotify(bool notify);

    /**
     * Whether the item named `key` is locked down; false when the skeleton
     * has no item of that name or is gone.
     */
    Q_INVOKABLE bool isImmutable(const QString &key) const;

    /**
     * Pushes the map's values into the skeleton's items (by item key) and
     * saves the skeleton.
     */
    Q_INVOKABLE void writeConfig();

protected:
    /** Stores a value assigned from QML into the item named key (in memory; see writeConfig()). */
    QVariant updateValue(const QString &key, const QVariant &input) override;

private:
    friend class VelConfigPropertyMapPrivate;
    std::unique_ptr<VelConfigPropertyMapPrivate> const d;
};

#endif
