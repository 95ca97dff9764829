import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Social.Comments

// One comment: author, badge, date, the text (hidden while it is an
// unrevealed spoiler), the vote counts and the reply branch's button.
Column {
    id: tile
    objectName: "anime-comment-" + tile.comment.id
    property var comment: ({})
    property AnimeCommentsSheetState sheetState: null
    property bool threadRoot: true
    readonly property bool hidden: tile.comment.isSpoiler && !tile.comment.revealed
    spacing: 6

    Row {
        width: tile.width
        spacing: 8
        Rectangle {
            width: 36
            height: 36
            radius: 18
            color: Qt.alpha(tile.comment.groupColor, 0.25)
            clip: true
            Text {
                anchors.centerIn: parent
                text: tile.comment.authorName.length > 0 ? tile.comment.authorName.charAt(0).toUpperCase() : ""
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.pixelSize: 16
                font.weight: Font.Bold
            }
            Image {
                anchors.fill: parent
                source: tile.comment.avatarUrl
                visible: status === Image.Ready
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
            }
        }
        Column {
            width: tile.width - 44
            spacing: 2
            Row {
                spacing: 6
                Text {
                    text: tile.comment.authorName
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForeground
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
                UserGroupBadge {
                    groupTitle: tile.comment.groupTitle
                    badgeColor: tile.comment.groupColor
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            Text {
                text: tile.comment.answersTo.length > 0
                      ? tile.comment.dateText + " · " + AppTexts.fill(qsTr("в ответ {name}"), {"name": tile.comment.answersTo})
                      : tile.comment.dateText
                textFormat: Text.PlainText
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 12
            }
        }
    }

    Rectangle {
        objectName: "anime-comment-spoiler"
        visible: tile.hidden
        width: tile.width
        height: spoilerLabel.implicitHeight + 16
        radius: 8
        color: Qt.alpha(AppColors.surfaceForegroundVariant, 0.15)
        Text {
            id: spoilerLabel
            anchors.centerIn: parent
            text: qsTr("Спойлер: нажмите, чтобы показать")
            textFormat: Text.PlainText
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 13
        }
        TapHandler {
            onTapped: if (tile.sheetState) tile.sheetState.revealSpoiler(tile.comment.id)
        }
    }
    Text {
        objectName: "anime-comment-text"
        visible: !tile.hidden
        width: tile.width
        text: tile.comment.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppColors.surfaceForeground
        font.pixelSize: 14
    }
    Text {
        visible: tile.comment.signature.length > 0
        width: tile.width
        text: tile.comment.signature
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppColors.surfaceForegroundVariant
        font.pixelSize: 12
        font.italic: true
    }
    Row {
        spacing: 12
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "▲ " + tile.comment.likes + "   ▼ " + tile.comment.dislikes
            textFormat: Text.PlainText
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 12
        }
        Button {
            objectName: "anime-comment-replies"
            visible: tile.comment.totalReplies > 0
            flat: true
            text: tile.comment.expanded ? qsTr("Скрыть ответы")
                                        : AppTexts.fill(qsTr("Показать ответы ({count})"), {"count": tile.comment.totalReplies})
            onClicked: {
                if (!tile.sheetState) return
                if (tile.comment.expanded) tile.sheetState.collapseThread(tile.comment.id)
                else tile.sheetState.openReplies(tile.comment.id)
            }
        }
        Button {
            objectName: "anime-comment-more-replies"
            visible: tile.comment.moreReplies && !tile.comment.loadingReplies
            flat: true
            text: qsTr("Ещё ответы")
            onClicked: if (tile.sheetState) tile.sheetState.loadMoreReplies(tile.comment.id)
        }
    }
}
