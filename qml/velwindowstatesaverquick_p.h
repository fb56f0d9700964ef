// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

// This file is not part of the public interface of VelConfig. It exists
// for the implementation (and the project's own tests and tools) and may
// change from one version to the next without notice.

#ifndef VELWINDOWSTATESAVERQUICK_P_H
#define VELWINDOWSTATESAVERQUICK_P_H

#include "velconfigqml_export_p.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The QML element WindowStateSaver: declared inside a window's scene, it
// attaches a VelWindowStateSaver to that window when the component is
// complete, storing the geometry in the group configGroupName of the
// application's state configuration.
class VELCONFIGQML_TESTS_EXPORT VelWindowStateSaverQuick : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    QML_NAMED_ELEMENT(WindowStateSaver)
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(
        QString configGroupName READ configGroupName WRITE setConfigGroupName NOTIFY configGroupNameChanged REQUIRED)

public:
    explicit VelWindowStateSaverQuick(QObject *parent = nullptr);

    QString configGroupName() const;
    // Changing the name after the component is complete does not move the
    // saver already attached to the window.
    void setConfigGroupName(const QString &name);

    void classBegin() override;
    void componentComplete() override;

Q_SIGNALS:
    void configGroupNameChanged();

private:
    QString m_configGroupName;
};

#endif
