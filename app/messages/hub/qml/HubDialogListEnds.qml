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

    width: ends.ready ? ends.owner.width : 0

    Text {
        objectName: "hubDialogsEmpty"
        visible: !ends.atEnd && ends.empty
        width: ends.width
        height: visible ? (ends.ready && ends.owner.supportPage ? 110 : 160) : 0
        text: ends.ready ? ends.owner.tabModel.emptyText : ""
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignBottom
        color: AppColors.surfaceForegroundVariant
        font.pixelSize: 14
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
