// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// The typed items of VelCoreConfigSkeleton.

#include "velcoreconfigskeleton.h"

#include <velconfig.h>
#include <velconfiggroup.h>

// Ties a variable of the program to one configuration entry, with an item class for each value
// type. readConfig fills the bound variable m_reference from the entry, or from m_default, and
// remembers the result in m_loadedValue; the writeConfig versions below compare the two to see
// whether there is anything to store. setProperty changes the bound variable alone, so a change
// reaches the configuration with a later writeConfig. Conversion to and from QVariant sits in
// setProperty, isEqual and property. The explicit instantiations emit the members of the shared
// template for these types in this translation unit.
template class VelConfigSkeletonGenericItem<QString>;
template class VelConfigSkeletonGenericItem<QUrl>;
template class VelConfigSkeletonGenericItem<QVariant>;
template class VelConfigSkeletonGenericItem<bool>;
template class VelConfigSkeletonGenericItem<int>;
template class VelConfigSkeletonGenericItem<long long>;
template class VelConfigSkeletonGenericItem<unsigned int>;
template class VelConfigSkeletonGenericItem<unsigned long long>;
template class VelConfigSkeletonGenericItem<double>;
template class VelConfigSkeletonGenericItem<QRect>;
template class VelConfigSkeletonGenericItem<QRectF>;
template class VelConfigSkeletonGenericItem<QPoint>;
template class VelConfigSkeletonGenericItem<QPointF>;
template class VelConfigSkeletonGenericItem<QSize>;
template class VelConfigSkeletonGenericItem<QSizeF>;
template class VelConfigSkeletonGenericItem<QDateTime>;
template class VelConfigSkeletonGenericItem<QList<QString>>;
template class VelConfigSkeletonGenericItem<QList<QUrl>>;
template class VelConfigSkeletonGenericItem<QList<int>>;

namespace {
// Self-inverse scrambling of stored passwords: u -> K - u on the units
// 0x21..0xD7FF, which that map sends onto themselves. Controls and the
// blank stay as they are, and so do surrogates and everything above them:
// mapping a surrogate would break the pair, and the units above cannot be
// mapped without landing on surrogates. So every string, including
// characters outside the Basic Multilingual Plane, reads back exactly.
constexpr char16_t ScrambleLow = 0x21;
// The highest unit below the surrogates, which begin at 0xD800, so no result can fall among them.
constexpr char16_t ScrambleHigh = 0xD7FF;
// The sum is 0x21 + 0xD7FF = 0xD820, which still fits into char16_t. Subtracting from it turns
// 0x21 into 0xD7FF and 0xD7FF into 0x21.
constexpr char16_t ScrambleSum = ScrambleLow + ScrambleHigh;

// ItemString applies this both when it writes and when it reads, because the second pass undoes
// the first. For example "A" (0x41) becomes 0xD820 - 0x41 = 0xD7DF, and 0xD820 - 0xD7DF gives 0x41
// again. The length stays the same, and an empty string comes back empty.
QString scrambled(const QString &text)
{
    // The loop changes units in place, so it needs a copy; the caller's text keeps its value.
    QString result = text;
    for (QChar &unit : result) {
        const char16_t u = unit.unicode();
        if (u >= ScrambleLow && u <= ScrambleHigh)
            unit = QChar(char16_t(ScrambleSum - u));
    }
    return result;
}

// Limits value to the bounds that are switched on; a bound whose flag is false is ignored whatever
// it holds. With the bounds 1 and 10, 0 becomes 1 and 25 becomes 10. The upper bound is applied
// last, so it wins if min is greater than max.
template<typename T>
T clamped(T value, bool hasMin, T min, bool hasMax, T max)
{
    if (hasMin && value < min)
        value = min;
    // The negated comparison also catches a NaN, for which value < max is false, and turns it into
    // max. A value equal to max is assigned to itself. Without an upper bound a NaN passes
    // through.
    if (hasMax && !(value < max))
        value = max;
    return value;
}

// Gives the text form in which ItemUrlList stores its list. The order is kept, and an empty URL
// becomes an empty string instead of being dropped, so both lists have the same length.
QStringList urlsToStrings(const QList<QUrl> &urls)
{
    QStringList strings;
    strings.reserve(urls.size());
    for (const QUrl &url : urls)
        strings.append(url.toString());
    return strings;
}
} // namespace

