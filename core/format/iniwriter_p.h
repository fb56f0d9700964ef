// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef INIWRITER_P_H
#define INIWRITER_P_H

#include "entrymap_p.h"
#include "velconfigcore_export_p.h"

#include <QByteArray>

// The writer of the INI dialect: records in, bytes out.
namespace VelConfigIni {
enum StringType {
    GroupString = 0, // one part of a group name
    KeyString = 1,
    ValueString = 2,
};

// The text escaped for the given place in a line.
VELCONFIGCORE_TESTS_EXPORT QByteArray stringToPrintable(const QByteArray &text, StringType type);

// The file contents for a map: ungrouped entries first, then every group
// with entries, in map order. locale is the current locale, used as the
// tag of localized records ("C" writes none). An empty result means there
// is nothing to write.
VELCONFIGCORE_TESTS_EXPORT QByteArray writeEntries(const QByteArray &locale, const EntryMap &map);
} // namespace VelConfigIni

#endif
