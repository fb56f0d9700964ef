// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELCONFIGGROUP_H
#define VELCONFIGGROUP_H

#include <velconfigbase.h>
#include <velconfigcore_export.h>

#include <QByteArray>
#include <QExplicitlySharedDataPointer>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

class QDateTime;
class QRect;
class QRectF;
class QSize;
class QSizeF;
class QUrl;
class VelConfig;
class VelConfigGroupPrivate;
class VelSharedConfig;

/**
 * A handle on one group of a configuration, possibly nested in other
 * groups. Reads and writes go to the configuration's entry map under the
 * group's full name: the names from the outermost group inwards, joined by
 * the character U+001D.
 *
 * Handles are small values: copies share one record, and the last copy
 * frees it. A handle made from a plain VelConfig does not keep the
 * configuration alive, so the configuration must outlive its handles; a
 * handle made from a VelSharedConfig::Ptr (and every subgroup and parent
 * made from it) holds the shared configuration until the last such handle
 * is gone.
 *
 * Every read returns the caller's default when the entry is absent (or, for
 * typed reads, when its text does not convert); writes to immutable entries
 * are refused silently. Every operation except construction, assignment,
 * destruction and isValid() needs a valid handle.
 *
 * A handle is used on the thread that uses its configuration.
 */
class VELCONFIGCORE_EXPORT VelConfigGroup : public VelConfigBase
{
public:
    /** An invalid handle. */
    VelConfigGroup();
    /** The group of a configuration, or a subgroup when base is a group. */
    VelConfigGroup(VelConfigBase *base, const QString &group);
    /** The same, read-only: sync() through it does nothing. */
    VelConfigGroup(const VelConfigBase *base, const QString &group);
    /** A handle that also keeps config alive. */
    VelConfigGroup(const QExplicitlySharedDataPointer<VelSharedConfig> &config, const QString &group);

    /** Creates a copy of other. */
    VelConfigGroup(const VelConfigGroup &other);
    /** Moves other into a new object; other is left empty. */
    VelConfigGroup(VelConfigGroup &&other) noexcept;
    /** Assigns a copy of other. */
    VelConfigGroup &operator=(const VelConfigGroup &other);
    /** Moves other into this object. */
    VelConfigGroup &operator=(VelConfigGroup &&other) noexcept;
    ~VelConfigGroup() override;

    /** Whether the handle refers to a group of a configuration (a default-constructed handle does not). */
    bool isValid() const;

    /** The group's own name, "<default>" for the unnamed group. */
    QString name() const;
    /** Whether the configuration holds the group. */
    bool exists() const;

    /** The configuration the group belongs to; null for an invalid handle. */
    VelConfig *config();
    /** @overload */
    const VelConfig *config() const;

    /**
     * The enclosing group; for a top-level group (and for the default
     * group itself) the configuration's default group.
     */
    VelConfigGroup parent() const;

    /** Returns false without doing anything for a read-only handle. */
    bool sync() override;
    void markAsClean() override;
    AccessMode accessMode() const override;
    /** Fixed when the handle is made. */
    bool isImmutable() const override;

    /** The names of the direct subgroups holding live entries, unordered. */
    QStringList groupList() const override;
    /** The keys of the group's live entries, sorted and distinct. */
    QStringList keyList() const;
    /** Key to value; expandable values are expanded. */
    QMap<QString, QString> entryMap() const;

    /**
     * Copies the entries of this group and its subgroups into other: a
     * group (under its full name) or a configuration (under this group's
     * full name). Nothing else is changed.
     */
    void copyTo(VelConfigBase *other, WriteConfigFlags flags = Normal) const;

    /**
     * Moves the group with its subgroups below parent, keeping its name.
     * A move below the group itself or one of its own subgroups is refused
     * with a warning; a move to where the group already is does nothing.
     */
    void reparent(VelConfigBase *parent, WriteConfigFlags flags = Normal);

    /**
     * Moves the listed entries to other; entries of the global file and
     * absent keys are skipped.
     */
    void moveValuesTo(const QList<const char *> &keys, VelConfigGroup &other, WriteConfigFlags flags = Normal);
    /** @overload */
    void moveValuesTo(VelConfigGroup &other, WriteConfigFlags flags = Normal);

    /** Deletes the group with its subgroups. */
    void deleteGroup(WriteConfigFlags flags = Normal);
    /** @overload */
    using VelConfigBase::deleteGroup;

