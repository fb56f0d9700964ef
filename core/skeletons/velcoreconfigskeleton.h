// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELCORECONFIGSKELETON_H
#define VELCORECONFIGSKELETON_H

#include <velconfigcore_export.h>
#include <velconfigskeletongenericitem.h>
#include <velconfigskeletonitem.h>
#include <velsharedconfig.h>

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class VelCoreConfigSkeletonPrivate;

/**
 * A set of settings kept in step with one shared configuration.
 *
 * Each setting is an item bound to a program variable; the skeleton owns
 * its items, finds them by name, and loads, saves, resets and compares all
 * of them at once. New items created by the add... operations take the
 * current group ("No Group" until setCurrentGroup is called).
 *
 * save() emits configChanged() after the configuration has been written.
 * A skeleton and its configuration belong to one thread.
 */
class VELCONFIGCORE_EXPORT VelCoreConfigSkeleton : public QObject
{
    Q_OBJECT
public:
    /** A setting item holding a QString. */
    class VELCONFIGCORE_EXPORT ItemString : public VelConfigSkeletonGenericItem<QString>
    {
    public:
        /** What the text of a string item means. */
        enum Type {
            Normal, ///< a plain string
            Password, ///< stored scrambled
            Path, ///< stored as a path entry (home directory as $HOME)
        };

        /** Creates the item for the entry _key in _group, bound to reference, with defaultValue as its default. */
        ItemString(const QString &_group, const QString &_key, QString &reference,
                   const QString &defaultValue = QString(), Type type = Normal);

        void writeConfig(VelConfig *config) override;
        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;

    private:
        Type m_type;
    };

    /** A setting item like ItemString, for password values. */
    class VELCONFIGCORE_EXPORT ItemPassword : public ItemString
    {
    public:
        /** Creates the item for the entry _key in _group, bound to reference, with defaultValue as its default. */
        ItemPassword(const QString &_group, const QString &_key, QString &reference,
                     const QString &defaultValue = QString());
    };

    /** A setting item like ItemString, for path values. */
    class VELCONFIGCORE_EXPORT ItemPath : public ItemString
    {
    public:
        /** Creates the item for the entry _key in _group, bound to reference, with defaultValue as its default. */
        ItemPath(const QString &_group, const QString &_key, QString &reference,
                 const QString &defaultValue = QString());
    };

    /** A setting item holding a QUrl. */
    class VELCONFIGCORE_EXPORT ItemUrl : public VelConfigSkeletonGenericItem<QUrl>
    {
    public:
        /** Creates the item for the entry _key in _group, bound to reference, with defaultValue as its default. */
        ItemUrl(const QString &_group, const QString &_key, QUrl &reference, const QUrl &defaultValue = QUrl());

        void writeConfig(VelConfig *config) override;
        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
    };

    /** A setting item holding a QVariant. */
    class VELCONFIGCORE_EXPORT ItemProperty : public VelConfigSkeletonGenericItem<QVariant>
    {
    public:
        /** Creates the item for the entry _key in _group, bound to reference, with defaultValue as its default. */
        ItemProperty(const QString &_group, const QString &_key, QVariant &reference,
                     const QVariant &defaultValue = QVariant());

        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
    };

    /** A setting item holding a bool. */
    class VELCONFIGCORE_EXPORT ItemBool : public VelConfigSkeletonGenericItem<bool>
    {
    public:
        /** Creates the item for the entry _key in _group, bound to reference, with defaultValue as its default. */
        ItemBool(const QString &_group, const QString &_key, bool &reference, bool defaultValue = false);

        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
    };

    /**
     * Numeric items clamp what they read (never what is set or written):
     * first to the minimum, then to the maximum, each only once set.
     */
    class VELCONFIGCORE_EXPORT ItemInt : public VelConfigSkeletonGenericItem<int>
    {
    public:
        /** Creates the item for the entry _key in _group, bound to reference, with defaultValue as its default. */
        ItemInt(const QString &_group, const QString &_key, int &reference, int defaultValue = 0);

        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
        QVariant minValue() const override;
        QVariant maxValue() const override;

