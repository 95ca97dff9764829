import QtQuick

// The card of an app toast: icon, message, optional action and a close
// button, floating above the bottom of the window's content.
Rectangle {
    id: card
    objectName: "appToastCard"

    property string message
    property url iconSource
    readonly property bool hasIcon: String(iconSource).length > 0
    property string actionLabel
    property string closeLabel
    property bool hardEdgeClip: false
    property bool dark: false

    signal closeRequested()
    signal actionTriggered()

    readonly property color textColor: dark ? "#f2f3f5" : "#17191d"
    readonly property color accentColor: dark ? "#8ab4ff" : "#2f5fd0"

    width: parent ? Math.max(0, Math.min(parent.width - 32, 560)) : 0
    height: Math.max(48, row.implicitHeight + 20)
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.bottomMargin: 24
    radius: 14
    clip: hardEdgeClip
    color: dark ? "#262a31" : "#ffffff"
    border.width: 1
    border.color: dark ? "#3a3f48" : "#d9dce1"

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 14
        anchors.rightMargin: 6
        spacing: 10

        Item {
            width: 22
            height: 22
            anchors.verticalCenter: parent.verticalCenter

            Image {
                anchors.fill: parent
                source: card.iconSource
                visible: card.hasIcon
                sourceSize.width: 22
                sourceSize.height: 22
            }
            Rectangle {
                anchors.fill: parent
                radius: 11
                visible: !card.hasIcon
                color: card.accentColor
                Text {
                    anchors.centerIn: parent
                    text: "i"
                    color: card.dark ? "#17191d" : "#ffffff"
                    font.bold: true
                    font.pixelSize: 14
                }
            }
        }

        Text {
            objectName: "appToastMessage"
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 22 - closeButton.width - (actionButton.visible ? actionButton.width + row.spacing : 0)
                   - row.spacing * 2
            text: card.message
            color: card.textColor
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
            font.pixelSize: 14
        }

        Text {
            id: actionButton
            objectName: "appToastAction"
            anchors.verticalCenter: parent.verticalCenter
            visible: card.actionLabel !== ""
            text: card.actionLabel
            color: card.accentColor
            font.bold: true
            font.pixelSize: 14
            padding: 8
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: card.actionTriggered()
            }
        }

        Text {
            id: closeButton
            objectName: "appToastClose"
            anchors.verticalCenter: parent.verticalCenter
            text: "\u2715"
            color: card.textColor
            font.pixelSize: 14
            padding: 10
            Accessible.role: Accessible.Button
            Accessible.name: card.closeLabel
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: card.closeRequested()
            }
        }
    }
}
