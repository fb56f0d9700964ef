// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#ifndef UPDATEFILE_H
#define UPDATEFILE_H

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// One step of an update, as the update file states it. Group names are
// full names (nesting joined by U+001D; "<default>" for the entries
// before any group).
struct UpdateOperation
{
    enum Kind {
        RenameKey, // key in group -> toKey in the same group
        MoveKey, // key in group -> toKey in toGroup
        CopyKey, // as MoveKey, the source stays
        DeleteKey,
        RenameGroup, // group -> toGroup (same parent, new last name)
        MoveGroup, // group and its subgroups -> toGroup
        DeleteGroup, // group and its subgroups
        MapValues, // values: (old, new) pairs for key in group
        ChangeDefault, // values: one (old default, new default) pair
    };
    Kind kind = DeleteKey;
    int line = 0;
    QString group;
    QByteArray key;
    QString toGroup;
    QByteArray toKey;
    QList<QPair<QByteArray, QByteArray>> values;
};

// One update: an id, the configuration files it applies to, and its steps
// in the order of their lines.
struct Update
{
    QString id;
    int line = 0;
    QStringList files;
    QList<UpdateOperation> operations;
};

// An update file: its path, the name its updates are recorded under
// ("<name>:<id>") and its updates in file order.
struct UpdateFile
{
    QString path;
    QString name;
    QList<Update> updates;
};

// Reads and checks an update file. Every problem is appended to errors as
// "FILE:LINE: message" (line 0 when it concerns the whole file); the file
// is usable only when the result is true, which it is exactly when no
// error was found.
bool readUpdateFile(const QString &path, UpdateFile *file, QStringList *errors);

// "[a][b]" for the full group name a U+001D b; "" for "<default>".
QString displayGroup(const QString &group);
// "[a][b]key".
QString displayKey(const QString &group, const QByteArray &key);

#endif