        /** Sets the lower bound that minValue() returns. */
        void setMinValue(int);
        /** Sets the upper bound that maxValue() returns. */
        void setMaxValue(int);

    private:
        bool m_hasMin : 1;
        bool m_hasMax : 1;
        int m_min;
        int m_max;
    };

    /** A setting item holding a long long. */
    class VELCONFIGCORE_EXPORT ItemLongLong : public VelConfigSkeletonGenericItem<long long>
    {
    public:
        /** Creates the item for the entry _key in _group, bound to reference, with defaultValue as its default. */
        ItemLongLong(const QString &_group, const QString &_key, long long &reference, long long defaultValue = 0);

        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
        QVariant minValue() const override;
        QVariant maxValue() const override;

        /** Sets the lower bound that minValue() returns. */
        void setMinValue(long long);
        /** Sets the upper bound that maxValue() returns. */
        void setMaxValue(long long);

    private:
        bool m_hasMin : 1;
        bool m_hasMax : 1;
        long long m_min;
        long long m_max;
    };

    /**
     * An index into a list of choices. The configuration holds the choice's
     * value text (its name when the value is empty), or the number itself
     * when the index is out of range; reading matches the text against the
     * choices ignoring case and falls back to reading a number.
     */
    class VELCONFIGCORE_EXPORT ItemEnum : public ItemInt
    {
    public:
        /** One choice of an enumeration item. */
        struct Choice
        {
            /** The text written to the configuration for the choice. */
            QString name;
            /** The text a settings dialog shows for the choice. */
            QString label;
            /** The choice's tool tip text. */
            QString toolTip;
            /** The choice's longer help text. */
            QString whatsThis;
            /** The text stored for the choice when it differs from name; empty otherwise. */
            QString value;
        };

        /** Creates the item for the entry _key in _group, bound to reference, with defaultValue as its default. */
        ItemEnum(const QString &_group, const QString &_key, int &reference, const QList<Choice> &choices,
                 int defaultValue = 0);

        /** The choices, in the order of their values. */
        QList<Choice> choices() const;

        void readConfig(VelConfig *config) override;
        void writeConfig(VelConfig *config) override;

        /**
         * The stored text of the first choice called name; name itself
         * when no choice has that name.
         */
        QString valueForChoice(const QString &name) const;
        /** Sets the value that valueForChoice() returns. */
        void setValueForChoice(const QString &name, const QString &value);

    private:
        QList<Choice> m_choices;
    };

    /** A setting item holding a unsigned int. */
    class VELCONFIGCORE_EXPORT ItemUInt : public VelConfigSkeletonGenericItem<unsigned int>
    {
    public:
        /** Creates the item for the entry _key in _group, bound to reference, with defaultValue as its default. */
        ItemUInt(const QString &_group, const QString &_key, unsigned int &reference, unsigned int defaultValue = 0);

        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
        QVariant minValue() const override;
        QVariant maxValue() const override;

        /** Sets the lower bound that minValue() returns. */
        void setMinValue(unsigned int);
        /** Sets the upper bound that maxValue() returns. */
        void setMaxValue(unsigned int);

    private:
        bool m_hasMin : 1;
        bool m_hasMax : 1;
        unsigned int m_min;
        unsigned int m_max;
    };

    /** A setting item holding a unsigned long long. */
    class VELCONFIGCORE_EXPORT ItemULongLong : public VelConfigSkeletonGenericItem<unsigned long long>
    {
    public:
        /** Creates the item for the entry _key in _group, bound to reference, with defaultValue as its default. */
        ItemULongLong(const QString &_group, const QString &_key, unsigned long long &reference,
                      unsigned long long defaultValue = 0);

        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
        QVariant minValue() const override;
        QVariant maxValue() const override;

