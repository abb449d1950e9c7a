import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import QtQuick.Layouts

// The Bluetooth connect page: the services, the state of the radios, the devices that offer the
// chosen service, and the commands. On a wide window the services stand beside the devices.
Page {
    id: root
    required property QtObject page
    readonly property bool wide: width >= 720

    padding: 0
    background: Rectangle { color: Universal.background }

    // A command of the page as a button of the command bar: its glyph over its label.
    component CommandButton: ToolButton {
        id: button
        required property QtObject command
        property bool primary: false

        enabled: command.MenuEnabled
        implicitHeight: Math.max(Theme.touchTarget, implicitContentHeight + topPadding + bottomPadding)
        implicitWidth: Math.max(Theme.touchTarget * 1.5, implicitContentWidth + leftPadding + rightPadding)
        padding: Theme.spacing / 2
        Accessible.name: command.MenuLabel
        ToolTip.text: command.MenuLabel
        ToolTip.visible: hovered && !root.wide
        ToolTip.delay: 600
        onClicked: command.Execute()

        contentItem: ColumnLayout {
            spacing: 2
            opacity: button.enabled ? 1 : 0.4
            Label {
                text: Theme.glyph(button.command.MenuIcon.symbol)
                font.family: Theme.iconFont
                font.pixelSize: Theme.iconSize
                color: button.primary ? Universal.accent : Universal.foreground
                horizontalAlignment: Text.AlignHCenter
                Layout.fillWidth: true
            }
            Label {
                text: button.command.MenuLabel
                font.pixelSize: 12
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
                Layout.fillWidth: true
            }
        }
    }

    // A picture of the package, with a glyph of the icon font in its place while it cannot be shown.
    component Picture: Item {
        id: picture
        property url source
        implicitWidth: 32
        implicitHeight: 32
        Image {
            id: image
            anchors.fill: parent
            source: picture.source
            sourceSize: Qt.size(picture.width, picture.height)
            fillMode: Image.PreserveAspectFit
            asynchronous: false
        }
        Label {
            anchors.centerIn: parent
            visible: image.status !== Image.Ready
            text: "\ue1a7" // bluetooth
            font.family: Theme.iconFont
            font.pixelSize: Theme.iconSize
            color: Universal.accent
        }
    }

    component Heading: Label {
        font.pixelSize: 15
        font.bold: true
        color: Universal.baseMediumHighColor
        Layout.topMargin: Theme.spacing
    }

    header: Label {
        text: Strings.get("BluetoothConnect_Title")
        font.pixelSize: root.wide ? 24 : 20
        elide: Text.ElideRight
        leftPadding: Theme.margin
        rightPadding: Theme.margin
        topPadding: Theme.margin
        bottomPadding: Theme.spacing
    }

    GridLayout {
        objectName: "GridRoot"
        anchors.fill: parent
        anchors.leftMargin: Theme.margin
        anchors.rightMargin: Theme.margin
        visible: root.page.GridRootVisible
        columns: root.wide ? 2 : 1
        columnSpacing: Theme.margin * 2
        rowSpacing: Theme.spacing

        ColumnLayout {
            spacing: Theme.spacing
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: !root.wide
            Layout.preferredWidth: root.wide ? 360 : -1
            Layout.fillHeight: root.wide

            Heading {
                text: Strings.get("BluetoothConnect_Services")
            }
            ListView {
                id: services
                objectName: "lst_services"
                model: root.page.Services
                currentIndex: root.page.ServiceIndex
                interactive: false
                implicitHeight: contentHeight
                Layout.fillWidth: true
                Accessible.role: Accessible.List
                Accessible.name: Strings.get("BluetoothConnect_Services")

                delegate: ItemDelegate {
                    id: service
                    required property int index
                    required property var modelData
                    objectName: "Service" + index
                    width: ListView.view.width
                    implicitHeight: Math.max(Theme.touchTarget, implicitContentHeight + topPadding + bottomPadding)
                    highlighted: index === root.page.ServiceIndex
                    Accessible.name: modelData.Text
                    onClicked: root.page.ListServices_SelectionChanged(index)

                    contentItem: RowLayout {
                        spacing: Theme.spacing * 1.5
                        Picture {
                            source: service.modelData.Icon
                        }
                        Label {
                            text: service.modelData.Text
                            elide: Text.ElideRight
                            Layout.fillWidth: true
                        }
                        Label {
                            visible: service.highlighted
                            text: "\ue5ca" // check
                            font.family: Theme.iconFont
                            font.pixelSize: Theme.iconSize
                            color: Universal.accent
                        }
                    }
                }
            }

            // Why devices may be missing: no radio, or none switched on.
            Pane {
                objectName: "RadioState"
                visible: !root.page.HasBluetoothRadio || !root.page.IsBluetoothON
                padding: Theme.spacing
                Layout.fillWidth: true
                background: Rectangle { color: Universal.chromeLowColor }
                RowLayout {
                    anchors.fill: parent
                    spacing: Theme.spacing
                    Label {
                        text: "\ue1a9" // bluetooth_disabled
                        font.family: Theme.iconFont
                        font.pixelSize: Theme.iconSize
                        Layout.alignment: Qt.AlignTop
                    }
                    Label {
                        text: !root.page.HasBluetoothRadio ? Strings.get("BluetoothConnect_NoRadio")
                                                           : Strings.get("BluetoothConnect_RadioOff")
                        wrapMode: Text.Wrap
                        Layout.fillWidth: true
                    }
                }
            }
            Item {
                visible: root.wide
                Layout.fillHeight: true
            }
        }

        ColumnLayout {
            spacing: Theme.spacing
            Layout.fillWidth: true
            Layout.fillHeight: true

            Heading {
                text: Strings.get("BluetoothConnect_Devices")
            }
            ListView {
                id: devices
                objectName: "lst_devices"
                model: root.page.Devices
                currentIndex: root.page.Devices.SelectedIndex
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                Layout.fillWidth: true
                Layout.fillHeight: true
                Accessible.role: Accessible.List
                Accessible.name: Strings.get("BluetoothConnect_Devices")
                ScrollBar.vertical: ScrollBar {}

                delegate: ItemDelegate {
                    id: device
                    required property int index
                    // The roles of the device list, named as the device's properties.
                    required property var model
                    objectName: "Device" + index
                    width: ListView.view.width
                    implicitHeight: Math.max(Theme.touchTarget, implicitContentHeight + topPadding + bottomPadding)
                    highlighted: model.Selected
                    Accessible.name: model.Name + ", " + model.ClassText
                    onClicked: root.page.ListDevices_ItemClick(index)

                    contentItem: RowLayout {
                        spacing: Theme.spacing * 1.5
                        Picture {
                            source: device.model.ClassImage
                        }
                        ColumnLayout {
                            spacing: 0
                            Layout.fillWidth: true
                            Label {
                                text: device.model.Name
                                elide: Text.ElideRight
                                Layout.fillWidth: true
                            }
                            Label {
                                text: device.model.IsConnected ? device.model.ClassText + " · " + Strings.get("BluetoothConnect_Connected")
                                                               : device.model.ClassText
                                font.pixelSize: 12
                                color: Universal.baseMediumColor
                                elide: Text.ElideRight
                                Layout.fillWidth: true
                            }
                        }
                        Label {
                            visible: device.model.Selected
                            text: "\ue5ca" // check
                            font.family: Theme.iconFont
                            font.pixelSize: Theme.iconSize
                            color: Universal.accent
                        }
                    }
                }

                Label {
                    objectName: "NoDevices"
                    anchors.fill: parent
                    anchors.margins: Theme.spacing
                    visible: devices.count === 0
                    text: root.page.ServiceIndex < 0 ? Strings.get("BluetoothConnect_NoService")
                                                     : Strings.get("BluetoothConnect_NoDevices")
                    wrapMode: Text.Wrap
                    color: Universal.baseMediumColor
                }
            }
        }
    }

    footer: ToolBar {
        objectName: "CommandBar"
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: root.wide ? Theme.margin : 0
            anchors.rightMargin: root.wide ? Theme.margin : 0
            spacing: 0
            Item {
                visible: root.wide
                Layout.fillWidth: true
            }
            CommandButton {
                objectName: "CmdSettings"
                command: root.page.CommandSettings
                Layout.fillWidth: !root.wide
            }
            CommandButton {
                objectName: "CmdRefresh"
                command: root.page.CommandRefresh
                Layout.fillWidth: !root.wide
            }
            CommandButton {
                objectName: "CmdAccept"
                command: root.page.CommandAccept
                primary: true
                Layout.fillWidth: !root.wide
            }
            CommandButton {
                objectName: "CmdCancel"
                command: root.page.CommandCancel
                Layout.fillWidth: !root.wide
            }
        }
    }
}
