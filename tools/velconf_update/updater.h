// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef UPDATER_H
#define UPDATER_H

#include "updatefile.h"

#include <QTextStream>

// Applies update files to the configurations they name.
//
// Per configuration file, the updates of one update file that are not yet
// recorded in its "$Version"/"update_info" list are applied together and
// recorded, in one sync of the library (locked, merged with what other
// programs wrote), or not at all: when a step would have to change an
// immutable entry or group, or the file is immutable, nothing is changed
// in that file and the refusal is reported. A file that does not exist is
// left alone. Runs of this tool on the same file are serialised by a lock
// file of their own ("<file>.update.lock"), held from reading the file to
// its sync, so an update applies once even when two runs start together.
class Updater
{
public:
    Updater(QTextStream &out, QTextStream &err, bool dryRun, bool debug);

    // Applies one (valid) update file. false when a configuration could
    // not be written or locked; refusals are reported but are not failures.
    bool apply(const UpdateFile &file);

private:
    bool applyToTarget(const UpdateFile &file, const QString &target, const QList<const Update *> &updates);

    QTextStream &m_out;
    QTextStream &m_err;
    bool m_dryRun;
    bool m_debug;
};

#endif