        /** Sets the lower bound that minValue() returns. */
        void setMinValue(unsigned long long);
        /** Sets the upper bound that maxValue() returns. */
        void setMaxValue(unsigned long long);

    private:
        bool m_hasMin : 1;
        bool m_hasMax : 1;
        unsigned long long m_min;
        unsigned long long m_max;
    };

    /** A setting item holding a double. */
    class VELCONFIGCORE_EXPORT ItemDouble : public VelConfigSkeletonGenericItem<double>
    {
    public:
        /** Creates the item for the entry _key in _group, bound to reference, with defaultValue as its default. */
        ItemDouble(const QString &_group, const QString &_key, double &reference, double defaultValue = 0);

        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
        QVariant minValue() const override;
        QVariant maxValue() const override;

        /** Sets the lower bound that minValue() returns. */
        void setMinValue(double);
        /** Sets the upper bound that maxValue() returns. */
        void setMaxValue(double);

    private:
        bool m_hasMin : 1;
        bool m_hasMax : 1;
        double m_min;
        double m_max;
    };

    /** A setting item holding a QRect. */
    class VELCONFIGCORE_EXPORT ItemRect : public VelConfigSkeletonGenericItem<QRect>
    {
    public:
        /** Creates the item for the entry _key in _group, bound to reference, with defaultValue as its default. */
        ItemRect(const QString &_group, const QString &_key, QRect &reference, const QRect &defaultValue = QRect());

        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
    };

    /** A setting item holding a QRectF. */
    class VELCONFIGCORE_EXPORT ItemRectF : public VelConfigSkeletonGenericItem<QRectF>
    {
    public:
        /** Creates the item for the entry _key in _group, bound to reference, with defaultValue as its default. */
        ItemRectF(const QString &_group, const QString &_key, QRectF &reference, const QRectF &defaultValue = QRectF());

        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
    };

    /** A setting item holding a QPoint. */
    class VELCONFIGCORE_EXPORT ItemPoint : public VelConfigSkeletonGenericItem<QPoint>
    {
    public:
        /** Creates the item for the entry _key in _group, bound to reference, with defaultValue as its default. */
        ItemPoint(const QString &_group, const QString &_key, QPoint &reference, const QPoint &defaultValue = QPoint());

        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
    };

    /** A setting item holding a QPointF. */
    class VELCONFIGCORE_EXPORT ItemPointF : public VelConfigSkeletonGenericItem<QPointF>
    {
    public:
        /** Creates the item for the entry _key in _group, bound to reference, with defaultValue as its default. */
        ItemPointF(const QString &_group, const QString &_key, QPointF &reference,
                   const QPointF &defaultValue = QPointF());

        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
    };

    /** A setting item holding a QSize. */
    class VELCONFIGCORE_EXPORT ItemSize : public VelConfigSkeletonGenericItem<QSize>
    {
    public:
        /** Creates the item for the entry _key in _group, bound to reference, with defaultValue as its default. */
        ItemSize(const QString &_group, const QString &_key, QSize &reference, const QSize &defaultValue = QSize());

        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
    };

    /** A setting item holding a QSizeF. */
    class VELCONFIGCORE_EXPORT ItemSizeF : public VelConfigSkeletonGenericItem<QSizeF>
    {
    public:
        /** Creates the item for the entry _key in _group, bound to reference, with defaultValue as its default. */
        ItemSizeF(const QString &_group, const QString &_key, QSizeF &reference, const QSizeF &defaultValue = QSizeF());

        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
    };

    /** A setting item holding a QDateTime. */
    class VELCONFIGCORE_EXPORT ItemDateTime : public VelConfigSkeletonGenericItem<QDateTime>
    {
    public:
        /** Creates the item for the entry _key in _group, bound to reference, with defaultValue as its default. */
        ItemDateTime(const QString &_group, const QString &_key, QDateTime &reference,
                     const QDateTime &defaultValue = QDateTime());

        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
    };

