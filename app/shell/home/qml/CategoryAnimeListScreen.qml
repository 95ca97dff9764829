pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Images
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Shell.Home

// The titles of one catalog category, newest first; the next page loads
// near the end, a pull at the top reloads.
Rectangle {
    id: screen
    property int categoryId: 0
    property string title: ""
    readonly property CategoryAnimeListScreenState screenState: listState
    readonly property real inset: listState.listInset(screen.width)
    readonly property bool compact: listState.compactCards(screen.width)
    readonly property real pullDisplacement: 40

    objectName: "categoryAnimeListScreen"
    color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground

    CategoryAnimeListScreenState {
        id: listState
        view: screen
        categoryId: screen.categoryId
        title: screen.title
    }
    Component.onCompleted: listState.start()
    Component.onDestruction: listState.dispose()

    Item {
        id: appBar
        width: parent.width
        height: 52
        ToolButton {
            id: back
            objectName: "categoryAnimeListBack"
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

    ListView {
        id: list
        objectName: list.showsTitles ? "category-anime-results-list" : "category-anime-state-list"
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        spacing: 8
        topMargin: 12
        bottomMargin: 24 + listEnd.height
        readonly property bool showsTitles: !listState.loading && listState.errorText.length === 0
                                            && listState.titles.length > 0
        model: list.showsTitles ? listState.titles : []
        readonly property real pull: -list.contentY - list.topMargin
        onDragEnded: if (list.pull > screen.pullDisplacement) listState.refresh()
        onContentYChanged: if (list.showsTitles) listState.onScroll(list.contentY + list.height, list.contentHeight + list.topMargin)
        // Loading, the error and the empty text sit in the list, so a pull
        // reloads them too; in its content, where the rows would be (see
        // ItemViewEnd for why not its header).
        Item {
            y: list.originY
            width: list.width
            height: list.showsTitles ? 0 : list.height - 36
            visible: !list.showsTitles
            AppBusyIndicator {
                anchors.centerIn: parent
                visible: listState.loading
                running: listState.loading
            }
            // 24 across and 48 down: the panel's own 24 and 24 more above.
            LoadErrorPanel {
                objectName: "categoryAnimeLoadError"
                y: 24
                width: parent.width
                height: 320
                visible: !listState.loading && listState.errorText.length > 0
                padding: 24
                title: qsTr("Не удалось загрузить список")
                details: listState.errorText
                retryEnabled: true
                onRetried: listState.refresh()
            }
            Text {
                objectName: "categoryAnimeEmpty"
                y: 80
                width: parent.width
                visible: !listState.loading && listState.errorText.length === 0 && listState.titles.length === 0
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Ничего не найдено")
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 15
            }
        }
        ItemViewEnd {
            id: listEnd
            objectName: "categoryAnimeMoreRow"
            view: list
            height: listState.loadingMore ? 54 : 0
            ImageLoadingRing {
                objectName: "categoryAnimeMoreRing"
                anchors.centerIn: parent
                width: 22
                height: 22
                visible: listState.loadingMore
                color: AppColors.primary
            }
        }
        delegate: Item {
            id: slot
            required property var modelData
            required property int index
            width: list.width
            height: animeCard.height
            CategoryAnimeCard {
                id: animeCard
                anime: slot.modelData
                compact: screen.compact
                width: Math.min(1180, list.width - 2 * screen.inset)
                anchors.horizontalCenter: parent.horizontalCenter
                tapAction: function() { listState.openTitle(slot.modelData.id); }
                // A row reached by Tab scrolls into view.
                onActiveFocusChanged: if (animeCard.activeFocus) list.positionViewAtIndex(slot.index, ListView.Contain)
            }
        }
    }

    // Over the list, from its top edge down.
    Item {
        y: list.y
        width: parent.width
        PullRefreshArc {
            objectName: "categoryAnimePullArc"
            anchors.horizontalCenter: parent.horizontalCenter
            pull: list.pull
            displacement: screen.pullDisplacement
        }
    }
}
