#ifndef DOLLAREXPANSION_P_H
#define DOLLAREXPANSION_P_H

#include <velconfigcore_export.h>

#include <QString>

// Replaces "$NAME" and "${NAME}" by environment variables and "$$" by one
// dollar sign. QT_DATA_HOME, QT_CONFIG_HOME and QT_CACHE_HOME fall back to
// the writable generic locations. Inserted text is never expanded again and
// nothing is ever run: a dollar sign before "(" is dropped, the text stays.
VELCONFIGCORE_EXPORT QString velExpandString(const QString &value);

#endif