    /** A setting item holding a QStringList. */
    class VELCONFIGCORE_EXPORT ItemStringList : public VelConfigSkeletonGenericItem<QStringList>
    {
    public:
        /** Creates the item for the entry _key in _group, bound to reference, with defaultValue as its default. */
        ItemStringList(const QString &_group, const QString &_key, QStringList &reference,
                       const QStringList &defaultValue = QStringList());

        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
    };

    /** A setting item like ItemStringList, for pathlist values. */
    class VELCONFIGCORE_EXPORT ItemPathList : public ItemStringList
    {
    public:
        /** Creates the item for the entry _key in _group, bound to reference, with defaultValue as its default. */
        ItemPathList(const QString &_group, const QString &_key, QStringList &reference,
                     const QStringList &defaultValue = QStringList());

        void readConfig(VelConfig *config) override;
        void writeConfig(VelConfig *config) override;
    };

    /** A setting item holding a QList<QUrl>. */
    class VELCONFIGCORE_EXPORT ItemUrlList : public VelConfigSkeletonGenericItem<QList<QUrl>>
    {
    public:
        /** Creates the item for the entry _key in _group, bound to reference, with defaultValue as its default. */
        ItemUrlList(const QString &_group, const QString &_key, QList<QUrl> &reference,
                    const QList<QUrl> &defaultValue = QList<QUrl>());

        void readConfig(VelConfig *config) override;
        void writeConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
    };

    /** A setting item holding a QList<int>. */
    class VELCONFIGCORE_EXPORT ItemIntList : public VelConfigSkeletonGenericItem<QList<int>>
    {
    public:
        /** Creates the item for the entry _key in _group, bound to reference, with defaultValue as its default. */
        ItemIntList(const QString &_group, const QString &_key, QList<int> &reference,
                    const QList<int> &defaultValue = QList<int>());

        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
    };

public:
    /**
     * Opens the shared configuration configname (FullConfig, generic
     * configuration location); an empty name opens the main configuration.
     */
    explicit VelCoreConfigSkeleton(const QString &configname = QString(), QObject *parent = nullptr);
    /** Reads and writes the shared configuration config. */
    explicit VelCoreConfigSkeleton(VelSharedConfig::Ptr config, QObject *parent = nullptr);
    /** Deletes every item, then releases the configuration. */
    ~VelCoreConfigSkeleton() override;

    /** Sets every item to its default (in memory), then usrSetDefaults(). */
    virtual void setDefaults();

    /**
     * With b true, every item's variable and default change places so the
     * program shows the defaults; with b false they change back. Calling it
     * twice with the same b does nothing. Returns the state before the call.
     */
    virtual bool useDefaults(bool b);

    /** Reparses the configuration from disk, then read(). */
    void load();
    /**
     * Reads every item from the configuration as it is in memory, then
     * usrRead(). Emits nothing.
     */
    void read();

    /** True when every item is at its default (true without items). */
    bool isDefaults() const;
    /**
     * True when some item differs from what was last read or written, or
     * when changes written by an earlier save() could not be synced yet.
     */
    bool isSaveNeeded() const;

    /** Sets the group in which items added from now on read and write. */
    void setCurrentGroup(const QString &group);
    /** The group in which added items read and write. */
    QString currentGroup() const;

    /**
     * Takes ownership of item, names it (its key when name is empty) and
     * reads its default and its value.
     */
    void addItem(VelConfigSkeletonItem *item, const QString &name = QString());