// ItemString

VelCoreConfigSkeleton::ItemString::ItemString(const QString &_group, const QString &_key, QString &reference,
                                              const QString &defaultValue, Type type)
    : VelConfigSkeletonGenericItem<QString>(_group, _key, reference, defaultValue),
      m_type(type)
{ }

// Stores the variable if it differs from what was last read or written. A value equal to the
// default may revert the key instead of being stored; otherwise m_type decides the form of the
// entry.
void VelCoreConfigSkeleton::ItemString::writeConfig(VelConfig *config)
{
    // The comparison is with the loaded value, not with the default, so an entry the program has
    // not changed is left exactly as it is in the configuration.
    if (m_reference == m_loadedValue)
        return;
    VelConfigGroup cg = configGroup(config);
    // m_loadedValue is not updated on this path, so the change stays visible and a later call
    // tries again.
    if (!hasWritableKey(cg))
        return;
    // This comes before the type checks because it holds for paths and passwords too. If the group
    // has a default of its own for the key, reverting could bring up that other value, so the
    // item's default is then written out. With m_default "en" and no default in the group, "en"
    // reverts the key and "de" is written.
    if (m_reference == m_default && !cg.hasDefault(m_key))
        cg.revertToDefault(m_key, writeFlags());
    else if (m_type == Path)
        cg.writePathEntry(m_key, m_reference, writeFlags());
    else if (m_type == Password)
        cg.writeEntry(m_key, scrambled(m_reference), writeFlags());
    else
        cg.writeEntry(m_key, m_reference, writeFlags());
    // The written value is the new base of comparison, so a second call without a change in
    // between does nothing.
    m_loadedValue = m_reference;
}

// Each type has to be read with the counterpart of the call that writeConfig uses for it.
void VelCoreConfigSkeleton::ItemString::readConfig(VelConfig *config)
{
    const VelConfigGroup cg = configGroup(config);
    // The password default is scrambled before it is handed over, because the outer call
    // unscrambles whatever readEntry returns, the fallback included. Without that, a missing key
    // would yield a scrambled default.
    if (m_type == Path)
        m_reference = cg.readPathEntry(m_key, m_default);
    else if (m_type == Password)
        m_reference = scrambled(cg.readEntry(m_key, scrambled(m_default)));
    else
        m_reference = cg.readEntry(m_key, m_default);
    // Taken after unscrambling, since writeConfig compares plain text with plain text.
    m_loadedValue = m_reference;
    readImmutability(cg);
}

// Leaves m_loadedValue alone, which is how writeConfig later sees that there is something to
// store. A variant without a string form gives an empty string.
void VelCoreConfigSkeleton::ItemString::setProperty(const QVariant &p)
{
    m_reference = p.toString();
}

// Converts v before comparing, so the number 5 equals the text "5".
bool VelCoreConfigSkeleton::ItemString::isEqual(const QVariant &v) const
{
    return m_reference == v.toString();
}

QVariant VelCoreConfigSkeleton::ItemString::property() const
{
    return QVariant(m_reference);
}

// Passing Password makes the base class scramble the text on its way to the configuration and
// back; the bound variable holds the plain text.
VelCoreConfigSkeleton::ItemPassword::ItemPassword(const QString &_group, const QString &_key, QString &reference,
                                                  const QString &defaultValue)
    : ItemString(_group, _key, reference, defaultValue, Password)
{ }

