import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile.Public

// One recent comment in the desktop pager: title and date, then the text in
// at most three lines. Tapping opens the title.
Rectangle {
    id: card
    required property PublicProfileState screenState
    required property int index
    readonly property var comment: {
        const list = card.screenState.commentsList;
        return card.index >= 0 && card.index < list.length ? list[card.index] : null;
    }
    readonly property bool hasPost: card.comment !== null && card.comment.hasPost === true

    radius: 14
    color: Qt.rgba(AppColors.surfaceNeutral.r, AppColors.surfaceNeutral.g, AppColors.surfaceNeutral.b, 0.9)
    border.width: 1
    border.color: Qt.rgba(AppColors.outlineVariant.r, AppColors.outlineVariant.g, AppColors.outlineVariant.b, 0.5)
    Component.onCompleted: card.screenState.commentCardBuilt(card.index)

    Row {
        id: head
        x: 12
        y: 10
        width: card.width - 24
        spacing: 8
        Text {
            objectName: "commentPreviewTitle"
            width: head.width - date.implicitWidth - 8
            text: {
                // Read first, so the binding follows every rebuild.
                if (card.screenState.buildGeneration < 0) return "";
                return card.screenState.commentTitleText(card.index);
            }
            color: AppColors.surfaceForeground
            font.pixelSize: 14
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
        Text {
            id: date
            text: card.comment !== null ? card.comment.date : ""
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 12
        }
    }
    Text {
        objectName: "commentPreviewText"
        x: 12
        y: head.y + head.height + 6
        width: card.width - 24
        height: Math.max(0, card.height - y - 10)
        text: card.comment !== null && card.comment.text !== "" ? card.comment.text : qsTr("(пусто)")
        color: AppColors.surfaceForeground
        font.pixelSize: 13
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }
    HoverHandler { cursorShape: card.hasPost ? Qt.PointingHandCursor : Qt.ArrowCursor }
    TapHandler { onTapped: card.screenState.openComment(card.index) }
}
