// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// Colour and font conversions plugged into the core library's typed reads
// and writes.

#include "velconfiggroupguihooks.h"

#include <velconfiggroupgui.h>

#include <QByteArrayList>
#include <QDebug>
#include <QList>
#include <QMetaType>

namespace {
// "key" - conversion from "stored" to Type failed, as local 8-bit text so
// that the parts of one message can follow it on the same debug stream.
QByteArray conversionError(const char *key, const QVariant &input, const QByteArray &data)
{
    // Cut the text at its first NUL byte. The callers print the result through constData(), so a
    // NUL carried into the message would end it before "to QColor failed".
    const QByteArray stored(data.constData(), qstrnlen(data.constData(), size_t(data.size())));
    // One arg() call with three strings substitutes in a single pass, so a stored text that itself
    // contains "%1" or "%2" is printed as it is.
    return QStringLiteral("\"%1\" - conversion from \"%3\" to %2 failed")
        .arg(QString::fromLatin1(key), QString::fromLatin1(input.typeName()), QString::fromLatin1(stored))
        .toLocal8Bit();
}

// Relies on readEntryGui() having put the default into output. A malformed component list leaves
// output alone and so yields the default, while the other paths overwrite it. The result is true
// even after a failure, because the type was handled.
bool readColor(const QByteArray &data, const char *key, const QVariant &input, QVariant &output)
{
    // The word "invalid" is what writeEntryGui() stores for an invalid colour, so this is no error
    // and logs nothing.
    if (data.isEmpty() || data == "invalid") {
        output = QColor();
        return true;
    }

    if (!data.startsWith('#') && data.contains(',')) {
        const QByteArrayList items = data.split(',');
        // split() keeps empty parts: "1,2,3," counts as four items, passes here and then fails the
        // integer conversion of its empty last item.
        if (items.size() != 3 && items.size() != 4) {
            // The quotes inside the argument pair up with those of the pattern: "1,2" gives
            // "expected '3' or '4' items, read '2'".
            qCritical() << conversionError(key, input, data).constData()
                        << QStringLiteral(" (wrong format: expected '%1' items, read '%2')")
                               .arg(QStringLiteral("3' or '4"))
                               .arg(items.size())
                               .toLocal8Bit()
                               .constData();
            return true;
        }

        static const char *const componentNames[] = {"red", "green", "blue", "alpha"};
        // Alpha starts out opaque for the three-item form. The size check above keeps the loop
        // index within both arrays.
        int components[4] = {0, 0, 0, 255};
        for (int i = 0; i < items.size(); ++i) {
            bool ok = false;
            const int value = items.at(i).toInt(&ok, 10);
            if (!ok) {
                qCritical() << conversionError(key, input, data).constData() << " (integer conversion failed)";
                return true;
            }
            // QColor turns invalid when given a component out of range. Stopping here keeps the
            // default instead: "0,300,0" reports "green component > 255".
            if (value < 0 || value > 255) {
                qCritical() << conversionError(key, input, data).constData()
                            << QStringLiteral(" (bounds error: %1 component %2)")
                                   .arg(QLatin1String(componentNames[i]),
                                        value < 0 ? QStringLiteral("< 0") : QStringLiteral("> 255"))
                                   .toLocal8Bit()
                                   .constData();
                return true;
            }
            components[i] = value;
        }

        QColor color(components[0], components[1], components[2]);
        if (items.size() == 4)
            color.setAlpha(components[3]);
        output = color;
        return true;
    }

    // Hexadecimal forms and colour names. An unknown name reads as an
    // invalid colour rather than the default: the entry said something,
    // just nothing usable.
    const QColor color = QColor::fromString(QLatin1String(data));
    if (!color.isValid())
        qCritical() << conversionError(key, input, data).constData();
    output = color;
    return true;
}

// Returns whether the type is one handled here, not whether the text converted. For other types
// output stays untouched.
bool readEntryGui(const QByteArray &data, const char *key, const QVariant &input, QVariant &output)
{
    const QMetaType type = input.metaType();
    if (type == QMetaType::fromType<QFont>()) {
        // The default stays in place if no string-to-font conversion is registered. The check
        // below compares types only, so it does not notice a malformed font text.
        output = input;
        const QVariant text(QString::fromUtf8(data));
        // The caller's typed read turns the string into a font.
        if (QMetaType::canConvert(text.metaType(), QMetaType::fromType<QFont>()))
            output = text;
        else
            qCritical() << conversionError(key, input, data).constData();
        return true;
    }
    if (type == QMetaType::fromType<QColor>()) {
        output = input;
        return readColor(data, key, input, output);
    }
    return false;
}

bool writeEntryGui(VelConfigGroup *group, const char *key, const QVariant &input, VelConfigBase::WriteConfigFlags flags)
{
    const QMetaType type = input.metaType();
    if (type == QMetaType::fromType<QFont>()) {
        // Works on a copy, so clearing the style name does not affect the caller's font.
        QFont font = input.value<QFont>();
        // A plain regular face is stored without its style name, so that it
        // matches whatever the platform calls its regular style.
        if (font.weight() == QFont::Normal) {
            const QString style = font.styleName();
            if (style == QLatin1String("Regular") || style == QLatin1String("Normal") || style == QLatin1String("Book")
                || style == QLatin1String("Roman"))
                font.setStyleName(QString());
        }
        // UTF-8 matches the fromUtf8() in readEntryGui(), so family names outside ASCII survive
        // the round trip.
        group->writeEntry(key, font.toString().toUtf8(), flags);
        return true;
    }
    if (type == QMetaType::fromType<QColor>()) {
        const QColor color = input.value<QColor>();
        // Must precede the component list: an invalid colour has components 0, 0, 0 and alpha 255,
        // and would be stored as black.
        if (!color.isValid()) {
            group->writeEntry(key, QStringLiteral("invalid"), flags);
            return true;
        }
        // These are 8-bit RGB values whatever the colour's own model. Half-transparent red becomes
        // 255, 0, 0, 128; when alpha is left out, readColor() fills in 255.
        QList<int> components{color.red(), color.green(), color.blue()};
        if (color.alpha() != 255)
            components.append(color.alpha());
        group->writeEntry(key, components, flags);
        return true;
    }
    return false;
}

// Installs the hooks as soon as the library is loaded.
[[maybe_unused]] const int hooksInstalled = initVelConfigGroupGui();
} // namespace

