pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Profile.Public

// The user's recent comments as cards, newest first, with the next page's
// button while more may exist.
Column {
    id: list
    objectName: "publicProfileCommentsList"
    required property PublicProfileState screenState
    property bool showHeading: true
    property bool showMore: true
    readonly property var comments: list.screenState.commentsList
    spacing: 10

    Text {
        visible: list.showHeading
        text: qsTr("Последние комментарии")
        color: AppColors.surfaceForeground
        font.pixelSize: 17
        font.weight: Font.DemiBold
    }
    Column {
        objectName: "commentsLoadError"
        visible: list.screenState.commentsFailed && list.comments.length === 0 && !list.screenState.commentsLoading
        width: list.width
        spacing: 6
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Не удалось загрузить комментарии")
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 14
        }
        Button {
            objectName: "commentsRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            flat: true
            text: qsTr("Повторить")
            onClicked: list.screenState.retryComments()
        }
    }
    Text {
        objectName: "noComments"
        visible: list.comments.length === 0 && !list.screenState.commentsLoading && !list.screenState.commentsFailed
        width: list.width
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("Комментариев пока нет")
        color: AppColors.surfaceForegroundVariant
        font.pixelSize: 14
    }
    Repeater {
        model: list.comments
        delegate: PublicProfileSectionCard {
            id: card
            required property var modelData
            required property int index
            readonly property bool collapsed: card.modelData.long && !card.modelData.expanded
            objectName: "commentCard-" + card.index
            width: list.width
            Component.onCompleted: list.screenState.commentCardBuilt(card.index)
            backdrop: {
                // Read first, so the binding follows every rebuild.
                if (list.screenState.buildGeneration < 0) return false;
                return list.screenState.cardsUnderBackdrop();
            }
            Column {
                width: parent.width
                spacing: 4
                Row {
                    width: parent.width
                    spacing: 8
                    Text {
                        width: parent.width - date.implicitWidth - 8
                        text: {
                            // Read first, so the binding follows every rebuild.
                            if (list.screenState.buildGeneration < 0) return "";
                            return list.screenState.commentTitleText(card.index);
                        }
                        color: AppColors.surfaceForeground
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                    }
                    Text {
                        id: date
                        text: card.modelData.date
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 12
                    }
                }
                Text {
                    objectName: "commentText"
                    width: parent.width
                    text: card.modelData.text !== "" ? card.modelData.text : qsTr("(пусто)")
                    color: AppColors.surfaceForeground
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                    maximumLineCount: card.collapsed ? 4 : 100000
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                }
                Button {
                    objectName: "commentExpand"
                    visible: card.modelData.long
                    flat: true
                    padding: 0
                    text: card.collapsed ? qsTr("Показать полностью") : qsTr("Скрыть")
                    onClicked: list.screenState.toggleCommentExpanded(card.index)
                }
            }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            TapHandler { onTapped: list.screenState.openComment(card.index) }
        }
    }
    Button {
        objectName: "loadMoreComments"
        visible: list.showMore && list.screenState.commentsHasMore && !(list.screenState.commentsFailed && list.comments.length === 0)
        anchors.horizontalCenter: parent.horizontalCenter
        // While a page loads: a small ring in place of the label.
        text: list.screenState.commentsLoading ? "" : qsTr("Загрузить ещё")
        enabled: !list.screenState.commentsLoading
        onClicked: list.screenState.loadMoreComments()
        AppBusyIndicator {
            objectName: "loadMoreCommentsSpinner"
            anchors.centerIn: parent
            width: 18
            height: 18
            visible: list.screenState.commentsLoading
            running: visible
        }
    }
}
