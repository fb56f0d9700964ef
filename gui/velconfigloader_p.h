// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef VELCONFIGLOADER_P_H
#define VELCONFIGLOADER_P_H

#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class VelConfigLoaderPrivate
{
public:
    // The items hold references to the values, so a value must never move
    // once it is handed out; each lives in its own allocation, and the
    // shared pointer remembers how to destroy it whatever its type.
    template<typename T>
    T &newValue()
    {
        auto value = std::make_shared<T>();
        values.push_back(value);
        return *value;
    }

    std::vector<std::shared_ptr<void>> values;

    QString baseGroup;
    QStringList groups;
    // (group, key) of every created item to its name. Group and key stay
    // separate so that no two distinct pairs can share a map key.
    QHash<QPair<QString, QString>, QString> keysToNames;
};

#endif