int initVelConfigGroupGui()
{
    _orvo_internal_VelConfigGroupGui.readEntryGui = readEntryGui;
    _orvo_internal_VelConfigGroupGui.writeEntryGui = writeEntryGui;
    // The value lets a static initialiser make the call; hooksInstalled merely holds it.
    return 42;
}

template<>
QColor VelConfigGroup::readEntry<QColor>(const char *key, const QColor &defaultValue) const
{
    // Wrapping the default gives the variant the type that readEntryGui() tests. This holds for an
    // invalid colour too, since its variant still has the type QColor.
    return qvariant_cast<QColor>(readEntry(key, QVariant::fromValue(defaultValue)));
}

template<>
QFont VelConfigGroup::readEntry<QFont>(const char *key, const QFont &defaultValue) const
{
    // The cast also converts a string to a font, the form in which readEntryGui() hands over a
    // stored font.
    return qvariant_cast<QFont>(readEntry(key, QVariant::fromValue(defaultValue)));
}

template<>
void VelConfigGroup::writeEntry<QColor>(const char *key, const QColor &value, WriteConfigFlags flags)
{
    // The variant leads to the colour branch of writeEntryGui(), which writes a string or an
    // integer list and so does not come back here.
    writeEntry(key, QVariant::fromValue(value), flags);
}

template<>
void VelConfigGroup::writeEntry<QFont>(const char *key, const QFont &value, WriteConfigFlags flags)
{
    writeEntry(key, QVariant::fromValue(value), flags);
}