    /**
     * String reads. A key that is absent, deleted or holds no value gives
     * the default; an empty value gives an empty string.
     */
    QString readEntry(const char *key, const QString &defaultValue) const;
    /** @overload */
    QString readEntry(const QString &key, const QString &defaultValue) const;
    /** defaultValue is taken as UTF-8. */
    QString readEntry(const char *key, const char *defaultValue = nullptr) const;
    /** @overload */
    QString readEntry(const QString &key, const char *defaultValue = nullptr) const;
    /** @overload */
    QStringList readEntry(const char *key, const QStringList &defaultValue) const;
    /** @overload */
    QStringList readEntry(const QString &key, const QStringList &defaultValue) const;
    /** Each element is a QString variant. */
    QVariantList readEntry(const char *key, const QVariantList &defaultValue) const;
    /** @overload */
    QVariantList readEntry(const QString &key, const QVariantList &defaultValue) const;
    /**
     * Typed read: the text converted to the type of defaultValue; the
     * default when it does not convert; an invalid variant for types
     * without a text form.
     */
    QVariant readEntry(const char *key, const QVariant &defaultValue) const;
    /** @overload */
    QVariant readEntry(const QString &key, const QVariant &defaultValue) const;

    /** @overload */
    template<typename T>
    T readEntry(const char *key, const T &defaultValue) const
    {
        return qvariant_cast<T>(readEntry(key, QVariant::fromValue(defaultValue)));
    }
    /** @overload */
    template<typename T>
    T readEntry(const QString &key, const T &defaultValue) const
    {
        return readEntry<T>(key.toUtf8().constData(), defaultValue);
    }
    /** @overload */
    template<typename T>
    QList<T> readEntry(const char *key, const QList<T> &defaultValue) const
    {
        QVariantList defaults;
        defaults.reserve(defaultValue.size());
        for (const T &value : defaultValue)
            defaults.append(QVariant::fromValue(value));
        const QVariantList values = readEntry(key, QVariant::fromValue(defaults)).toList();
        QList<T> result;
        result.reserve(values.size());
        for (const QVariant &value : values)
            result.append(qvariant_cast<T>(value));
        return result;
    }
    /** @overload */
    template<typename T>
    QList<T> readEntry(const QString &key, const QList<T> &defaultValue) const
    {
        return readEntry<T>(key.toUtf8().constData(), defaultValue);
    }

    /** The value of the key itself: no locale variant, never expanded. */
    QString readEntryUntranslated(const char *key, const QString &defaultValue = QString()) const;
    /** @overload */
    QString readEntryUntranslated(const QString &key, const QString &defaultValue = QString()) const;

    /** Paths: always expanded; "$HOME" stands for the home directory. */
    QString readPathEntry(const char *key, const QString &defaultValue) const;
    /** @overload */
    QString readPathEntry(const QString &key, const QString &defaultValue) const;
    /** The whole value is expanded, then split as a comma list. */
    QStringList readPathEntry(const char *key, const QStringList &defaultValue) const;
    /** @overload */
    QStringList readPathEntry(const QString &key, const QStringList &defaultValue) const;

    /** A ";"-terminated list as used by desktop entry files. */
    QStringList readXdgListEntry(const char *key, const QStringList &defaultValue = QStringList()) const;
    /** @overload */
    QStringList readXdgListEntry(const QString &key, const QStringList &defaultValue = QStringList()) const;

    /**
     * Writes. Flags: Persistent (written at the next sync), Global (to the
     * global file), Localized (the locale's variant of the key), Notify.
     */
    void writeEntry(const char *key, const QString &value, WriteConfigFlags flags = Normal);
    /** @overload */
    void writeEntry(const QString &key, const QString &value, WriteConfigFlags flags = Normal);
    /** A null byte array is written as an empty value. */
    void writeEntry(const char *key, const QByteArray &value, WriteConfigFlags flags = Normal);
    /** @overload */
    void writeEntry(const QString &key, const QByteArray &value, WriteConfigFlags flags = Normal);
    /** value is taken as Latin-1. */
    void writeEntry(const char *key, const char *value, WriteConfigFlags flags = Normal);
    /** @overload */
    void writeEntry(const QString &key, const char *value, WriteConfigFlags flags = Normal);
    /** @overload */
    void writeEntry(const char *key, const QStringList &value, WriteConfigFlags flags = Normal);
    /** @overload */
    void writeEntry(const QString &key, const QStringList &value, WriteConfigFlags flags = Normal);
    /** @overload */
    void writeEntry(const char *key, const QVariantList &value, WriteConfigFlags flags = Normal);
    /** @overload */
    void writeEntry(const QString &key, const QVariantList &value, WriteConfigFlags flags = Normal);
    /** Typed write; types without a text form store the empty value. */
    void writeEntry(const char *key, const QVariant &value, WriteConfigFlags flags = Normal);
    /** @overload */
    void writeEntry(const QString &key, const QVariant &value, WriteConfigFlags flags = Normal);

