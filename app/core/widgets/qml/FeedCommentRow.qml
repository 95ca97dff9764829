import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Core.Widgets

// One row of the latest comments on the user's feed posts: the commenter's
// picture, name, post title, day and a two-line plain-text preview. Server
// texts are shown as plain text.
Item {
    id: row
    // A RecentPostComment.
    required property var comment
    signal tapped()

    readonly property string authorName: AppWidgets.feedCommentAuthorName(row.comment.author.name)
    readonly property string avatar: AppWidgets.avatarUrlOf(row.comment.author.avatarUrl)
    readonly property string dayLabel: AppWidgets.relativeDayLabel(row.comment.createdAt)

    implicitHeight: Math.max(picture.height, texts.implicitHeight)

    Rectangle {
        objectName: "feedCommentRowInk"
        anchors.fill: parent
        radius: 14
        color: mouse.pressed ? Qt.alpha(AppColors.primary, 0.1)
                             : (mouse.containsMouse ? Qt.alpha(AppColors.primary, 0.05) : "transparent")
    }

    Rectangle {
        id: picture
        objectName: "feedCommentRowPicture"
        anchors.verticalCenter: parent.verticalCenter
        width: 34
        height: 34
        radius: 12
        clip: true
        color: Qt.alpha(AppColors.primary, 0.12)
        Text {
            objectName: "feedCommentRowLetter"
            anchors.centerIn: parent
            visible: row.avatar === ""
            textFormat: Text.PlainText
            text: AppWidgets.avatarLetter(row.authorName)
            color: AppColors.primaryText
            font.weight: Font.Black
        }
        // Its own clip cuts square: the photo is cut to the rounded corners.
        RoundedClip {
            anchors.fill: parent
            radius: picture.radius
            visible: row.avatar !== ""
            AppImage {
                id: photo
                objectName: "feedCommentRowPhoto"
                anchors.fill: parent
                source: row.avatar
                fillMode: Image.PreserveAspectCrop
                filterQuality: 0
                animate: true
                error: personIcon
            }
        }
        Component {
            id: personIcon
            Item {
                AppIcon {
                    anchors.centerIn: parent
                    name: "person"
                    size: 18
                    color: AppColors.primaryText
                }
            }
        }
    }

    Column {
        id: texts
        anchors.left: picture.right
        anchors.leftMargin: 9
        anchors.right: chevron.left
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        Text {
            objectName: "feedCommentRowName"
            width: parent.width
            textFormat: Text.PlainText
            text: row.authorName
            font.weight: Font.Black
            lineHeight: 1.05
            maximumLineCount: 1
            elide: Text.ElideRight
            color: AppColors.surfaceForeground
        }
        Item { width: 1; height: 2 }
        Row {
            width: parent.width
            spacing: 5
            Text {
                objectName: "feedCommentRowPost"
                width: parent.width - (dayText.visible ? dayText.implicitWidth + 5 : 0)
                textFormat: Text.PlainText
                text: AppWidgets.feedCommentPostTitle(row.comment.postTitle)
                font.weight: Font.ExtraBold
                color: AppColors.primaryText
                lineHeight: 1.05
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Text {
                id: dayText
                objectName: "feedCommentRowDay"
                visible: row.dayLabel !== ""
                textFormat: Text.PlainText
                text: row.dayLabel
                opacity: 0.78
                maximumLineCount: 1
                color: AppColors.surfaceForeground
            }
        }
        Item { width: 1; height: 3 }
        Text {
            objectName: "feedCommentRowPreview"
            width: parent.width
            textFormat: Text.PlainText
            text: AppWidgets.feedCommentPreview(row.comment.text)
            lineHeight: 1.18
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: AppColors.surfaceForegroundVariant
        }
    }

    AppIcon {
        id: chevron
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron_right"
        size: 18
        opacity: 0.65
        color: AppColors.surfaceForeground
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.tapped()
    }
}
