// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "velconfigsettingtypes_p.h"

#include <QString>

#include <iterator>

namespace {
// Keeps the table of setting types as a constant array, with names turned into text, and hands out
// all rows or the one matching a schema name; callers get pointers into it and must not free them.
#define VELCONFIG_SETTING_TYPE_ROW(id, schema, cpp, item, bounded, gui) \
    {VelConfigSettingTypeId::id, #schema, #cpp, #item, bounded, gui},
const VelConfigSettingType settingTypes[] = {VELCONFIG_SETTING_TYPES(VELCONFIG_SETTING_TYPE_ROW)};
#undef VELCONFIG_SETTING_TYPE_ROW
} // namespace

const VelConfigSettingType *velConfigSettingTypes(int *count)
{
    *count = int(std::size(settingTypes));
    return settingTypes;
}

const VelConfigSettingType *velConfigSettingType(QStringView schemaName)
{
    for (const VelConfigSettingType &type : settingTypes) {
        // The comparison is case-sensitive, so callers lower the name first.
        if (schemaName == QLatin1String(type.schemaName))
            return &type;
    }
    return nullptr;
}