// Passing Path makes the base class use readPathEntry and writePathEntry.
VelCoreConfigSkeleton::ItemPath::ItemPath(const QString &_group, const QString &_key, QString &reference,
                                          const QString &defaultValue)
    : ItemString(_group, _key, reference, defaultValue, Path)
{ }

// ItemUrl

VelCoreConfigSkeleton::ItemUrl::ItemUrl(const QString &_group, const QString &_key, QUrl &reference,
                                        const QUrl &defaultValue)
    : VelConfigSkeletonGenericItem<QUrl>(_group, _key, reference, defaultValue)
{ }

// Follows the same steps as ItemString::writeConfig. The values are compared as URLs, and the text
// form is made just for the entry.
void VelCoreConfigSkeleton::ItemUrl::writeConfig(VelConfig *config)
{
    if (m_reference == m_loadedValue)
        return;
    VelConfigGroup cg = configGroup(config);
    if (!hasWritableKey(cg))
        return;
    if (m_reference == m_default && !cg.hasDefault(m_key))
        cg.revertToDefault(m_key, writeFlags());
    else
        cg.writeEntry(m_key, m_reference.toString(), writeFlags());
    m_loadedValue = m_reference;
}

void VelCoreConfigSkeleton::ItemUrl::readConfig(VelConfig *config)
{
    const VelConfigGroup cg = configGroup(config);
    // The default takes the same way as a stored entry: it is turned into text for the fallback
    // and parsed again. Tolerant parsing accepts small mistakes in hand-edited text, such as a
    // blank that is not percent-encoded.
    m_reference = QUrl(cg.readEntry(m_key, m_default.toString()), QUrl::TolerantMode);
    m_loadedValue = m_reference;
    readImmutability(cg);
}

// A variant that cannot be converted to a URL gives an empty QUrl, which replaces the former
// value.
void VelCoreConfigSkeleton::ItemUrl::setProperty(const QVariant &p)
{
    m_reference = qvariant_cast<QUrl>(p);
}

bool VelCoreConfigSkeleton::ItemUrl::isEqual(const QVariant &v) const
{
    return m_reference == qvariant_cast<QUrl>(v);
}

QVariant VelCoreConfigSkeleton::ItemUrl::property() const
{
    return QVariant::fromValue<QUrl>(m_reference);
}

// ItemProperty

VelCoreConfigSkeleton::ItemProperty::ItemProperty(const QString &_group, const QString &_key, QVariant &reference,
                                                  const QVariant &defaultValue)
    : VelConfigSkeletonGenericItem<QVariant>(_group, _key, reference, defaultValue)
{ }

void VelCoreConfigSkeleton::ItemProperty::readConfig(VelConfig *config)
{
    const VelConfigGroup cg = configGroup(config);
    m_reference = cg.readEntry(m_key, m_default);
    m_loadedValue = m_reference;
    readImmutability(cg);
}

// The variant keeps the type it came with, since this item converts nothing.
void VelCoreConfigSkeleton::ItemProperty::setProperty(const QVariant &p)
{
    m_reference = p;
}

// Leaves the comparison to QVariant, and with it the rules for values of different types.
bool VelCoreConfigSkeleton::ItemProperty::isEqual(const QVariant &p) const
{
    return m_reference == p;
}

QVariant VelCoreConfigSkeleton::ItemProperty::property() const
{
    return m_reference;
}

// ItemBool

VelCoreConfigSkeleton::ItemBool::ItemBool(const QString &_group, const QString &_key, bool &reference,
                                          bool defaultValue)
    : VelConfigSkeletonGenericItem<bool>(_group, _key, reference, defaultValue)
{ }

void VelCoreConfigSkeleton::ItemBool::readConfig(VelConfig *config)
{
    const VelConfigGroup cg = configGroup(config);
    m_reference = cg.readEntry(m_key, m_default);
    m_loadedValue = m_reference;
    readImmutability(cg);
}

