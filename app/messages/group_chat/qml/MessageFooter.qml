import QtQuick
import Quorvinel.Core.Ui

// The end of a bubble: the reply button and the time, with "изменено" for
// an edited message.
Row {
    id: footer
    objectName: "MessageFooter"

    property string meta
    property bool canReply: true
    property color mutedColor: AppColors.surfaceForegroundVariant

    signal replyTapped()

    spacing: 4

    Rectangle {
        objectName: "MessageFooterReply"
        visible: footer.canReply
        anchors.verticalCenter: parent.verticalCenter
        width: 15 + 8
        height: 15 + 4
        radius: height / 2
        color: replyArea.containsMouse ? Qt.alpha(footer.mutedColor, 0.12) : "transparent"
        AppIcon {
            anchors.centerIn: parent
            name: "reply"
            size: 15
            color: footer.mutedColor
        }
        MouseArea {
            id: replyArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: footer.replyTapped()
        }
    }

    Text {
        objectName: "MessageFooterMeta"
        anchors.verticalCenter: parent.verticalCenter
        text: footer.meta
        textFormat: Text.PlainText
        font.pixelSize: 11
        color: footer.mutedColor
    }
}
