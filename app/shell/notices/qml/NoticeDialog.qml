import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The notice dialog: a card with the notice's texts and one button. The
// button closes it with true; a tap outside closes it with false.
Item {
    id: dialog
    objectName: "noticeDialog"

    property string kicker
    property string title
    property string body
    property string highlight
    property var bullets: []
    property string buttonLabel
    property string footer
    property string icon: "bell"
    property color gradientStart: "#133B5C"
    property color gradientEnd: "#4EA4FF"
    property color accent: "#4EA4FF"

    signal finished(bool confirmed)

    anchors.fill: parent

    Rectangle {
        anchors.fill: parent
        color: "#99000000"
        MouseArea {
            objectName: "noticeDialogOutside"
            anchors.fill: parent
            onClicked: dialog.finished(false)
        }
    }

    Rectangle {
        id: card
        objectName: "noticeDialogCard"
        anchors.centerIn: parent
        width: Math.min(460, dialog.width - 48)
        height: column.implicitHeight + 40
        radius: 22
        gradient: Gradient {
            GradientStop { position: 0; color: dialog.gradientStart }
            GradientStop { position: 1; color: dialog.gradientEnd }
        }

        // Taps on the card stay on the card.
        MouseArea { anchors.fill: parent }

        Column {
            id: column
            x: 20
            y: 20
            width: card.width - 40
            spacing: 10

            Row {
                spacing: 10
                Rectangle {
                    width: 36
                    height: 36
                    radius: 18
                    color: "#33FFFFFF"
                    AppIcon {
                        anchors.centerIn: parent
                        name: dialog.icon === "trophy" ? "emoji_events" : "notifications"
                        size: 20
                        color: "white"
                    }
                }
                Text {
                    objectName: "noticeDialogKicker"
                    anchors.verticalCenter: parent.verticalCenter
                    text: dialog.kicker
                    color: "#DDEBFF"
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    font.capitalization: Font.AllUppercase
                }
            }
            Text {
                objectName: "noticeDialogTitle"
                width: column.width
                text: dialog.title
                color: "white"
                font.pixelSize: 22
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
            Text {
                objectName: "noticeDialogBody"
                width: column.width
                text: dialog.body
                color: "#F0F6FF"
                font.pixelSize: 15
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
            Text {
                visible: dialog.highlight.length > 0
                width: column.width
                text: dialog.highlight
                color: "white"
                font.pixelSize: 16
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
            Repeater {
                model: dialog.bullets
                delegate: Text {
                    required property string modelData
                    width: parent ? parent.width : 0
                    text: "•  " + modelData
                    color: "#E2EEFF"
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                }
            }
            Item { width: 1; height: 6 }
            Button {
                id: action
                objectName: "noticeDialogButton"
                width: column.width
                height: 46
                text: dialog.buttonLabel
                onClicked: dialog.finished(true)
                background: Rectangle {
                    radius: 14
                    color: action.down ? Qt.darker("white", 1.1) : "white"
                }
                contentItem: Text {
                    text: action.text
                    color: dialog.gradientStart
                    font.pixelSize: 16
                    font.weight: Font.Bold
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
            Text {
                visible: dialog.footer.length > 0
                width: column.width
                text: dialog.footer
                color: "#CFE0FA"
                font.pixelSize: 12
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
            }
        }
    }
}
