import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets

// The post's author: the avatar, the name over the group badge and the date.
Row {
    id: header
    objectName: "user-post-detail-header"
    property var card: ({})
    property color groupColor: AppColors.primary
    spacing: 10

    UserAvatarView {
        objectName: "user-post-page-author-avatar"
        name: header.card.authorName || ""
        photoUrl: header.card.avatarUrl || ""
        decorationAvatarPath: header.card.avatarDecorPath || ""
        framePath: header.card.framePath || ""
        radius: 22
        fallbackColor: Qt.alpha(header.groupColor, 0.14)
        letterColor: header.groupColor
    }
    Column {
        spacing: 4
        width: Math.max(0, header.width - 54)
        anchors.verticalCenter: parent.verticalCenter
        Text {
            width: parent.width
            text: header.card.authorName || ""
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 15
            font.bold: true
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Flow {
            width: parent.width
            spacing: 8
            UserGroupBadge {
                groupTitle: header.card.groupLabel || ""
                badgeColor: header.groupColor
                fontSize: 11.2
            }
            Text {
                text: header.card.dateLabel || ""
                textFormat: Text.PlainText
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 12
            }
        }
    }
}
