import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import QtQuick.Layouts

// The kind of the new ambient's second pane and its name, with Accept and Cancel in a bar below.
Page {
    id: root
    required property QtObject page

    header: Label {
        objectName: "TxtTitle"
        font.pixelSize: 24
        font.weight: Font.Light
        padding: Theme.margin
        bottomPadding: Theme.spacing
        elide: Text.ElideRight
    }

    Flickable {
        id: form
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * Theme.margin
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ColumnLayout {
            id: column
            x: Theme.margin
            y: Theme.spacing
            width: Math.min(form.width - 2 * Theme.margin, 480)
            spacing: Theme.spacing

            Label {
                text: Strings.get("NewAmbient_Intro")
                wrapMode: Text.Wrap
                opacity: 0.8
                Layout.fillWidth: true
                Layout.bottomMargin: Theme.spacing
            }
            Label {
                text: Strings.get("NewAmbient_Kind")
                font.pixelSize: 15
                Layout.fillWidth: true
            }
            ComboBox {
                id: kind
                objectName: "CmbAmbientType"
                implicitHeight: Theme.touchTarget
                Accessible.name: Strings.get("NewAmbient_Kind")
                Layout.fillWidth: true
                Layout.bottomMargin: Theme.spacing
            }
            Label {
                text: Strings.get("NewAmbient_Name")
                font.pixelSize: 15
                Layout.fillWidth: true
            }
            TextField {
                objectName: "TxtAmbientName"
                placeholderText: Strings.get("NewAmbient_Name/Hint")
                selectByMouse: true
                focus: !Theme.mobile
                implicitHeight: Theme.touchTarget
                Accessible.name: Strings.get("NewAmbient_Name")
                Layout.fillWidth: true
                onAccepted: root.page.CommandAccept.Execute(null)
            }
        }
    }

    footer: PageCommandBar {
        PageCommandButton {
            objectName: "BtnAccept"
            command: root.page.CommandAccept
            highlighted: true
        }
        PageCommandButton {
            objectName: "BtnCancel"
            command: root.page.CommandCancel
        }
    }
}
