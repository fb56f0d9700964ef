// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELCONFIG_TOOL_WRITEFAILURE_H
#define VELCONFIG_TOOL_WRITEFAILURE_H

#include <QString>

class VelConfig;

// Syncs the configuration with the library's own warnings held back: the
// tool reports a failed write once, in its own words. On failure, reason is
// what went wrong as far as the warnings tell ("the lock file ... could not
// be taken"), or empty.
bool syncQuietly(VelConfig &config, QString *reason);

#endif
