import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import QtQuick.Layouts

// The Bluetooth connect page: the services, the state of the radios, the devices that offer the
// chosen service, and the commands. On a wide window (a phone held sideways included) the services
// stand beside the devices.
Page {
    id: root
    required property QtObject page
    readonly property bool wide: width >= 560

    padding: 0
    background: Rectangle { color: Universal.background }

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
            Accessible.ignored: true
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
        font.pixelSize: root.height >= 480 ? (root.wide ? 24 : 20) : 17
        elide: Text.ElideRight
        leftPadding: Theme.margin
        rightPadding: Theme.margin
        topPadding: root.height >= 480 ? Theme.margin : Theme.spacing
        bottomPadding: root.height >= 480 ? Theme.spacing : 0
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
            Layout.preferredWidth: root.wide ? Math.min(360, root.width * 0.45) : -1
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
                            Accessible.ignored: true
                            color: Universal.accent
                        }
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
                        Accessible.ignored: true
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
                            Accessible.ignored: true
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

    footer: PageCommandBar {
        objectName: "CommandBar"
        PageCommandButton {
            objectName: "CmdSettings"
            command: root.page.CommandSettings
        }
        PageCommandButton {
            objectName: "CmdRefresh"
            command: root.page.CommandRefresh
        }
        PageCommandButton {
            objectName: "CmdAccept"
            command: root.page.CommandAccept
            highlighted: true
        }
        PageCommandButton {
            objectName: "CmdCancel"
            command: root.page.CommandCancel
        }
    }
}
