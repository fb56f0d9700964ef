// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELCONFIGSCHEMAREADER_P_H
#define VELCONFIGSCHEMAREADER_P_H

#include "velconfigsettingtypes_p.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QIODevice;

// A settings schema document as the loader, the compiler and the tool's
// lint need it. Element and attribute names ignore case, unknown ones are
// ignored, nesting does not matter:
//
//   <group name="G">
//     <entry name="N" key="K" type="int">
//       <label/> <tooltip/> <whatsthis/> <default/> <min/> <max/>
//       <choices><choice name="C" value="stored"><label/></choice></choices>
//     </entry>
//   </group>

struct VelConfigSchemaChoice
{
    QString name;
    QString label;
    QString toolTip;
    QString whatsThis;
    QString value; // stored instead of the name when not empty
};

struct VelConfigSchemaEntry
{
    // The group as written in the nearest group element before the entry;
    // inGroup is false for entries before any group element.
    QString group;
    bool inGroup = false;
    QString name; // spaces removed; the key when the entry has no name
    QString key; // the name when the entry has no key
    const VelConfigSettingType *type = nullptr;
    QString label;
    QString toolTip;
    QString whatsThis;
    QString defaultText;
    bool hasDefault = false;
    // The default computed from the default text. Of the entry's C++ type,
    // except for colours and fonts, whose value types need the GUI library:
    // for those it is the default text.
    QVariant defaultValue;
    // Of the entry's C++ type; invalid without a bound.
    QVariant minimum;
    QVariant maximum;
    QList<VelConfigSchemaChoice> choices;
    int line = 0; // of the entry element
};

struct VelConfigSchema
{
    QList<VelConfigSchemaEntry> entries;
    QStringList groups; // named group elements in document order, as written
};

enum class VelConfigSchemaMode {
    // What the run-time loader does: a problem is reported and the reader
    // goes on with a fallback (no item, no bound, a zero default).
    Lenient,
    // What the compiler does: the first problem ends the reading.
    Strict,
};

// Told each problem, with the line it was found on.
using VelConfigSchemaDiagnostics = std::function<void(int line, const QString &message)>;

// Reads a schema from an open device. Returns false on an XML error (the
// entries read before it stay in schema) and, in strict mode, on the first
// problem; every problem goes to diagnostics first, when it is set.
bool readVelConfigSchema(QIODevice *device, VelConfigSchemaMode mode, VelConfigSchema *schema,
                         const VelConfigSchemaDiagnostics &diagnostics);

#endif
