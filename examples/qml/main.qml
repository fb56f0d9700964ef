// SPDX-FileCopyrightText: 2026 VelConfig developers
// SPDX-License-Identifier: LGPL-2.1-or-later

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import orvo.config

// The demo window: every control shows one setting of `settings` (a
// VelConfigPropertyMap), edits go into the map, "Save" writes them to the
// file. The window's size and position are kept by a WindowStateSaver.
ApplicationWindow {
    id: root
    width: 560
    height: 420
    visible: true
    title: "VelConfig QML demo"

    property bool dirty: false

    function change(key, value) {
        if (settings[key] !== value) {
            settings[key] = value
            dirty = true
        }
    }

    WindowStateSaver {
        configGroupName: "DemoWindow"
    }

    header: ToolBar {
        visible: settings.ShowToolbar
        RowLayout {
            anchors.fill: parent
            Label {
                text: "Hello, " + settings.UserName
                font.bold: true
                Layout.leftMargin: 10
            }
            Item { Layout.fillWidth: true }
            Label {
                text: root.dirty ? "unsaved changes" : "saved"
                color: root.dirty ? "darkorange" : "darkgreen"
                Layout.rightMargin: 10
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 14
        spacing: 8

        GridLayout {
            columns: 3
            columnSpacing: 12
            rowSpacing: 6
            Layout.fillWidth: true

            Label { text: "User name" }
            TextField {
                text: settings.UserName
                enabled: !settings.isImmutable("UserName")
                Layout.fillWidth: true
                onEditingFinished: root.change("UserName", text)
            }
            Label { text: "default: " + settings.UserNameDefault; color: "gray" }

            Label { text: "Font size" }
            SpinBox {
                from: 6
                to: 32
                value: settings.FontSize
                enabled: !settings.isImmutable("FontSize")
                onValueModified: root.change("FontSize", value)
            }
            Label { text: "default: " + settings.FontSizeDefault; color: "gray" }

            Label { text: "Show toolbar" }
            CheckBox {
                checked: settings.ShowToolbar
                enabled: !settings.isImmutable("ShowToolbar")
                onToggled: root.change("ShowToolbar", checked)
            }
            Label { text: "default: " + settings.ShowToolbarDefault; color: "gray" }

            Label { text: "Zoom" }
            Slider {
                from: 0.5
                to: 2.0
                stepSize: 0.25
                value: settings.Zoom
                enabled: !settings.isImmutable("Zoom")
                Layout.fillWidth: true
                onMoved: root.change("Zoom", value)
            }
            Label { text: settings.Zoom.toFixed(2) + " (default " + settings.ZoomDefault.toFixed(2) + ")"; color: "gray" }

            Label { text: "Accent" }
            ComboBox {
                model: ["teal", "orange", "purple", "crimson"]
                currentIndex: Math.max(0, model.indexOf(settings.Accent))
                enabled: !settings.isImmutable("Accent")
                onActivated: root.change("Accent", currentText)
            }
            Label { text: "default: " + settings.AccentDefault; color: "gray" }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: 6
            border.color: settings.Accent
            border.width: 2
            color: "white"
            clip: true
            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: settings.Accent
                opacity: 0.12
            }
            Text {
                anchors.centerIn: parent
                text: "Preview text"
                color: settings.Accent
                font.pointSize: settings.FontSize * settings.Zoom
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Label {
                text: "File: " + configFile
                color: "gray"
                elide: Text.ElideMiddle
                Layout.fillWidth: true
            }
            Button {
                text: "Defaults"
                onClicked: {
                    for (const key of ["UserName", "FontSize", "ShowToolbar", "Zoom", "Accent"])
                        root.change(key, settings[key + "Default"])
                }
            }
            Button {
                text: "Save"
                highlighted: root.dirty
                onClicked: {
                    settings.writeConfig()
                    root.dirty = false
                }
            }
        }
    }
}
