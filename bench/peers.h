// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef VELCONFIG_BENCH_PEERS_H
#define VELCONFIG_BENCH_PEERS_H

#include <QByteArray>
#include <QList>
#include <QString>

// One library under test. Each call does the whole operation it names, so the
// caller can time it from the outside.
class Peer
{
public:
    virtual ~Peer() = default;
    virtual const char *name() const = 0;
    // Loads the file (and, for cascades, the system copy beneath it).
    virtual void load(const QString &path) = 0;
    virtual void unload() = 0;
    // Looks up the listed (group, key) pairs in the loaded file; returns the
    // total length of the values found, so the work cannot be optimised away.
    virtual qsizetype lookup(const QList<QByteArray> &groups, const QList<QByteArray> &keys,
                             const QList<int> &order) = 0;
    // Lists every group and the keys of each, as an editor or a migration
    // would; returns the number of keys, so the work cannot be optimised away.
    virtual qsizetype list() = 0;
    // Changes one key and writes the file.
    virtual bool changeAndWrite(const QByteArray &group, const QByteArray &key, const QByteArray &value) = 0;
};

enum class PeerKind { VelSimple, VelCascade, QSettingsIni, GLibKeyFile };

Peer *createPeer(PeerKind kind);
const char *peerName(PeerKind kind);

#endif
