import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// One comment of the best or worst list: the author's avatar, "name: text"
// ("Без текста" when there is none), then the date, likes, dislikes and the
// rating pill.
Item {
    id: row
    property var comment: ({})
    property color textColor: "white"
    readonly property real rating: row.comment.rating || 0
    readonly property color ratingColor: row.rating < 0 ? "#FF7676" : "#7BE6D6"
    implicitHeight: Math.max(avatar.height, body.implicitHeight)

    LetterAvatar {
        id: avatar
        size: 34
        cornerRadius: 12
        name: row.comment.author || ""
        pictureUrl: row.comment.avatarUrl || ""
    }
    Column {
        id: body
        x: avatar.width + 10
        width: row.width - x
        spacing: 4
        Text {
            width: body.width
            textFormat: Text.StyledText
            text: AnimeStatsRules.commentRun(row.comment.author || "", row.comment.text || "", qsTr("Без текста"))
            color: row.textColor
            font.pixelSize: 13
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            maximumLineCount: 5
            elide: Text.ElideRight
        }
        Item {
            width: body.width
            height: 20
            Row {
                spacing: 6
                anchors.verticalCenter: parent.verticalCenter
                // 10 from the date to the likes: its padding and the row's spacing.
                Text {
                    objectName: "anime-stats-comment-date"
                    visible: (row.comment.dateText || "") !== ""
                    rightPadding: 4
                    text: row.comment.dateText || ""
                    color: Qt.alpha(row.textColor, 0.55)
                    font.pixelSize: 12
                }
                AppIcon {
                    objectName: "anime-stats-comment-likes-icon"
                    name: "thumb_up"
                    size: 13
                    color: Qt.alpha(row.textColor, 0.55)
                }
                Text {
                    text: String(row.comment.likes || 0)
                    color: Qt.alpha(row.textColor, 0.55)
                    font.pixelSize: 12
                }
                AppIcon {
                    name: "thumb_down"
                    size: 13
                    color: Qt.alpha(row.textColor, 0.55)
                }
                Text {
                    text: String(row.comment.dislikes || 0)
                    color: Qt.alpha(row.textColor, 0.55)
                    font.pixelSize: 12
                }
                AppIcon {
                    name: "reply"
                    size: 13
                    color: Qt.alpha(row.textColor, 0.55)
                }
            }
            Rectangle {
                objectName: "anime-stats-comment-rating"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: ratingText.implicitWidth + 16
                height: 20
                radius: 10
                color: Qt.alpha(row.ratingColor, 0.12)
                border.width: 1
                border.color: Qt.alpha(row.ratingColor, 0.23)
                Text {
                    id: ratingText
                    anchors.centerIn: parent
                    text: (row.rating > 0 ? "+" : "") + row.rating
                    color: row.ratingColor
                    font.pixelSize: 12
                    font.weight: Font.Bold
                }
            }
        }
    }
}