// QVariant decides what is true: the empty string, "0" and "false" give false, other strings give
// true.
void VelCoreConfigSkeleton::ItemBool::setProperty(const QVariant &p)
{
    m_reference = p.toBool();
}

// Uses the same conversion as setProperty, so the string "no" equals a variable that is true.
bool VelCoreConfigSkeleton::ItemBool::isEqual(const QVariant &v) const
{
    return m_reference == v.toBool();
}

QVariant VelCoreConfigSkeleton::ItemBool::property() const
{
    return QVariant(m_reference);
}

// The numeric items share everything but their type and conversion.
#define VELCONFIG_NUMERIC_ITEM(Item, Type, toType) \
    VelCoreConfigSkeleton::Item::Item(const QString &_group, const QString &_key, Type &reference, Type defaultValue) \
        : VelConfigSkeletonGenericItem<Type>(_group, _key, reference, defaultValue), \
          m_hasMin(false), \
          m_hasMax(false), \
          m_min{}, \
          m_max{} \
    { } \
\
    void VelCoreConfigSkeleton::Item::readConfig(VelConfig *config) \
    { \
        const VelConfigGroup cg = configGroup(config); \
        m_reference = clamped<Type>(cg.readEntry(m_key, m_default), m_hasMin, m_min, m_hasMax, m_max); \
        m_loadedValue = m_reference; \
        readImmutability(cg); \
    } \
\
    void VelCoreConfigSkeleton::Item::setProperty(const QVariant &p) \
    { \
        m_reference = p.toType(); \
    } \
\
    bool VelCoreConfigSkeleton::Item::isEqual(const QVariant &v) const \
    { \
        return m_reference == v.toType(); \
    } \
\
    QVariant VelCoreConfigSkeleton::Item::property() const \
    { \
        return QVariant::fromValue<Type>(m_reference); \
    } \
\
    QVariant VelCoreConfigSkeleton::Item::minValue() const \
    { \
        return m_hasMin ? QVariant::fromValue<Type>(m_min) : QVariant(); \
    } \
\
    QVariant VelCoreConfigSkeleton::Item::maxValue() const \
    { \
        return m_hasMax ? QVariant::fromValue<Type>(m_max) : QVariant(); \
    } \
\
    void VelCoreConfigSkeleton::Item::setMinValue(Type v) \
    { \
        m_min = v; \
        m_hasMin = true; \
    } \
\
    void VelCoreConfigSkeleton::Item::setMaxValue(Type v) \
    { \
        m_max = v; \
        m_hasMax = true; \
    }

// The bounds take effect in readConfig alone: with 1 and 10, a stored 25 is read as 10, and a
// default used as fallback is limited too. Setting a bound leaves the current value as it is, so
// bounds must be set before the read they should affect, and setProperty accepts numbers outside
// them. m_loadedValue gets the limited number, so limiting does not look like a change. A bound
// that is not set is reported as an invalid QVariant, because 0 would look like a real bound. A
// variant that is no number converts to 0.
VELCONFIG_NUMERIC_ITEM(ItemInt, int, toInt)
VELCONFIG_NUMERIC_ITEM(ItemUInt, unsigned int, toUInt)
VELCONFIG_NUMERIC_ITEM(ItemLongLong, long long, toLongLong)
VELCONFIG_NUMERIC_ITEM(ItemULongLong, unsigned long long, toULongLong)
VELCONFIG_NUMERIC_ITEM(ItemDouble, double, toDouble)

#undef VELCONFIG_NUMERIC_ITEM

// ItemEnum

VelCoreConfigSkeleton::ItemEnum::ItemEnum(const QString &_group, const QString &_key, int &reference,
                                          const QList<Choice> &choices, int defaultValue)
    : ItemInt(_group, _key, reference, defaultValue),
      m_choices(choices)
{ }

