import QtQuick
import Quorvinel.Core.Ui

// "Создать турнир": a small square with a plus when compact, else a wider
// button with the plus in a tinted circle and the label.
Rectangle {
    id: button
    property bool compact: false
    property var palette: ({})
    signal create()

    objectName: "tournament-create-action"
    implicitWidth: button.compact ? 44 : Math.min(220, row.implicitWidth + 28)
    implicitHeight: 44
    radius: button.compact ? 14 : 16
    color: button.palette.surface ?? Qt.rgba(1, 1, 1, 0.08)
    border.width: 1
    border.color: button.palette.border ?? Qt.rgba(1, 1, 1, 0.2)
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Создать турнир")
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: button.create()
    }
    AppIcon {
        anchors.centerIn: parent
        visible: button.compact
        name: "add"
        size: 22
        color: button.palette.text ?? "white"
    }
    Row {
        id: row
        visible: !button.compact
        anchors.centerIn: parent
        spacing: 8
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 26
            height: 26
            radius: 13
            color: Qt.alpha(button.palette.accent ?? "#5B8CFF", 0.22)
            AppIcon {
                anchors.centerIn: parent
                name: "add"
                size: 18
                color: button.palette.accent ?? "#5B8CFF"
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, 160)
            textFormat: Text.PlainText
            text: qsTr("Создать турнир")
            color: button.palette.text ?? "white"
            font.pixelSize: 14
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            maximumLineCount: 2
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 10
        }
    }
}
