// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef VELCONFIGQMLFOREIGN_P_H
#define VELCONFIGQMLFOREIGN_P_H

#include "velconfigqml_export_p.h"

#include <velauthorized.h>
#include <velcoreconfigskeleton.h>

#include <QObject>
#include <QtQml/qqml.h>

// Carriers of the QML registration details of core classes, which cannot
// depend on the QML module themselves.

// The lockdown queries, as a singleton created with VelAuthorized's default
// constructor.
struct VELCONFIGQML_TESTS_EXPORT VelAuthorizedForeign
{
    Q_GADGET
    QML_NAMED_ELEMENT(VelAuthorized)
    QML_SINGLETON
    QML_FOREIGN(VelAuthorized)
};

// Skeletons are known to QML (so that their signals and invokables can be
// used) but come from the program.
struct VELCONFIGQML_TESTS_EXPORT VelCoreConfigSkeletonForeign
{
    Q_GADGET
    QML_ANONYMOUS
    QML_FOREIGN(VelCoreConfigSkeleton)
};

#endif
