// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef VELDESKTOPFILE_P_H
#define VELDESKTOPFILE_P_H

#include "velconfig_p.h"
#include "velconfiggroup.h"

class VelDesktopFilePrivate : public VelConfigPrivate
{
public:
    VelDesktopFilePrivate(QStandardPaths::StandardLocation type, const QString &fileName);

    VelConfigGroup desktopGroup; // "Desktop Entry", made once the file is read
};

#endif