QList<VelCoreConfigSkeleton::ItemEnum::Choice> VelCoreConfigSkeleton::ItemEnum::choices() const
{
    return m_choices;
}

// Gives the text that stands for a choice in the configuration: its value or, if that is empty,
// its name. The first choice with the name counts, and an unknown name comes back unchanged. With
// Red (no value) and Blue (value "b"), "Red" gives "Red", "Blue" gives "b" and "Green" gives
// "Green".
QString VelCoreConfigSkeleton::ItemEnum::valueForChoice(const QString &name) const
{
    for (const Choice &choice : m_choices) {
        if (choice.name == name)
            return choice.value.isEmpty() ? choice.name : choice.value;
    }
    return name;
}

// Both readConfig and writeConfig look the text up through valueForChoice, so it has to be set
// before either of them runs. An empty value makes the name count again, and an unknown name
// changes nothing.
void VelCoreConfigSkeleton::ItemEnum::setValueForChoice(const QString &name, const QString &value)
{
    for (Choice &choice : m_choices) {
        if (choice.name == name) {
            choice.value = value;
            // Stops at the first choice with the name, the same one that valueForChoice finds.
            return;
        }
    }
}

// Replaces the numeric read of ItemInt, so bounds set on the item are not applied here. An entry
// is matched as text against the choices first and read as a number if that fails.
void VelCoreConfigSkeleton::ItemEnum::readConfig(VelConfig *config)
{
    const VelConfigGroup cg = configGroup(config);
    // A missing entry is settled before the search, so that its empty text is not compared with
    // the choices.
    if (!cg.hasKey(m_key)) {
        m_reference = m_default;
    } else {
        // Marks that no choice has matched yet; real indexes start at 0.
        m_reference = -1;
        const QString text = cg.readEntry(m_key, QString());
        for (int i = 0; i < m_choices.size(); ++i) {
            // The lookup by name yields the same text that writeConfig stores. Case is ignored, so
            // a stored "green" selects Green, and the first match ends the search.
            if (valueForChoice(m_choices.at(i).name).compare(text, Qt::CaseInsensitive) == 0) {
                m_reference = i;
                break;
            }
        }
        // Text that names no choice may be an index: with three choices, "2" selects the third.
        // The number is not checked against the list, so a stored 7 stays 7.
        if (m_reference == -1)
            m_reference = cg.readEntry(m_key, m_default);
    }
    m_loadedValue = m_reference;
    readImmutability(cg);
}

// Stores the text of a choice and not its index, so that the entry keeps its meaning when the
// order of the choices changes.
void VelCoreConfigSkeleton::ItemEnum::writeConfig(VelConfig *config)
{
    if (m_reference == m_loadedValue)
        return;
    VelConfigGroup cg = configGroup(config);
    if (!hasWritableKey(cg))
        return;
    // After the default, an index inside the list is written as text. The range check protects
    // at(), which must not be called with -1 or with the size of the list. A number outside the
    // range has no text, so it is written as it is and readConfig can take it back as a number.
    if (m_reference == m_default && !cg.hasDefault(m_key))
        cg.revertToDefault(m_key, writeFlags());
    else if (m_reference >= 0 && m_reference < m_choices.size())
        cg.writeEntry(m_key, valueForChoice(m_choices.at(m_reference).name), writeFlags());
    else
        cg.writeEntry(m_key, m_reference, writeFlags());
    m_loadedValue = m_reference;
}

// The value items read with their default as the fallback of the typed read.
#define VELCONFIG_VALUE_ITEM(Item, Type, toType) \
    VelCoreConfigSkeleton::Item::Item(const QString &_group, const QString &_key, Type &reference, \
                                      const Type &defaultValue) \
        : VelConfigSkeletonGenericItem<Type>(_group, _key, reference, defaultValue) \
    { } \
