import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Shell.Home

// One curated top list: the origin tabs, the entries, and the progress
// dialog while a title is looked up.
Rectangle {
    id: screen
    property string title: ""
    property int listType: 0
    property string listData: ""
    property var year: undefined
    readonly property TopListScreenState screenState: state

    objectName: "topListScreen"
    color: AppColors.pageBackground

    TopListScreenState {
        id: state
        view: screen
        title: screen.title
        listType: screen.listType
        listData: screen.listData
        year: screen.year === undefined ? null : screen.year
        onJumpToTopRequested: list.positionViewAtBeginning()
    }
    Component.onCompleted: state.start()
    Component.onDestruction: state.dispose()

    Column {
        id: top
        width: parent.width
        Item {
            width: parent.width
            height: 52
            ToolButton {
                id: back
                anchors.left: parent.left
                anchors.leftMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                contentItem: AppIcon { name: "arrow_back"; size: 22; color: AppColors.surfaceForeground }
                onClicked: if (screen.StackView.view) screen.StackView.view.pop()
            }
            Text {
                anchors.left: back.right
                anchors.right: parent.right
                anchors.leftMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr(screen.title)
                color: AppColors.surfaceForeground
                font.pixelSize: 18
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
        }
        TabBar {
            id: tabs
            objectName: "topListOriginTabs"
            width: parent.width
            currentIndex: state.originTab
            onCurrentIndexChanged: state.selectOriginTab(tabs.currentIndex)
            TabButton { text: qsTr("Японское") }
            TabButton { text: qsTr("Не японское") }
        }
    }

    ListView {
        id: list
        objectName: "topListEntries"
        anchors.top: top.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        clip: true
        spacing: 6
        topMargin: 10
        bottomMargin: 24
        boundsBehavior: Flickable.DragOverBounds
        visible: !state.loading && state.errorText.length === 0 && state.entries.length > 0
        model: state.entries.length + (state.loadingMore ? 1 : 0)
        onDragEnded: if (list.contentY < -list.topMargin - 40) state.refresh()
        onContentYChanged: state.onScroll(list.contentY + list.height, list.contentHeight + list.topMargin)
        delegate: Loader {
            id: slot
            required property int index
            width: list.width
            sourceComponent: slot.index < state.entries.length ? entryRow : moreRow
            Component {
                id: entryRow
                TopListEntryRow {
                    entry: state.entries[slot.index]
                    tapAction: function() { state.openEntryAt(slot.index); }
                }
            }
            Component {
                id: moreRow
                Item {
                    height: 54
                    BusyIndicator { anchors.centerIn: parent; width: 22; height: 22; running: true }
                }
            }
        }
    }
    BusyIndicator {
        objectName: "topListProgress"
        anchors.centerIn: list
        visible: state.loading
        running: state.loading
    }
    LoadErrorPanel {
        objectName: "topListLoadError"
        anchors.top: top.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: !state.loading && state.errorText.length > 0
        details: state.errorText
        retryEnabled: true
        onRetried: state.refresh()
    }
    Text {
        objectName: "topListEmpty"
        anchors.centerIn: list
        visible: !state.loading && state.errorText.length === 0 && state.entries.length === 0
        text: qsTr("Ничего не найдено")
        color: AppColors.surfaceForegroundVariant
        font.pixelSize: 15
    }
    Popup {
        objectName: "topListOpeningDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        closePolicy: Popup.NoAutoClose
        visible: state.opening
        background: Rectangle { radius: 16; color: AppColors.surface }
        contentItem: BusyIndicator { running: true }
    }
}
