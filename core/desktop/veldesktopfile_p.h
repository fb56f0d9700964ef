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