    /** @overload */
    template<typename T>
    void writeEntry(const char *key, const T &value, WriteConfigFlags flags = Normal)
    {
        writeEntry(key, QVariant::fromValue(value), flags);
    }
    /** @overload */
    template<typename T>
    void writeEntry(const QString &key, const T &value, WriteConfigFlags flags = Normal)
    {
        writeEntry<T>(key.toUtf8().constData(), value, flags);
    }
    /** @overload */
    template<typename T>
    void writeEntry(const char *key, const QList<T> &value, WriteConfigFlags flags = Normal)
    {
        QVariantList data;
        data.reserve(value.size());
        for (const T &element : value)
            data.append(QVariant::fromValue(element));
        writeEntry(key, data, flags);
    }
    /** @overload */
    template<typename T>
    void writeEntry(const QString &key, const QList<T> &value, WriteConfigFlags flags = Normal)
    {
        writeEntry<T>(key.toUtf8().constData(), value, flags);
    }

    /**
     * Stores the path relative to "$HOME" when it lies below the home
     * directory, marked expandable. A null path deletes the entry.
     */
    void writePathEntry(const char *key, const QString &path, WriteConfigFlags flags = Normal);
    /** @overload */
    void writePathEntry(const QString &key, const QString &path, WriteConfigFlags flags = Normal);
    /** An empty list deletes the entry. */
    void writePathEntry(const char *key, const QStringList &value, WriteConfigFlags flags = Normal);
    /** @overload */
    void writePathEntry(const QString &key, const QStringList &value, WriteConfigFlags flags = Normal);

    /** Writes value as a list in the list form of desktop entry files: each item followed by ";", with ";"
     * and "\" escaped. */
    void writeXdgListEntry(const char *key, const QStringList &value, WriteConfigFlags flags = Normal);
    /** @overload */
    void writeXdgListEntry(const QString &key, const QStringList &value, WriteConfigFlags flags = Normal);

    /** Deletes the entry: reads give their default and the key is removed from the file at the next sync (a [$d] marker
     * hides a value of a weaker file). */
    void deleteEntry(const char *key, WriteConfigFlags flags = Normal);
    /** @overload */
    void deleteEntry(const QString &key, WriteConfigFlags flags = Normal);

    /**
     * Puts the default copy of the entry back (or removes the value when
     * there is none).
     */
    void revertToDefault(const char *key, WriteConfigFlags flags = Normal);
    /** @overload */
    void revertToDefault(const QString &key, WriteConfigFlags flags = Normal);

    /** Whether an entry with a value is found (locale variants included). */
    bool hasKey(const char *key) const;
    /** @overload */
    bool hasKey(const QString &key) const;
    /** Whether a default copy of the entry exists. */
    bool hasDefault(const char *key) const;
    /** @overload */
    bool hasDefault(const QString &key) const;
    /** Whether the entry (or its group, or the configuration) is locked against changes. */
    bool isEntryImmutable(const char *key) const;
    /** @overload */
    bool isEntryImmutable(const QString &key) const;

    /**
     * Converts stored bytes into a variant of defaultValue's type: the
     * default when the text does not convert, an invalid variant for types
     * without a text form.
     */
    static QVariant convertToQVariant(const char *key, const QByteArray &value, const QVariant &defaultValue);

protected:
    bool hasGroupImpl(const QString &group) const override;
    VelConfigGroup groupImpl(const QString &group) override;
    const VelConfigGroup groupImpl(const QString &group) const override;
    void deleteGroupImpl(const QString &group, WriteConfigFlags flags = Normal) override;
    bool isGroupImmutableImpl(const QString &group) const override;

private:
    friend class VelConfigGroupPrivate;
    explicit VelConfigGroup(const QExplicitlySharedDataPointer<VelConfigGroupPrivate> &record);

    QExplicitlySharedDataPointer<VelConfigGroupPrivate> d;
};