    /** Creates an ItemString bound to reference with defaultValue as its default, for the entry key (name when key is
     * empty) in the current group, and adds it as addItem() does; the skeleton owns it. */
    ItemString *addItemString(const QString &name, QString &reference, const QString &defaultValue = QString(),
                              const QString &key = QString());
    /** Creates an ItemPassword bound to reference with defaultValue as its default, for the entry key (name when key is
     * empty) in the current group, and adds it as addItem() does; the skeleton owns it. */
    ItemPassword *addItemPassword(const QString &name, QString &reference, const QString &defaultValue = QString(),
                                  const QString &key = QString());
    /** Creates an ItemPath bound to reference with defaultValue as its default, for the entry key (name when key is
     * empty) in the current group, and adds it as addItem() does; the skeleton owns it. */
    ItemPath *addItemPath(const QString &name, QString &reference, const QString &defaultValue = QString(),
                          const QString &key = QString());
    /** Creates an ItemProperty bound to reference with defaultValue as its default, for the entry key (name when key is
     * empty) in the current group, and adds it as addItem() does; the skeleton owns it. */
    ItemProperty *addItemProperty(const QString &name, QVariant &reference, const QVariant &defaultValue = QVariant(),
                                  const QString &key = QString());
    /** Creates an ItemBool bound to reference with defaultValue as its default, for the entry key (name when key is
     * empty) in the current group, and adds it as addItem() does; the skeleton owns it. */
    ItemBool *addItemBool(const QString &name, bool &reference, bool defaultValue = false,
                          const QString &key = QString());
    /** Creates an ItemInt bound to reference with defaultValue as its default, for the entry key (name when key is
     * empty) in the current group, and adds it as addItem() does; the skeleton owns it. */
    ItemInt *addItemInt(const QString &name, int &reference, int defaultValue = 0, const QString &key = QString());
    /** Creates an ItemUInt bound to reference with defaultValue as its default, for the entry key (name when key is
     * empty) in the current group, and adds it as addItem() does; the skeleton owns it. */
    ItemUInt *addItemUInt(const QString &name, unsigned int &reference, unsigned int defaultValue = 0,
                          const QString &key = QString());
    /** Creates an ItemLongLong bound to reference with defaultValue as its default, for the entry key (name when key is
     * empty) in the current group, and adds it as addItem() does; the skeleton owns it. */
    ItemLongLong *addItemLongLong(const QString &name, long long &reference, long long defaultValue = 0,
                                  const QString &key = QString());
    /** Creates an ItemULongLong bound to reference with defaultValue as its default, for the entry key (name when key
     * is empty) in the current group, and adds it as addItem() does; the skeleton owns it. */
    ItemULongLong *addItemULongLong(const QString &name, unsigned long long &reference,
                                    unsigned long long defaultValue = 0, const QString &key = QString());
    /** Creates an ItemDouble bound to reference with defaultValue as its default, for the entry key (name when key is
     * empty) in the current group, and adds it as addItem() does; the skeleton owns it. */
    ItemDouble *addItemDouble(const QString &name, double &reference, double defaultValue = 0.0,
                              const QString &key = QString());
    /** Creates an ItemRect bound to reference with defaultValue as its default, for the entry key (name when key is
     * empty) in the current group, and adds it as addItem() does; the skeleton owns it. */
    ItemRect *addItemRect(const QString &name, QRect &reference, const QRect &defaultValue = QRect(),
                          const QString &key = QString());
    /** Creates an ItemRectF bound to reference with defaultValue as its default, for the entry key (name when key is
     * empty) in the current group, and adds it as addItem() does; the skeleton owns it. */
    ItemRectF *addItemRectF(const QString &name, QRectF &reference, const QRectF &defaultValue = QRectF(),
                            const QString &key = QString());
    /** Creates an ItemPoint bound to reference with defaultValue as its default, for the entry key (name when key is
     * empty) in the current group, and adds it as addItem() does; the skeleton owns it. */
    ItemPoint *addItemPoint(const QString &name, QPoint &reference, const QPoint &defaultValue = QPoint(),
                            const QString &key = QString());
    /** Creates an ItemPointF bound to reference with defaultValue as its default, for the entry key (name when key is
     * empty) in the current group, and adds it as addItem() does; the skeleton owns it. */
    ItemPointF *addItemPointF(const QString &name, QPointF &reference, const QPointF &defaultValue = QPointF(),
                              const QString &key = QString());
    /** Creates an ItemSize bound to reference with defaultValue as its default, for the entry key (name when key is
     * empty) in the current group, and adds it as addItem() does; the skeleton owns it. */
    ItemSize *addItemSize(const QString &name, QSize &reference, const QSize &defaultValue = QSize(),
                          const QString &key = QString());
    /** Creates an ItemSizeF bound to reference with defaultValue as its default, for the entry key (name when key is
     * empty) in the current group, and adds it as addItem() does; the skeleton owns it. */
    ItemSizeF *addItemSizeF(const QString &name, QSizeF &reference, const QSizeF &defaultValue = QSizeF(),
                            const QString &key = QString());
    /** Creates an ItemDateTime bound to reference with defaultValue as its default, for the entry key (name when key is
     * empty) in the current group, and adds it as addItem() does; the skeleton owns it. */
    ItemDateTime *addItemDateTime(const QString &name, QDateTime &reference,
                                  const QDateTime &defaultValue = QDateTime(), const QString &key = QString());
    /** Creates an ItemStringList bound to reference with defaultValue as its default, for the entry key (name when key
     * is empty) in the current group, and adds it as addItem() does; the skeleton owns it. */
    ItemStringList *addItemStringList(const QString &name, QStringList &reference,
                                      const QStringList &defaultValue = QStringList(), const QString &key = QString());
    /** Creates an ItemIntList bound to reference with defaultValue as its default, for the entry key (name when key is
     * empty) in the current group, and adds it as addItem() does; the skeleton owns it. */
    ItemIntList *addItemIntList(const QString &name, QList<int> &reference,
                                const QList<int> &defaultValue = QList<int>(), const QString &key = QString());

