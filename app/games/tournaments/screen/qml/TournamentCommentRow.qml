import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Games.Tournaments

// One comment: avatar, name in the group colour with the points pill, the
// date and the group badge, the round pill when asked, the answered author,
// the text, the signature and the reply button. Every text from the server
// is plain text.
Rectangle {
    id: row
    // A row map of the screen state (see tournament_comment_views.h).
    property var comment: ({})
    property bool showRound: false
    // Offers the reply button; replied() runs the action.
    property bool canReply: false
    property var palette: TournamentViews.palette(AppColors.dark)
    signal replied()

    readonly property string commentId: row.comment.id !== undefined ? String(row.comment.id) : ""
    readonly property color nameColor: row.comment.nameColor !== undefined ? row.comment.nameColor : AppColors.primary
    function textOf(key) {
        return row.comment[key] !== undefined && row.comment[key] !== null ? String(row.comment[key]) : "";
    }

    objectName: "tournament-comment-row-" + row.commentId
    implicitHeight: column.implicitHeight + 20
    radius: 14
    color: row.palette.chipBackground
    border.color: row.palette.chipBorder
    border.width: 1

    Column {
        id: column
        x: 12
        y: 10
        width: row.width - 24
        spacing: 0

        RowLayout {
            width: parent.width
            spacing: 9
            UserAvatarView {
                objectName: "tournament-comment-avatar-" + row.commentId
                Layout.alignment: Qt.AlignVCenter
                name: row.textOf("name")
                photoUrl: row.textOf("avatarUrl")
                decorationAvatarPath: row.textOf("avatarPath")
                framePath: row.textOf("framePath")
                radius: 17
                frameExtra: 8
                cacheSize: 64
                backgroundColor: row.comment.isAdmin === true ? AppColors.primaryContainer : AppColors.surfaceNeutral
                fallbackColor: row.comment.isAdmin === true ? AppColors.primaryContainer : AppColors.surfaceNeutral
                letterColor: row.comment.isAdmin === true ? AppColors.primaryText : AppColors.surfaceForegroundVariant
            }
            Column {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                spacing: 2
                RowLayout {
                    width: parent.width
                    spacing: 6
                    Text {
                        objectName: "tournament-comment-name-" + row.commentId
                        Layout.fillWidth: xp.visible ? false : true
                        Layout.maximumWidth: parent.width - (xp.visible ? xp.implicitWidth + 6 : 0)
                        text: row.textOf("name")
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 14
                        font.weight: Font.Black
                        color: row.nameColor
                    }
                    TournamentInfoPill {
                        id: xp
                        objectName: "tournament-comment-xp-" + row.commentId
                        visible: row.textOf("xp") !== ""
                        text: row.textOf("xp")
                        palette: row.palette
                    }
                    Item {
                        Layout.fillWidth: xp.visible
                    }
                }
                Row {
                    spacing: 6
                    Text {
                        objectName: "tournament-comment-date-" + row.commentId
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.textOf("date")
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        font.pixelSize: 11
                        color: row.palette.mutedText
                    }
                    UserGroupBadge {
                        anchors.verticalCenter: parent.verticalCenter
                        groupTitle: row.textOf("groupLabel")
                        badgeColor: row.nameColor
                        fontSize: 11
                        // 7 across, 3 above and below.
                        horizontalPadding: 7
                        padding: 3
                    }
                }
                Item {
                    width: 1
                    height: 5
                    visible: row.showRound
                }
                TournamentInfoPill {
                    objectName: "tournament-comment-round-" + row.commentId
                    visible: row.showRound
                    text: row.textOf("roundLabel")
                    palette: row.palette
                }
            }
        }
        Item {
            width: 1
            height: 8
        }
        Text {
            objectName: "tournament-comment-reply-to-" + row.commentId
            width: parent.width
            visible: row.textOf("replyTo") !== ""
            text: row.textOf("replyTo")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 13
            font.weight: Font.Bold
            color: AppColors.primaryText
        }
        Item {
            width: 1
            height: 5
            visible: row.textOf("replyTo") !== ""
        }
        Text {
            objectName: "tournament-comment-text-" + row.commentId
            width: parent.width
            text: row.textOf("text")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: row.palette.text
        }
        Item {
            width: 1
            height: 6
            visible: signature.visible
        }
        Rectangle {
            id: signature
            objectName: "tournament-comment-signature-" + row.commentId
            width: parent.width
            visible: row.textOf("signature") !== ""
            height: visible ? signatureText.implicitHeight + 12 : 0
            radius: 10
            color: Qt.alpha(row.palette.mutedText, 0.08)
            Text {
                id: signatureText
                x: 8
                y: 6
                width: parent.width - 16
                text: row.textOf("signature")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                font.pixelSize: 11
                font.italic: true
                color: row.palette.mutedText
            }
        }
        Button {
            id: reply
            objectName: "tournament-comment-reply-" + row.commentId
            visible: row.canReply
            flat: true
            leftPadding: 4
            rightPadding: 8
            topPadding: 2
            bottomPadding: 2
            text: qsTr("Ответить")
            contentItem: RowLayout {
                spacing: 4
                AppIcon {
                    name: "reply"
                    size: 16
                    color: AppColors.primaryText
                }
                Text {
                    text: reply.text
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: AppColors.primaryText
                }
            }
            Keys.onReturnPressed: reply.clicked()
            Keys.onEnterPressed: reply.clicked()
            onClicked: row.replied()
        }
    }
}
