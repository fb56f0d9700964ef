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
    class VELCONFIGCORE_EXPORT ItemString : public VelConfigSkeletonGenericItem<QString>
    {
    public:
        enum Type {
            Normal, ///< a plain string
            Password, ///< stored scrambled
            Path, ///< stored as a path entry (home directory as $HOME)
        };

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

    class VELCONFIGCORE_EXPORT ItemPassword : public ItemString
    {
    public:
        ItemPassword(const QString &_group, const QString &_key, QString &reference,
                     const QString &defaultValue = QString());
    };

    class VELCONFIGCORE_EXPORT ItemPath : public ItemString
    {
    public:
        ItemPath(const QString &_group, const QString &_key, QString &reference,
                 const QString &defaultValue = QString());
    };

    class VELCONFIGCORE_EXPORT ItemUrl : public VelConfigSkeletonGenericItem<QUrl>
    {
    public:
        ItemUrl(const QString &_group, const QString &_key, QUrl &reference, const QUrl &defaultValue = QUrl());

        void writeConfig(VelConfig *config) override;
        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
    };

    class VELCONFIGCORE_EXPORT ItemProperty : public VelConfigSkeletonGenericItem<QVariant>
    {
    public:
        ItemProperty(const QString &_group, const QString &_key, QVariant &reference,
                     const QVariant &defaultValue = QVariant());

        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
    };

    class VELCONFIGCORE_EXPORT ItemBool : public VelConfigSkeletonGenericItem<bool>
    {
    public:
        ItemBool(const QString &_group, const QString &_key, bool &reference, bool defaultValue = false);

        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
    };

    /// Numeric items clamp what they read (never what is set or written):
    /// first to the minimum, then to the maximum, each only once set.
    class VELCONFIGCORE_EXPORT ItemInt : public VelConfigSkeletonGenericItem<int>
    {
    public:
        ItemInt(const QString &_group, const QString &_key, int &reference, int defaultValue = 0);

        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
        QVariant minValue() const override;
        QVariant maxValue() const override;

        void setMinValue(int);
        void setMaxValue(int);

    private:
        bool m_hasMin : 1;
        bool m_hasMax : 1;
        int m_min;
        int m_max;
    };

    class VELCONFIGCORE_EXPORT ItemLongLong : public VelConfigSkeletonGenericItem<long long>
    {
    public:
        ItemLongLong(const QString &_group, const QString &_key, long long &reference, long long defaultValue = 0);

        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
        QVariant minValue() const override;
        QVariant maxValue() const override;

        void setMinValue(long long);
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
        struct Choice
        {
            QString name;
            QString label;
            QString toolTip;
            QString whatsThis;
            QString value;
        };

        ItemEnum(const QString &_group, const QString &_key, int &reference, const QList<Choice> &choices,
                 int defaultValue = 0);

        QList<Choice> choices() const;

        void readConfig(VelConfig *config) override;
        void writeConfig(VelConfig *config) override;

        /// The stored text of the first choice called name; name itself
        /// when no choice has that name.
        QString valueForChoice(const QString &name) const;
        void setValueForChoice(const QString &name, const QString &value);

    private:
        QList<Choice> m_choices;
    };

    class VELCONFIGCORE_EXPORT ItemUInt : public VelConfigSkeletonGenericItem<unsigned int>
    {
    public:
        ItemUInt(const QString &_group, const QString &_key, unsigned int &reference, unsigned int defaultValue = 0);

        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
        QVariant minValue() const override;
        QVariant maxValue() const override;

        void setMinValue(unsigned int);
        void setMaxValue(unsigned int);

    private:
        bool m_hasMin : 1;
        bool m_hasMax : 1;
        unsigned int m_min;
        unsigned int m_max;
    };

    class VELCONFIGCORE_EXPORT ItemULongLong : public VelConfigSkeletonGenericItem<unsigned long long>
    {
    public:
        ItemULongLong(const QString &_group, const QString &_key, unsigned long long &reference,
                      unsigned long long defaultValue = 0);

        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
        QVariant minValue() const override;
        QVariant maxValue() const override;

        void setMinValue(unsigned long long);
        void setMaxValue(unsigned long long);

    private:
        bool m_hasMin : 1;
        bool m_hasMax : 1;
        unsigned long long m_min;
        unsigned long long m_max;
    };

    class VELCONFIGCORE_EXPORT ItemDouble : public VelConfigSkeletonGenericItem<double>
    {
    public:
        ItemDouble(const QString &_group, const QString &_key, double &reference, double defaultValue = 0);

        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
        QVariant minValue() const override;
        QVariant maxValue() const override;

        void setMinValue(double);
        void setMaxValue(double);

    private:
        bool m_hasMin : 1;
        bool m_hasMax : 1;
        double m_min;
        double m_max;
    };

    class VELCONFIGCORE_EXPORT ItemRect : public VelConfigSkeletonGenericItem<QRect>
    {
    public:
        ItemRect(const QString &_group, const QString &_key, QRect &reference, const QRect &defaultValue = QRect());

        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
    };

    class VELCONFIGCORE_EXPORT ItemRectF : public VelConfigSkeletonGenericItem<QRectF>
    {
    public:
        ItemRectF(const QString &_group, const QString &_key, QRectF &reference, const QRectF &defaultValue = QRectF());

        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
    };

    class VELCONFIGCORE_EXPORT ItemPoint : public VelConfigSkeletonGenericItem<QPoint>
    {
    public:
        ItemPoint(const QString &_group, const QString &_key, QPoint &reference, const QPoint &defaultValue = QPoint());

        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
    };

    class VELCONFIGCORE_EXPORT ItemPointF : public VelConfigSkeletonGenericItem<QPointF>
    {
    public:
        ItemPointF(const QString &_group, const QString &_key, QPointF &reference,
                   const QPointF &defaultValue = QPointF());

        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
    };

    class VELCONFIGCORE_EXPORT ItemSize : public VelConfigSkeletonGenericItem<QSize>
    {
    public:
        ItemSize(const QString &_group, const QString &_key, QSize &reference, const QSize &defaultValue = QSize());

        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
    };

    class VELCONFIGCORE_EXPORT ItemSizeF : public VelConfigSkeletonGenericItem<QSizeF>
    {
    public:
        ItemSizeF(const QString &_group, const QString &_key, QSizeF &reference, const QSizeF &defaultValue = QSizeF());

        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
    };

    class VELCONFIGCORE_EXPORT ItemDateTime : public VelConfigSkeletonGenericItem<QDateTime>
    {
    public:
        ItemDateTime(const QString &_group, const QString &_key, QDateTime &reference,
                     const QDateTime &defaultValue = QDateTime());

        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
    };

    class VELCONFIGCORE_EXPORT ItemStringList : public VelConfigSkeletonGenericItem<QStringList>
    {
    public:
        ItemStringList(const QString &_group, const QString &_key, QStringList &reference,
                       const QStringList &defaultValue = QStringList());

        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
    };

    class VELCONFIGCORE_EXPORT ItemPathList : public ItemStringList
    {
    public:
        ItemPathList(const QString &_group, const QString &_key, QStringList &reference,
                     const QStringList &defaultValue = QStringList());

        void readConfig(VelConfig *config) override;
        void writeConfig(VelConfig *config) override;
    };

    class VELCONFIGCORE_EXPORT ItemUrlList : public VelConfigSkeletonGenericItem<QList<QUrl>>
    {
    public:
        ItemUrlList(const QString &_group, const QString &_key, QList<QUrl> &reference,
                    const QList<QUrl> &defaultValue = QList<QUrl>());

        void readConfig(VelConfig *config) override;
        void writeConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
    };

    class VELCONFIGCORE_EXPORT ItemIntList : public VelConfigSkeletonGenericItem<QList<int>>
    {
    public:
        ItemIntList(const QString &_group, const QString &_key, QList<int> &reference,
                    const QList<int> &defaultValue = QList<int>());

        void readConfig(VelConfig *config) override;
        void setProperty(const QVariant &p) override;
        bool isEqual(const QVariant &p) const override;
        QVariant property() const override;
    };

public:
    /// Opens the shared configuration configname (FullConfig, generic
    /// configuration location); an empty name opens the main configuration.
    explicit VelCoreConfigSkeleton(const QString &configname = QString(), QObject *parent = nullptr);
    explicit VelCoreConfigSkeleton(VelSharedConfig::Ptr config, QObject *parent = nullptr);
    /// Deletes every item, then releases the configuration.
    ~VelCoreConfigSkeleton() override;

    /// Sets every item to its default (in memory), then usrSetDefaults().
    virtual void setDefaults();

    /**
     * With b true, every item's variable and default change places so the
     * program shows the defaults; with b false they change back. Calling it
     * twice with the same b does nothing. Returns the state before the call.
     */
    virtual bool useDefaults(bool b);

    /// Reparses the configuration from disk, then read().
    void load();
    /// Reads every item from the configuration as it is in memory, then
    /// usrRead(). Emits nothing.
    void read();

    /// True when every item is at its default (true without items).
    bool isDefaults() const;
    /// True when some item differs from what was last read or written, or
    /// when changes written by an earlier save() could not be synced yet.
    bool isSaveNeeded() const;

    void setCurrentGroup(const QString &group);
    QString currentGroup() const;

    /// Takes ownership of item, names it (its key when name is empty) and
    /// reads its default and its value.
    void addItem(VelConfigSkeletonItem *item, const QString &name = QString());

    ItemString *addItemString(const QString &name, QString &reference, const QString &defaultValue = QString(),
                              const QString &key = QString());
    ItemPassword *addItemPassword(const QString &name, QString &reference, const QString &defaultValue = QString(),
                                  const QString &key = QString());
    ItemPath *addItemPath(const QString &name, QString &reference, const QString &defaultValue = QString(),
                          const QString &key = QString());
    ItemProperty *addItemProperty(const QString &name, QVariant &reference, const QVariant &defaultValue = QVariant(),
                                  const QString &key = QString());
    ItemBool *addItemBool(const QString &name, bool &reference, bool defaultValue = false,
                          const QString &key = QString());
    ItemInt *addItemInt(const QString &name, int &reference, int defaultValue = 0, const QString &key = QString());
    ItemUInt *addItemUInt(const QString &name, unsigned int &reference, unsigned int defaultValue = 0,
                          const QString &key = QString());
    ItemLongLong *addItemLongLong(const QString &name, long long &reference, long long defaultValue = 0,
                                  const QString &key = QString());
    ItemULongLong *addItemULongLong(const QString &name, unsigned long long &reference,
                                    unsigned long long defaultValue = 0, const QString &key = QString());
    ItemDouble *addItemDouble(const QString &name, double &reference, double defaultValue = 0.0,
                              const QString &key = QString());
    ItemRect *addItemRect(const QString &name, QRect &reference, const QRect &defaultValue = QRect(),
                          const QString &key = QString());
    ItemRectF *addItemRectF(const QString &name, QRectF &reference, const QRectF &defaultValue = QRectF(),
                            const QString &key = QString());
    ItemPoint *addItemPoint(const QString &name, QPoint &reference, const QPoint &defaultValue = QPoint(),
                            const QString &key = QString());
    ItemPointF *addItemPointF(const QString &name, QPointF &reference, const QPointF &defaultValue = QPointF(),
                              const QString &key = QString());
    ItemSize *addItemSize(const QString &name, QSize &reference, const QSize &defaultValue = QSize(),
                          const QString &key = QString());
    ItemSizeF *addItemSizeF(const QString &name, QSizeF &reference, const QSizeF &defaultValue = QSizeF(),
                            const QString &key = QString());
    ItemDateTime *addItemDateTime(const QString &name, QDateTime &reference,
                                  const QDateTime &defaultValue = QDateTime(), const QString &key = QString());
    ItemStringList *addItemStringList(const QString &name, QStringList &reference,
                                      const QStringList &defaultValue = QStringList(), const QString &key = QString());
    ItemIntList *addItemIntList(const QString &name, QList<int> &reference,
                                const QList<int> &defaultValue = QList<int>(), const QString &key = QString());

    VelConfig *config();
    const VelConfig *config() const;
    VelSharedConfig::Ptr sharedConfig() const;
    /// Replaces the configuration; items are neither read nor written.
    void setSharedConfig(VelSharedConfig::Ptr pConfig);

    /// A copy of the item list; the items stay owned by the skeleton.
    QList<VelConfigSkeletonItem *> items() const;
    /// Removes the item registered under name from the skeleton and deletes it.
    void removeItem(const QString &name);
    /// Removes and deletes every item.
    void clearItems();

    /// The named item's immutability; true when there is no such item.
    Q_INVOKABLE bool isImmutable(const QString &name) const;

    /// The item registered under name, or null.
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
    /// Emitted after save() wrote the configuration to disk.
    void configChanged();

protected:
    virtual void usrUseDefaults(bool b);
    virtual void usrSetDefaults();
    virtual void usrRead();
    virtual bool usrSave();

private:
    const std::unique_ptr<VelCoreConfigSkeletonPrivate> d_ptr;
    Q_DECLARE_PRIVATE(VelCoreConfigSkeleton)
};

#endif
