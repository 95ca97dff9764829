import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Messages.GroupManage

// The chat's circle (its picture, else its first letter), the title and
// the counts line, centred or in a row.
Item {
    id: header
    required property GroupChatManageScreenState manage
    property real avatarRadius: 34
    property bool inRow: false
    implicitHeight: header.inRow ? Math.max(circle.height, rowTexts.implicitHeight) : column.implicitHeight

    component ChatCircle: Rectangle {
        id: circleRoot
        property real circleRadius: 34
        property string letter
        property string source
        width: circleRoot.circleRadius * 2
        height: width
        radius: width / 2
        color: Qt.alpha(AppColors.primary, 0.14)
        clip: true
        Text {
            anchors.centerIn: parent
            visible: picture.status !== Image.Ready
            text: circleRoot.letter
            textFormat: Text.PlainText
            color: AppColors.primary
            font.pixelSize: circleRoot.circleRadius * 0.8
            font.weight: Font.Bold
        }
        // The picture is cut to the circle; the rectangle's clip alone
        // leaves its corners.
        RoundedClip {
            objectName: "groupChatManagePictureClip"
            anchors.fill: parent
            radius: width / 2
            visible: picture.status === Image.Ready
            Image {
                id: picture
                anchors.fill: parent
                source: circleRoot.source
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
            }
        }
    }

    Column {
        id: column
        visible: !header.inRow
        width: parent.width
        spacing: 8
        ChatCircle {
            anchors.horizontalCenter: parent.horizontalCenter
            circleRadius: header.avatarRadius
            letter: header.manage.chatLetter
            source: header.manage.chatAvatarUrl
        }
        Text {
            objectName: "groupChatManageChatTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: header.manage.chatTitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppColors.surfaceForeground
            font.pixelSize: 20
            font.weight: Font.Bold
        }
        Text {
            objectName: "groupChatManageCounts"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: header.manage.countsLine
            textFormat: Text.PlainText
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 14
        }
    }
    Item {
        visible: header.inRow
        anchors.fill: parent
        ChatCircle {
            id: circle
            anchors.verticalCenter: parent.verticalCenter
            circleRadius: header.avatarRadius
            letter: header.manage.chatLetter
            source: header.manage.chatAvatarUrl
        }
        Column {
            id: rowTexts
            anchors.left: circle.right
            anchors.leftMargin: 14
            anchors.right: groupIcon.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Text {
                width: parent.width
                text: header.manage.chatTitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: AppColors.surfaceForeground
                font.pixelSize: 20
                font.weight: Font.Bold
            }
            Text {
                width: parent.width
                text: header.manage.countsLine
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 14
            }
        }
        AppIcon {
            id: groupIcon
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            name: "groups"
            size: 28
            color: AppColors.primary
        }
    }
}
