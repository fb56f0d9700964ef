// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELCONFIGSETTINGTYPES_P_H
#define VELCONFIGSETTINGTYPES_P_H

#include <QStringView>

// The one list of the types a settings schema can name. The schema loader
// expands it into the code that creates an item of each type, the compiler
// reads the same rows as text (through velConfigSettingTypes()) to write the
// generated class; adding a type is one row here plus its default text
// conversion in the schema reader.
//
// X(Id, schema name, C++ type, item class, bounded, needs the GUI library)
// The C++ type is the type of the variable an item of the class binds.
#define VELCONFIG_SETTING_TYPES(X) \
    X(String, string, QString, VelCoreConfigSkeleton::ItemString, false, false) \
    X(Password, password, QString, VelCoreConfigSkeleton::ItemPassword, false, false) \
    X(Path, path, QString, VelCoreConfigSkeleton::ItemPath, false, false) \
    X(Url, url, QUrl, VelCoreConfigSkeleton::ItemUrl, false, false) \
    X(Bool, bool, bool, VelCoreConfigSkeleton::ItemBool, false, false) \
    X(Int, int, int, VelCoreConfigSkeleton::ItemInt, true, false) \
    X(UInt, uint, unsigned int, VelCoreConfigSkeleton::ItemUInt, true, false) \
    X(LongLong, longlong, long long, VelCoreConfigSkeleton::ItemLongLong, true, false) \
    X(ULongLong, ulonglong, unsigned long long, VelCoreConfigSkeleton::ItemULongLong, true, false) \
    X(Double, double, double, VelCoreConfigSkeleton::ItemDouble, true, false) \
    X(Enum, enum, int, VelCoreConfigSkeleton::ItemEnum, false, false) \
    X(Color, color, QColor, VelConfigSkeleton::ItemColor, false, true) \
    X(Font, font, QFont, VelConfigSkeleton::ItemFont, false, true) \
    X(DateTime, datetime, QDateTime, VelCoreConfigSkeleton::ItemDateTime, false, false) \
    X(Point, point, QPoint, VelCoreConfigSkeleton::ItemPoint, false, false) \
    X(PointF, pointf, QPointF, VelCoreConfigSkeleton::ItemPointF, false, false) \
    X(Size, size, QSize, VelCoreConfigSkeleton::ItemSize, false, false) \
    X(SizeF, sizef, QSizeF, VelCoreConfigSkeleton::ItemSizeF, false, false) \
    X(Rect, rect, QRect, VelCoreConfigSkeleton::ItemRect, false, false) \
    X(RectF, rectf, QRectF, VelCoreConfigSkeleton::ItemRectF, false, false) \
    X(StringList, stringlist, QStringList, VelCoreConfigSkeleton::ItemStringList, false, false) \
    X(IntList, intlist, QList<int>, VelCoreConfigSkeleton::ItemIntList, false, false)

enum class VelConfigSettingTypeId {
#define VELCONFIG_SETTING_TYPE_ID(id, schema, cpp, item, bounded, gui) id,
    VELCONFIG_SETTING_TYPES(VELCONFIG_SETTING_TYPE_ID)
#undef VELCONFIG_SETTING_TYPE_ID
};

// One row of the table as data.
struct VelConfigSettingType
{
    VelConfigSettingTypeId id;
    const char *schemaName; // lower case, as the schema's type attribute after lowering
    const char *cppType; // "QString", "unsigned int", "QList<int>"
    const char *itemClass; // "VelCoreConfigSkeleton::ItemString"
    bool bounded; // takes <min> and <max>
    bool needsGui; // the value type and the item class live in VelConfigGui
};

// All rows, in table order, and their number.
const VelConfigSettingType *velConfigSettingTypes(int *count);

// The row for a schema type name (already lower case), or null.
const VelConfigSettingType *velConfigSettingType(QStringView schemaName);

#endif