\
    void VelCoreConfigSkeleton::Item::readConfig(VelConfig *config) \
    { \
        const VelConfigGroup cg = configGroup(config); \
        m_reference = cg.readEntry(m_key, m_default); \
        m_loadedValue = m_reference; \
        readImmutability(cg); \
    } \
\
    void VelCoreConfigSkeleton::Item::setProperty(const QVariant &p) \
    { \
        m_reference = p.toType(); \
    } \
\
    bool VelCoreConfigSkeleton::Item::isEqual(const QVariant &v) const \
    { \
        return m_reference == v.toType(); \
    } \
\
    QVariant VelCoreConfigSkeleton::Item::property() const \
    { \
        return QVariant::fromValue<Type>(m_reference); \
    }

// A variant that does not convert gives an empty value in setProperty, such as a null QRect or an
// invalid QDateTime. isEqual converts in the same way, so such a variant equals a QRect variable
// that holds the null rectangle.
VELCONFIG_VALUE_ITEM(ItemRect, QRect, toRect)
VELCONFIG_VALUE_ITEM(ItemRectF, QRectF, toRectF)
VELCONFIG_VALUE_ITEM(ItemPoint, QPoint, toPoint)
VELCONFIG_VALUE_ITEM(ItemPointF, QPointF, toPointF)
VELCONFIG_VALUE_ITEM(ItemSize, QSize, toSize)
VELCONFIG_VALUE_ITEM(ItemSizeF, QSizeF, toSizeF)
VELCONFIG_VALUE_ITEM(ItemDateTime, QDateTime, toDateTime)

#undef VELCONFIG_VALUE_ITEM

// ItemStringList

VelCoreConfigSkeleton::ItemStringList::ItemStringList(const QString &_group, const QString &_key,
                                                      QStringList &reference, const QStringList &defaultValue)
    : VelConfigSkeletonGenericItem<QStringList>(_group, _key, reference, defaultValue)
{ }

void VelCoreConfigSkeleton::ItemStringList::readConfig(VelConfig *config)
{
    const VelConfigGroup cg = configGroup(config);
    // hasKey tells a missing entry from one that exists; for a missing one the default is taken
    // without a typed read.
    if (!cg.hasKey(m_key))
        m_reference = m_default;
    else
        m_reference = cg.readEntry(m_key, m_default);
    m_loadedValue = m_reference;
    readImmutability(cg);
}

// A variant with a single string becomes a list of that one string, and one that cannot be
// converted gives an empty list.
void VelCoreConfigSkeleton::ItemStringList::setProperty(const QVariant &p)
{
    m_reference = p.toStringList();
}

bool VelCoreConfigSkeleton::ItemStringList::isEqual(const QVariant &v) const
{
    return m_reference == v.toStringList();
}

QVariant VelCoreConfigSkeleton::ItemStringList::property() const
{
    return QVariant::fromValue(m_reference);
}

// ItemPathList

VelCoreConfigSkeleton::ItemPathList::ItemPathList(const QString &_group, const QString &_key, QStringList &reference,
                                                  const QStringList &defaultValue)
    : ItemStringList(_group, _key, reference, defaultValue)
{ }

void VelCoreConfigSkeleton::ItemPathList::readConfig(VelConfig *config)
{
    const VelConfigGroup cg = configGroup(config);
    // A missing key is answered with the default here, so the path read below can do with an empty
    // list as its fallback.
    if (!cg.hasKey(m_key))
        m_reference = m_default;
    else
        m_reference = cg.readPathEntry(m_key, QStringList());
    m_loadedValue = m_reference;
    readImmutability(cg);
}

// Overridden to store the list with writePathEntry, the counterpart of the readPathEntry in
// readConfig; the two have to be changed together.
void VelCoreConfigSkeleton::ItemPathList::writeConfig(VelConfig *config)
{
    if (m_reference == m_loadedValue)
        return;
    VelConfigGroup cg = configGroup(config);
    if (!hasWritableKey(cg))
        return;
    if (m_reference == m_default && !cg.hasDefault(m_key))
        cg.revertToDefault(m_key, writeFlags());
    else
        cg.writePathEntry(m_key, m_reference, writeFlags());
    m_loadedValue = m_reference;
}