    /** The configuration the items read and write. */
    VelConfig *config();
    /** @overload */
    const VelConfig *config() const;
    /** The value set with setSharedConfig(). */
    VelSharedConfig::Ptr sharedConfig() const;
    /** Replaces the configuration; items are neither read nor written. */
    void setSharedConfig(VelSharedConfig::Ptr pConfig);

    /** A copy of the item list; the items stay owned by the skeleton. */
    QList<VelConfigSkeletonItem *> items() const;
    /** Removes the item registered under name from the skeleton and deletes it. */
    void removeItem(const QString &name);
    /** Removes and deletes every item. */
    void clearItems();

    /** The named item's immutability; true when there is no such item. */
    Q_INVOKABLE bool isImmutable(const QString &name) const;

    /** The item registered under name, or null. */
    VelConfigSkeletonItem *findItem(const QString &name) const;

public Q_SLOTS:
    /**
     * Writes every item, then usrSave(), then syncs the configuration when it
     * is dirty and emits configChanged(). Returns false when usrSave() or the
     * sync fails; changes that could not be synced stay pending (see
     * isSaveNeeded) and go out with the next successful save().
     */
    bool save();

Q_SIGNALS:
    /** Emitted after save() wrote the configuration to disk. */
    void configChanged();

protected:
    /** Called by useDefaults() after the items, with the same b; derived skeletons override it for settings kept
     * outside items. */
    virtual void usrUseDefaults(bool b);
    /** Called by setDefaults() after the items; derived skeletons override it for settings kept outside items. */
    virtual void usrSetDefaults();
    /** Called by read() after the items; derived skeletons override it for settings kept outside items. */
    virtual void usrRead();
    /** Called by save() after the items are written; returns false to make save() fail. The default does nothing and
     * returns true. */
    virtual bool usrSave();

private:
    const std::unique_ptr<VelCoreConfigSkeletonPrivate> d_ptr;
    Q_DECLARE_PRIVATE(VelCoreConfigSkeleton)
};

#endif
