import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Universal
import QtQuick.Layouts

// The tutorial's pages in a pivot that swipes, its position below them, and previous, start and next.
Page {
    id: root
    objectName: "RootPage"
    required property QtObject page

    // One page of the tutorial: a picture, a title and a text from key, and what else it shows.
    component TutorialPage: Item {
        id: tutorialPage
        required property string key
        required property string glyph
        default property alias extra: extraHolder.data

        // Centred when it fits, scrolled when the window is too low for it.
        Flickable {
            anchors.fill: parent
            contentWidth: width
            contentHeight: Math.max(height, column.implicitHeight + 2 * Theme.margin)
            boundsBehavior: Flickable.StopAtBounds
            flickableDirection: Flickable.VerticalFlick
            clip: true

            ColumnLayout {
                id: column
                anchors.centerIn: parent
                width: Math.min(parent.width - 2 * Theme.margin, 480)
                spacing: Theme.margin

                Label {
                    text: tutorialPage.glyph
                    font.family: Theme.iconFont
                    font.pixelSize: Math.max(48, Math.min(96, tutorialPage.height / 6))
                    color: Universal.accent
                    Accessible.ignored: true
                    Layout.alignment: Qt.AlignHCenter
                }
                Label {
                    text: Strings.get(tutorialPage.key + "/Title")
                    font.pixelSize: 24
                    font.weight: Font.Light
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    Layout.fillWidth: true
                }
                Label {
                    text: Strings.get(tutorialPage.key + "/Text")
                    font.pixelSize: 15
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    lineHeight: 1.2
                    Layout.fillWidth: true
                }
                Item {
                    id: extraHolder
                    implicitWidth: childrenRect.width
                    implicitHeight: childrenRect.height
                    Layout.alignment: Qt.AlignHCenter
                }
            }
        }
    }

    // A flat button with a glyph beside its label.
    component StepButton: Button {
        id: step
        property string glyph
        property bool glyphAfter: false
        flat: true
        implicitHeight: Theme.touchTarget
        focusPolicy: Qt.TabFocus
        Accessible.name: text
        contentItem: RowLayout {
            spacing: 4
            layoutDirection: step.glyphAfter ? Qt.RightToLeft : Qt.LeftToRight
            Label {
                text: step.glyph
                font.family: Theme.iconFont
                font.pixelSize: Theme.iconSize
                Accessible.ignored: true
            }
            Label {
                text: step.text
                font.pixelSize: 15
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SwipeView {
            id: pivot
            objectName: "RootPivot"
            clip: true
            Layout.fillWidth: true
            Layout.fillHeight: true

            TutorialPage {
                key: "Tutorial_Panes"
                glyph: "\ue8ec" // view_column
            }
            TutorialPage {
                key: "Tutorial_Ambients"
                glyph: "\ue53b" // layers
            }
            TutorialPage {
                key: "Tutorial_Folders"
                glyph: "\ue2c8" // folder_open
                PageCommandButton {
                    objectName: "BtnCreate"
                    command: root.page.CommandCreate
                    flat: false
                    width: 160
                }
            }
            TutorialPage {
                key: "Tutorial_Select"
                glyph: "\ue913" // touch_app
                // How the selection button looks in the command bar; it is shown, not pressed, so it
                // has no frame of its own.
                RowLayout {
                    spacing: Theme.spacing
                    Accessible.role: Accessible.StaticText
                    Accessible.name: root.page.CommandSelect.MenuLabel
                    Label {
                        text: Theme.glyph(root.page.CommandSelect.MenuIcon.symbol)
                        font.family: Theme.iconFont
                        font.pixelSize: Theme.iconSize
                        Accessible.ignored: true
                    }
                    Label {
                        text: root.page.CommandSelect.MenuLabel
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                    }
                }
            }
        }

        PageIndicator {
            objectName: "PagePosition"
            count: pivot.count
            currentIndex: pivot.currentIndex
            Accessible.name: Strings.format("Tutorial_Position", [pivot.currentIndex + 1, pivot.count])
            Layout.alignment: Qt.AlignHCenter
        }

        Pane {
            padding: Theme.spacing
            Universal.background: Universal.chromeMediumLowColor
            Layout.fillWidth: true
            RowLayout {
                anchors.fill: parent
                spacing: Theme.spacing
                StepButton {
                    objectName: "BtnPrev"
                    text: Strings.get("Tutorial_BtnPrev/Label")
                    glyph: "\ue5cb" // chevron_left
                    onClicked: root.page.PrevButton_Click()
                }
                Item { Layout.fillWidth: true }
                Button {
                    objectName: "BtnStart"
                    text: Strings.get("Tutorial_BtnStart/Label")
                    highlighted: true
                    Universal.foreground: "#FFFFFF"
                    font.pixelSize: 15
                    implicitHeight: Theme.touchTarget
                    implicitWidth: Math.max(112, implicitContentWidth + 2 * Theme.margin)
                    focusPolicy: Qt.TabFocus
                    Accessible.name: text
                    onClicked: root.page.StartButton_Click()
                }
                Item { Layout.fillWidth: true }
                StepButton {
                    objectName: "BtnNext"
                    text: Strings.get("Tutorial_BtnNext/Label")
                    glyph: "\ue5cc" // chevron_right
                    glyphAfter: true
                    onClicked: root.page.NextButton_Click()
                }
            }
        }
    }
}
