// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velconfigloader.h"
#include "velconfigloader_p.h"

#include <velconfiggroup.h>
#include <velsharedconfig.h>

#include <QDebug>
#include <QIODevice>
#include <QXmlStreamReader>

namespace {
constexpr QChar GroupSeparator(0x1d);

bool isElement(QStringView name, const char *element)
{
    return name.compare(QLatin1String(element), Qt::CaseInsensitive) == 0;
}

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

// Reads one schema document into a loader. Nothing of the document is
// interpreted beyond the conversions of default texts into values.
class SchemaParser
{
public:
    SchemaParser(VelConfigLoader *loader, VelConfigLoaderPrivate *d)
        : m_loader(loader),
          d(d)
    { }

    bool parse(QIODevice *device);

private:
    void resetState();
    void startElement(const QXmlStreamReader &reader);
    void endElement(QStringView element);
    void createItem();
    void addItem(VelConfigSkeletonItem *item, const QString &name);

    template<typename Item>
    void setBounds(Item *item);

    VelConfigLoader *const m_loader;
    VelConfigLoaderPrivate *const d;

    QString m_name;
    QString m_key;
    QString m_type;
    QString m_label;
    QString m_whatsThis;
    QString m_default;
    int m_min = 0;
    int m_max = 0;
    bool m_hasMin = false;
    bool m_hasMax = false;
    QList<VelCoreConfigSkeleton::ItemEnum::Choice> m_choices;
    VelCoreConfigSkeleton::ItemEnum::Choice m_choice;
    bool m_inChoice = false;
    QString m_text;
};

void SchemaParser::resetState()
{
    m_name.clear();
    m_key.clear();
    m_type.clear();
    m_label.clear();
    m_whatsThis.clear();
    m_default.clear();
    m_min = 0;
    m_max = 0;
    m_hasMin = false;
    m_hasMax = false;
    m_choices.clear();
    m_inChoice = false;
}

bool SchemaParser::parse(QIODevice *device)
{
    resetState();

    // A device the caller opened for reading already is read as it is; any
    // other is opened (and closed again) here.
    const bool openedHere = !device->isOpen();
    if (openedHere) {
        if (!device->open(QIODevice::ReadOnly)) {
            qWarning() << "Impossible to open device";
            return false;
        }
    } else if (!device->isReadable()) {
        qWarning() << "Impossible to open device";
        return false;
    }

    QXmlStreamReader reader(device);
    QXmlStreamReader::TokenType token = QXmlStreamReader::NoToken;
    while (!reader.atEnd()) {
        token = reader.readNext();
        if (reader.hasError())
            break;
        switch (token) {
        case QXmlStreamReader::Characters:
            if (!reader.isWhitespace() && !reader.text().trimmed().isEmpty())
                m_text += reader.text();
            break;
        case QXmlStreamReader::StartElement:
            startElement(reader);
            break;
        case QXmlStreamReader::EndElement:
            endElement(reader.name());
            break;
        default:
            break;
        }
    }

    if (openedHere)
        device->close();
    return !reader.hasError() && token == QXmlStreamReader::EndDocument;
}

void SchemaParser::startElement(const QXmlStreamReader &reader)
{
    const QStringView element = reader.name();
    const QXmlStreamAttributes attributes = reader.attributes();

    if (isElement(element, "group")) {
        QString group;
        for (const QXmlStreamAttribute &attribute : attributes) {
            if (isElement(attribute.name(), "name"))
                group = attribute.value().toString();
        }
        if (group.isEmpty()) {
            m_loader->setCurrentGroup(d->baseGroup);
        } else {
            d->groups.append(group);
            m_loader->setCurrentGroup(d->baseGroup.isEmpty() ? group : d->baseGroup + GroupSeparator + group);
        }
    } else if (isElement(element, "entry")) {
        for (const QXmlStreamAttribute &attribute : attributes) {
            const QStringView name = attribute.name();
            if (isElement(name, "name"))
                m_name = attribute.value().trimmed().toString();
            else if (isElement(name, "key"))
                m_key = attribute.value().trimmed().toString();
            else if (isElement(name, "type"))
                m_type = attribute.value().toString().toLower();
        }
    } else if (isElement(element, "choice")) {
        m_choice = VelCoreConfigSkeleton::ItemEnum::Choice();
        for (const QXmlStreamAttribute &attribute : attributes) {
            if (isElement(attribute.name(), "name"))
                m_choice.name = attribute.value().toString();
        }
        m_inChoice = true;
    }
}

void SchemaParser::endElement(QStringView element)
{
    if (isElement(element, "entry")) {
        createItem();
        resetState();
    } else if (isElement(element, "label")) {
        (m_inChoice ? m_choice.label : m_label) = m_text.trimmed();
    } else if (isElement(element, "whatsthis")) {
        (m_inChoice ? m_choice.whatsThis : m_whatsThis) = m_text.trimmed();
    } else if (isElement(element, "default")) {
        m_default = m_text.trimmed();
    } else if (isElement(element, "min")) {
        m_min = m_text.toInt(&m_hasMin, 10);
    } else if (isElement(element, "max")) {
        m_max = m_text.toInt(&m_hasMax, 10);
    } else if (isElement(element, "choice")) {
        m_choices.append(m_choice);
        m_inChoice = false;
    }
    m_text.clear();
}

template<typename Item>
void SchemaParser::setBounds(Item *item)
{
    if (m_hasMin)
        item->setMinValue(m_min);
    if (m_hasMax)
        item->setMaxValue(m_max);
}

// Unsigned items take negative bounds as 0: a plain conversion would turn a
// minimum of -1 into the largest value and clamp every read to it.
template<>
void SchemaParser::setBounds(VelCoreConfigSkeleton::ItemUInt *item)
{
    if (m_hasMin)
        item->setMinValue(unsigned(qMax(m_min, 0)));
    if (m_hasMax)
        item->setMaxValue(unsigned(qMax(m_max, 0)));
}

template<>
void SchemaParser::setBounds(VelCoreConfigSkeleton::ItemULongLong *item)
{
    if (m_hasMin)
        item->setMinValue((unsigned long long)qMax(m_min, 0));
    if (m_hasMax)
        item->setMaxValue((unsigned long long)qMax(m_max, 0));
}

void SchemaParser::createItem()
{
    QString name = m_name;
    if (name.isEmpty()) {
        if (m_key.isEmpty())
            return;
        name = m_key;
    }
    name.remove(QLatin1Char(' '));

    // A missing or empty key means: the name is the key.
    const QString key = m_key.isEmpty() ? QString() : m_key;
    const QString &text = m_default;
    const auto parts = [&text](Qt::SplitBehavior behavior) { return text.split(QLatin1Char(','), behavior); };

    VelConfigSkeletonItem *item = nullptr;
    if (m_type == QLatin1String("string")) {
        item = m_loader->addItemString(name, d->newValue(d->strings), text, key);
    } else if (m_type == QLatin1String("password")) {
        item = m_loader->addItemPassword(name, d->newValue(d->strings), text, key);
    } else if (m_type == QLatin1String("path")) {
        item = m_loader->addItemPath(name, d->newValue(d->strings), text, key);
    } else if (m_type == QLatin1String("url")) {
        const QUrl defaultValue = QUrl::fromUserInput(text, QString(), QUrl::DefaultResolution);
        item = new VelCoreConfigSkeleton::ItemUrl(m_loader->currentGroup(), key.isEmpty() ? name : key,
                                                  d->newValue(d->urls), defaultValue);
        m_loader->addItem(item, name);
    } else if (m_type == QLatin1String("bool")) {
        item = m_loader->addItemBool(name, d->newValue(d->bools),
                                     text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0, key);
    } else if (m_type == QLatin1String("int")) {
        auto *intItem = m_loader->addItemInt(name, d->newValue(d->ints), text.toInt(), key);
        setBounds(intItem);
        item = intItem;
    } else if (m_type == QLatin1String("uint")) {
        auto *uintItem = m_loader->addItemUInt(name, d->newValue(d->uints), text.toUInt(), key);
        setBounds(uintItem);
        item = uintItem;
    } else if (m_type == QLatin1String("longlong")) {
        auto *longItem = m_loader->addItemLongLong(name, d->newValue(d->longlongs), text.toLongLong(), key);
        setBounds(longItem);
        item = longItem;
    } else if (m_type == QLatin1String("ulonglong")) {
        auto *ulongItem = m_loader->addItemULongLong(name, d->newValue(d->ulonglongs), text.toULongLong(), key);
        setBounds(ulongItem);
        item = ulongItem;
    } else if (m_type == QLatin1String("double")) {
        auto *doubleItem = m_loader->addItemDouble(name, d->newValue(d->doubles), text.toDouble(), key);
        setBounds(doubleItem);
        item = doubleItem;
    } else if (m_type == QLatin1String("enum")) {
        bool isIndex = false;
        int defaultValue = text.toInt(&isIndex);
        if (!isIndex) {
            defaultValue = 0;
            for (int i = 0; i < m_choices.size(); ++i) {
                if (m_choices.at(i).name == text) {
                    defaultValue = i;
                    break;
                }
            }
        }
        item = new VelCoreConfigSkeleton::ItemEnum(m_loader->currentGroup(), key.isEmpty() ? name : key,
                                                   d->newValue(d->ints), m_choices, defaultValue);
        m_loader->addItem(item, name);
    } else if (m_type == QLatin1String("color")) {
        item = m_loader->addItemColor(name, d->newValue(d->colors), QColor::fromString(text), key);
    } else if (m_type == QLatin1String("font")) {
        item = m_loader->addItemFont(name, d->newValue(d->fonts), QFont(text, -1, -1, false), key);
    } else if (m_type == QLatin1String("datetime")) {
        item =
            m_loader->addItemDateTime(name, d->newValue(d->dateTimes), QDateTime::fromString(text, Qt::TextDate), key);
    } else if (m_type == QLatin1String("point")) {
        const QStringList values = parts(Qt::KeepEmptyParts);
        const QPoint defaultValue = values.size() >= 2 ? QPoint(values.at(0).toInt(), values.at(1).toInt()) : QPoint();
        item = m_loader->addItemPoint(name, d->newValue(d->points), defaultValue, key);
    } else if (m_type == QLatin1String("pointf")) {
        const QStringList values = parts(Qt::KeepEmptyParts);
        const QPointF defaultValue =
            values.size() >= 2 ? QPointF(values.at(0).toDouble(), values.at(1).toDouble()) : QPointF();
        item = m_loader->addItemPointF(name, d->newValue(d->pointFs), defaultValue, key);
    } else if (m_type == QLatin1String("size")) {
        const QStringList values = parts(Qt::KeepEmptyParts);
        const QSize defaultValue = values.size() >= 2 ? QSize(values.at(0).toInt(), values.at(1).toInt()) : QSize();
        item = m_loader->addItemSize(name, d->newValue(d->sizes), defaultValue, key);
    } else if (m_type == QLatin1String("sizef")) {
        const QStringList values = parts(Qt::KeepEmptyParts);
        const QSizeF defaultValue =
            values.size() >= 2 ? QSizeF(values.at(0).toDouble(), values.at(1).toDouble()) : QSizeF();
        item = m_loader->addItemSizeF(name, d->newValue(d->sizeFs), defaultValue, key);
    } else if (m_type == QLatin1String("rect")) {
        const QStringList values = parts(Qt::KeepEmptyParts);
        QRect defaultValue;
        if (values.size() >= 4)
            defaultValue = QRect(QPoint(values.at(0).toInt(), values.at(1).toInt()),
                                 QPoint(values.at(2).toInt(), values.at(3).toInt()));
        item = m_loader->addItemRect(name, d->newValue(d->rects), defaultValue, key);
    } else if (m_type == QLatin1String("rectf")) {
        const QStringList values = parts(Qt::KeepEmptyParts);
        QRectF defaultValue;
        if (values.size() >= 4) {
            const double x1 = values.at(0).toDouble();
            const double y1 = values.at(1).toDouble();
            defaultValue = QRectF(x1, y1, values.at(2).toDouble() - x1, values.at(3).toDouble() - y1);
        }
        item = m_loader->addItemRectF(name, d->newValue(d->rectFs), defaultValue, key);
    } else if (m_type == QLatin1String("stringlist")) {
        item = m_loader->addItemStringList(name, d->newValue(d->stringLists), parts(Qt::SkipEmptyParts), key);
    } else if (m_type == QLatin1String("intlist")) {
        QList<int> defaultValue;
        const QStringList values = parts(Qt::SkipEmptyParts);
        for (const QString &value : values)
            defaultValue.append(value.toInt());
        item = m_loader->addItemIntList(name, d->newValue(d->intLists), defaultValue, key);
    }

    if (!item)
        return;
    item->setLabel(m_label);
    item->setWhatsThis(m_whatsThis);
    d->keysToNames.insert(qMakePair(item->group(), item->key()), item->name());
}
} // namespace

void VelConfigLoaderPrivate::clearValues()
{
    bools.clear();
    strings.clear();
    stringLists.clear();
    colors.clear();
    fonts.clear();
    ints.clear();
    uints.clear();
    urls.clear();
    dateTimes.clear();
    doubles.clear();
    intLists.clear();
    longlongs.clear();
    points.clear();
    pointFs.clear();
    rects.clear();
    rectFs.clear();
    sizes.clear();
    sizeFs.clear();
    ulonglongs.clear();
}

static void parseSchema(VelConfigLoader *loader, VelConfigLoaderPrivate *d, QIODevice *xml)
{
    // Items refer to the values: drop the items before their values.
    loader->clearItems();
    d->clearValues();
    if (!xml)
        return;
    SchemaParser(loader, d).parse(xml);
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