/** Compiled into the core library; the GUI library adds its own types. */
template<>
VELCONFIGCORE_EXPORT bool VelConfigGroup::readEntry<bool>(const char *key, const bool &defaultValue) const;
/** @overload */
template<>
VELCONFIGCORE_EXPORT int VelConfigGroup::readEntry<int>(const char *key, const int &defaultValue) const;
/** @overload */
template<>
VELCONFIGCORE_EXPORT qint64 VelConfigGroup::readEntry<qint64>(const char *key, const qint64 &defaultValue) const;
/** @overload */
template<>
VELCONFIGCORE_EXPORT uint VelConfigGroup::readEntry<uint>(const char *key, const uint &defaultValue) const;
/** @overload */
template<>
VELCONFIGCORE_EXPORT quint64 VelConfigGroup::readEntry<quint64>(const char *key, const quint64 &defaultValue) const;
/** @overload */
template<>
VELCONFIGCORE_EXPORT double VelConfigGroup::readEntry<double>(const char *key, const double &defaultValue) const;
/** @overload */
template<>
VELCONFIGCORE_EXPORT QRect VelConfigGroup::readEntry<QRect>(const char *key, const QRect &defaultValue) const;
/** @overload */
template<>
VELCONFIGCORE_EXPORT QRectF VelConfigGroup::readEntry<QRectF>(const char *key, const QRectF &defaultValue) const;
/** @overload */
template<>
VELCONFIGCORE_EXPORT QSize VelConfigGroup::readEntry<QSize>(const char *key, const QSize &defaultValue) const;
/** @overload */
template<>
VELCONFIGCORE_EXPORT QSizeF VelConfigGroup::readEntry<QSizeF>(const char *key, const QSizeF &defaultValue) const;
/** @overload */
template<>
VELCONFIGCORE_EXPORT QDateTime VelConfigGroup::readEntry<QDateTime>(const char *key,
                                                                    const QDateTime &defaultValue) const;
/** @overload */
template<>
VELCONFIGCORE_EXPORT QList<int> VelConfigGroup::readEntry<int>(const char *key, const QList<int> &defaultValue) const;

/** @overload */
template<>
VELCONFIGCORE_EXPORT void VelConfigGroup::writeEntry<bool>(const char *key, const bool &value, WriteConfigFlags flags);
/** @overload */
template<>
VELCONFIGCORE_EXPORT void VelConfigGroup::writeEntry<int>(const char *key, const int &value, WriteConfigFlags flags);
/** @overload */
template<>
VELCONFIGCORE_EXPORT void VelConfigGroup::writeEntry<qint64>(const char *key, const qint64 &value,
                                                             WriteConfigFlags flags);
/** @overload */
template<>
VELCONFIGCORE_EXPORT void VelConfigGroup::writeEntry<uint>(const char *key, const uint &value, WriteConfigFlags flags);
/** @overload */
template<>
VELCONFIGCORE_EXPORT void VelConfigGroup::writeEntry<quint64>(const char *key, const quint64 &value,
                                                              WriteConfigFlags flags);
/** @overload */
template<>
VELCONFIGCORE_EXPORT void VelConfigGroup::writeEntry<double>(const char *key, const double &value,
                                                             WriteConfigFlags flags);
/** @overload */
template<>
VELCONFIGCORE_EXPORT void VelConfigGroup::writeEntry<QRect>(const char *key, const QRect &value,
                                                            WriteConfigFlags flags);
/** @overload */
template<>
VELCONFIGCORE_EXPORT void VelConfigGroup::writeEntry<QRectF>(const char *key, const QRectF &value,
                                                             WriteConfigFlags flags);
/** @overload */
template<>
VELCONFIGCORE_EXPORT void VelConfigGroup::writeEntry<QSize>(const char *key, const QSize &value,
                                                            WriteConfigFlags flags);
/** @overload */
template<>
VELCONFIGCORE_EXPORT void VelConfigGroup::writeEntry<QSizeF>(const char *key, const QSizeF &value,
                                                             WriteConfigFlags flags);
/** @overload */
template<>
VELCONFIGCORE_EXPORT void VelConfigGroup::writeEntry<QDateTime>(const char *key, const QDateTime &value,
                                                                WriteConfigFlags flags);
/** @overload */
template<>
VELCONFIGCORE_EXPORT void VelConfigGroup::writeEntry<QUrl>(const char *key, const QUrl &value, WriteConfigFlags flags);
/** @overload */
template<>
VELCONFIGCORE_EXPORT void VelConfigGroup::writeEntry<int>(const char *key, const QList<int> &value,
                                                          WriteConfigFlags flags);
/** @overload */
template<>
VELCONFIGCORE_EXPORT void VelConfigGroup::writeEntry<QUrl>(const char *key, const QList<QUrl> &value,
                                                           WriteConfigFlags flags);

#endif