// ItemUrlList

VelCoreConfigSkeleton::ItemUrlList::ItemUrlList(const QString &_group, const QString &_key, QList<QUrl> &reference,
                                                const QList<QUrl> &defaultValue)
    : VelConfigSkeletonGenericItem<QList<QUrl>>(_group, _key, reference, defaultValue)
{ }

void VelCoreConfigSkeleton::ItemUrlList::readConfig(VelConfig *config)
{
    const VelConfigGroup cg = configGroup(config);
    if (!cg.hasKey(m_key)) {
        m_reference = m_default;
    } else {
        // The entry is read as a list of strings, so the fallback has to be one too, and the
        // default URLs are converted for it.
        const QStringList strings = cg.readEntry(m_key, urlsToStrings(m_default));
        // The variable still holds its previous list, and the appends below would add to that.
        m_reference.clear();
        m_reference.reserve(strings.size());
        // Each string gives one URL in the same order. Text that cannot be parsed becomes an
        // invalid QUrl and keeps its place in the list.
        for (const QString &text : strings)
            m_reference.append(QUrl(text, QUrl::TolerantMode));
    }
    m_loadedValue = m_reference;
    readImmutability(cg);
}

void VelCoreConfigSkeleton::ItemUrlList::writeConfig(VelConfig *config)
{
    // Lists are compared element by element, so the same URLs in another order count as a change.
    if (m_reference == m_loadedValue)
        return;
    VelConfigGroup cg = configGroup(config);
    if (!hasWritableKey(cg))
        return;
    if (m_reference == m_default && !cg.hasDefault(m_key))
        cg.revertToDefault(m_key, writeFlags());
    else
        cg.writeEntry(m_key, urlsToStrings(m_reference), writeFlags());
    m_loadedValue = m_reference;
}

// If the variant cannot be converted to a list of URLs, the variable ends up with an empty list.
void VelCoreConfigSkeleton::ItemUrlList::setProperty(const QVariant &p)
{
    m_reference = qvariant_cast<QList<QUrl>>(p);
}

bool VelCoreConfigSkeleton::ItemUrlList::isEqual(const QVariant &v) const
{
    return m_reference == qvariant_cast<QList<QUrl>>(v);
}

QVariant VelCoreConfigSkeleton::ItemUrlList::property() const
{
    return QVariant::fromValue<QList<QUrl>>(m_reference);
}

// ItemIntList

VelCoreConfigSkeleton::ItemIntList::ItemIntList(const QString &_group, const QString &_key, QList<int> &reference,
                                                const QList<int> &defaultValue)
    : VelConfigSkeletonGenericItem<QList<int>>(_group, _key, reference, defaultValue)
{ }

void VelCoreConfigSkeleton::ItemIntList::readConfig(VelConfig *config)
{
    const VelConfigGroup cg = configGroup(config);
    // The same split as in ItemStringList: the default for a missing key, a typed read for an
    // existing one.
    if (!cg.hasKey(m_key))
        m_reference = m_default;
    else
        m_reference = cg.readEntry(m_key, m_default);
    m_loadedValue = m_reference;
    readImmutability(cg);
}

// As with the URL list, a failed conversion leaves an empty list and not the former numbers.
void VelCoreConfigSkeleton::ItemIntList::setProperty(const QVariant &p)
{
    m_reference = qvariant_cast<QList<int>>(p);
}

bool VelCoreConfigSkeleton::ItemIntList::isEqual(const QVariant &v) const
{
    return m_reference == qvariant_cast<QList<int>>(v);
}

QVariant VelCoreConfigSkeleton::ItemIntList::property() const
{
    return QVariant::fromValue<QList<int>>(m_reference);
}
