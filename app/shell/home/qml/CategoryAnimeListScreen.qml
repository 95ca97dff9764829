import QtQuick
import QtQuick.Controls.Basic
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

    objectName: "categoryAnimeListScreen"
    color: AppColors.pageBackground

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
        objectName: listState.loading || listState.errorText.length > 0 || listState.titles.length === 0
                    ? "category-anime-state-list" : "category-anime-results-list"
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        spacing: 8
        topMargin: 12
        bottomMargin: 24
        readonly property bool showsTitles: !listState.loading && listState.errorText.length === 0 && listState.titles.length > 0
        model: list.showsTitles ? listState.titles.length + (listState.loadingMore ? 1 : 0) : 1
        onDragEnded: if (list.contentY < -list.topMargin - 40) listState.refresh()
        onContentYChanged: if (list.showsTitles) listState.onScroll(list.contentY + list.height, list.contentHeight + list.topMargin)
        delegate: Item {
            id: slot
            required property int index
            width: list.width
            height: content.item ? content.item.height : 0
            Loader {
                id: content
                width: slot.width
                sourceComponent: listState.loading ? progress
                               : listState.errorText.length > 0 ? failure
                               : listState.titles.length === 0 ? empty
                               : slot.index >= listState.titles.length ? moreRow : card
            }
            Component {
                id: progress
                Item {
                    height: list.height - 36
                    BusyIndicator { anchors.centerIn: parent; running: true }
                }
            }
            Component {
                id: failure
                LoadErrorPanel {
                    objectName: "categoryAnimeLoadError"
                    height: 320
                    padding: 24
                    title: qsTr("Не удалось загрузить список")
                    details: listState.errorText
                    retryEnabled: true
                    onRetried: listState.refresh()
                }
            }
            Component {
                id: empty
                Column {
                    Item { width: 1; height: 80 }
                    Text {
                        objectName: "categoryAnimeEmpty"
                        width: list.width
                        horizontalAlignment: Text.AlignHCenter
                        text: qsTr("Ничего не найдено")
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 15
                    }
                }
            }
            Component {
                id: moreRow
                Item {
                    objectName: "categoryAnimeMoreRow"
                    height: 54
                    BusyIndicator { anchors.centerIn: parent; width: 22; height: 22; running: true }
                }
            }
            Component {
                id: card
                Item {
                    height: animeCard.height
                    CategoryAnimeCard {
                        id: animeCard
                        anime: listState.titles[slot.index]
                        compact: screen.compact
                        width: Math.min(1180, list.width - 2 * screen.inset)
                        anchors.horizontalCenter: parent.horizontalCenter
                        tapAction: function() { listState.openTitle(listState.titles[slot.index].id); }
                    }
                }
            }
        }
    }
}
