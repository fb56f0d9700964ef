// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELCONFIG_TOOL_COMMANDS_H
#define VELCONFIG_TOOL_COMMANDS_H

struct ToolContext;

// Each command returns the process exit code (see ExitCode).
int runGet(ToolContext &context);
int runSet(ToolContext &context);
int runDelete(ToolContext &context);
int runRevert(ToolContext &context);
int runGroups(ToolContext &context);
int runKeys(ToolContext &context);
int runDump(ToolContext &context);
int runExplain(ToolContext &context);
int runLint(ToolContext &context);

#endif
