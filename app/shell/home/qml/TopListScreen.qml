pragma ComponentBehavior: Bound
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
    readonly property TopListScreenState screenState: listState

    objectName: "topListScreen"
    color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground

    TopListScreenState {
        id: listState
        view: screen
        title: screen.title
        listType: screen.listType
        listData: screen.listData
        year: screen.year === undefined ? null : screen.year
        onJumpToTopRequested: list.positionViewAtBeginning()
    }
    Component.onCompleted: listState.start()
    Component.onDestruction: listState.dispose()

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
            currentIndex: listState.originTab
            onCurrentIndexChanged: listState.selectOriginTab(tabs.currentIndex)
            background: Rectangle { color: "transparent" }
            Repeater {
                model: [{ label: qsTr("Японское"), icon: "local_fire_department" },
                        { label: qsTr("Не японское"), icon: "public" }]
                delegate: TabButton {
                    id: tab
                    required property int index
                    required property var modelData
                    text: tab.modelData.label
                    contentItem: Item {
                        implicitHeight: 44
                        Row {
                            anchors.centerIn: parent
                            spacing: 6
                            AppIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: tab.modelData.icon
                                size: 18
                                color: tab.checked ? AppColors.primaryText : AppColors.surfaceForegroundVariant
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: tab.text
                                color: tab.checked ? AppColors.primaryText : AppColors.surfaceForegroundVariant
                                font.pixelSize: 14
                                font.weight: tab.checked ? Font.Bold : Font.Medium
                            }
                        }
                    }
                    background: Rectangle {
                        color: "transparent"
                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 3
                            radius: 1.5
                            visible: tab.checked
                            color: AppColors.primary
                        }
                    }
                }
            }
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
        spacing: 10
        topMargin: 10
        bottomMargin: 24 + listEnd.height
        boundsBehavior: Flickable.DragOverBounds
        visible: !listState.loading && listState.errorText.length === 0 && listState.entries.length > 0
        model: listState.entries
        onDragEnded: if (list.contentY < -list.topMargin - 40) listState.refresh()
        onContentYChanged: listState.onScroll(list.contentY + list.height, list.contentHeight + list.topMargin)
        delegate: TopListEntryRow {
            id: entryRow
            required property var modelData
            required property int index
            width: list.width
            entry: modelData
            tapAction: function() { listState.openEntryAt(entryRow.index); }
        }
        ItemViewEnd {
            id: listEnd
            objectName: "topListMoreRow"
            view: list
            // A 22 ring with 12 around it.
            height: listState.loadingMore ? 46 : 0
            BusyIndicator {
                anchors.centerIn: parent
                width: 22
                height: 22
                visible: listState.loadingMore
                running: listState.loadingMore
            }
        }
    }
    BusyIndicator {
        objectName: "topListProgress"
        anchors.centerIn: list
        visible: listState.loading
        running: listState.loading
    }
    LoadErrorPanel {
        id: errorPanel
        objectName: "topListLoadError"
        anchors.top: top.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: !listState.loading && listState.errorText.length > 0
        title: qsTr("Не удалось загрузить топ")
        details: listState.errorText
        retryEnabled: true
        onRetried: listState.refresh()
        // Pulled down, it loads the first page again, as the list does.
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragOverBounds
        onDragEnded: if (contentY < -40) listState.refresh()
    }
    Flickable {
        id: emptyBody
        objectName: "topListEmpty"
        anchors.top: top.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: !listState.loading && listState.errorText.length === 0 && listState.entries.length === 0
        contentHeight: emptyBody.height
        // Content no taller than the view: still pulled vertically.
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragOverBounds
        onDragEnded: if (emptyBody.contentY < -40) listState.refresh()
        Text {
            objectName: "topListEmptyText"
            y: 100
            width: emptyBody.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("В этом топе пока ничего нет")
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 15
        }
    }
    // The pull of whichever body shows, drawn from under the tabs down.
    Item {
        y: top.height
        width: parent.width
        PullRefreshArc {
            objectName: "topListPullArc"
            anchors.horizontalCenter: parent.horizontalCenter
            pull: list.visible ? -list.contentY - list.topMargin
                               : (errorPanel.visible ? -errorPanel.contentY : (emptyBody.visible ? -emptyBody.contentY : 0))
        }
    }
    Popup {
        objectName: "topListOpeningDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        closePolicy: Popup.NoAutoClose
        visible: listState.opening
        background: Rectangle { radius: 16; color: AppColors.surface }
        contentItem: BusyIndicator { running: true }
    }
}
