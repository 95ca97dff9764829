import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets

// The start of a dialogs list (its empty text) or its end (the spinner or
// "Показать ещё", and on the support page the support board).
Column {
    id: ends
    property bool atEnd: false
    readonly property var owner: ends.ListView.view
    readonly property bool ready: !!ends.owner
    readonly property bool empty: ends.ready && ends.owner.tabModel.count === 0
    readonly property bool loadingMore: ends.ready && ends.owner.hub.dialogsLoadingMore
    readonly property bool showsMore: ends.ready && ends.owner.hub.dialogsHasMore && ends.owner.tabModel.showsFooter
    readonly property bool supportPage: ends.ready && ends.owner.supportPage
    // The first page while nothing is held: loading, or failed.
    readonly property bool firstLoading: ends.ready && ends.owner.hub.dialogsLoading && ends.owner.hub.dialogCount === 0
    readonly property bool firstFailed: ends.ready && !ends.firstLoading && ends.owner.hub.dialogCount === 0
                                        && ends.owner.hub.dialogsError !== ""

    width: ends.ready ? ends.owner.width : 0

    // Heights follow the conditions, not `visible`: in a hidden tab every
    // item reads as hidden, and the list would lay out again as it shows.
    // The support page's start while its first page loads: a gap and a spinner.
    Item {
        visible: !ends.atEnd && ends.supportPage && ends.firstLoading
        width: ends.width
        height: !ends.atEnd && ends.supportPage && ends.firstLoading ? 40 + 48 : 0
        AppBusyIndicator {
            objectName: "hubSupportSpinner"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 40
            running: parent.visible
        }
    }
    // The support error card, over the board.
    Item {
        visible: !ends.atEnd && ends.supportPage && ends.firstFailed
        width: ends.width
        height: !ends.atEnd && ends.supportPage && ends.firstFailed ? supportError.height + 24 : 0
        Rectangle {
            id: supportError
            objectName: "hubSupportErrorCard"
            x: 12
            y: 12
            width: parent.width - 24
            height: errorColumn.implicitHeight + 28
            radius: 16
            color: AppColors.card
            border.width: 1
            border.color: Qt.alpha(AppColors.outlineVariant, 0.7)
            Rectangle {
                id: errorIconBox
                x: 14
                y: 14
                width: 40
                height: 40
                radius: 12
                color: Qt.alpha(AppColors.error, 0.12)
                AppIcon {
                    anchors.centerIn: parent
                    name: "support_agent"
                    size: 22
                    color: AppColors.error
                }
            }
            Column {
                id: errorColumn
                anchors.left: errorIconBox.right
                anchors.leftMargin: 12
                anchors.right: parent.right
                anchors.rightMargin: 14
                y: 14
                spacing: 6
                Text {
                    width: parent.width
                    text: qsTr("Не удалось загрузить сообщения")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: AppColors.surfaceForeground
                    font.pixelSize: 15
                    font.weight: Font.Bold
                }
                Text {
                    objectName: "hubSupportErrorText"
                    visible: text !== ""
                    width: parent.width
                    text: ends.ready ? ends.owner.hub.dialogsError.trim() : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 13
                }
                Button {
                    objectName: "hubSupportRetry"
                    flat: true
                    icon.name: "refresh"
                    text: qsTr("Повторить")
                    onClicked: ends.owner.hub.retryDialogs()
                }
            }
        }
    }
    // The empty text under its gap: 120 pixels on the dialogs tab, 64 on the
    // support page.
    Item {
        id: emptyBox
        readonly property bool shown: !ends.atEnd && ends.empty
                                      && !(ends.supportPage && (ends.firstLoading || ends.firstFailed))
        readonly property real gap: ends.supportPage ? 64 : 120
        width: ends.width
        height: shown ? gap + emptyText.implicitHeight : 0
        Text {
            id: emptyText
            objectName: "hubDialogsEmpty"
            visible: emptyBox.shown
            y: emptyBox.gap
            width: emptyBox.width
            text: ends.ready ? ends.owner.tabModel.emptyText : ""
            horizontalAlignment: Text.AlignHCenter
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 14
        }
    }
    Item {
        visible: ends.atEnd
        width: ends.width
        height: ends.loadingMore ? 50 : (ends.showsMore ? 52 : 4)
        AppBusyIndicator {
            visible: ends.loadingMore
            running: visible
            width: 22
            height: 22
            anchors.centerIn: parent
        }
        Button {
            objectName: "hubShowMore"
            visible: !ends.loadingMore && ends.showsMore
            anchors.centerIn: parent
            flat: true
            icon.name: "expand_more"
            text: qsTr("Показать ещё")
            onClicked: ends.owner.hub.loadMoreDialogs()
        }
    }
    // The support board at the end of the support page.
    Loader {
        objectName: "hubSupportBoard"
        active: ends.atEnd && ends.ready && ends.owner.supportPage && ends.owner.tabModel.showsBoard
        x: 12
        width: ends.width - 24
        source: active ? SupportBoardHook.boardSource : ""
    }
}
