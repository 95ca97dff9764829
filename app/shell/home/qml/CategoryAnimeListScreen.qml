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
    readonly property CategoryAnimeListScreenState screenState: state
    readonly property real inset: CategoryAnimeListScreenState.listInset(screen.width)
    readonly property bool compact: CategoryAnimeListScreenState.compactCards(screen.width)

    objectName: "categoryAnimeListScreen"
    color: AppColors.pageBackground

    CategoryAnimeListScreenState {
        id: state
        view: screen
        categoryId: screen.categoryId
        title: screen.title
    }
    Component.onCompleted: state.start()
    Component.onDestruction: state.dispose()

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
        objectName: state.loading || state.errorText.length > 0 || state.titles.length === 0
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
        readonly property bool showsTitles: !state.loading && state.errorText.length === 0 && state.titles.length > 0
        model: list.showsTitles ? state.titles.length + (state.loadingMore ? 1 : 0) : 1
        onDragEnded: if (list.contentY < -list.topMargin - 40) state.refresh()
        onContentYChanged: if (list.showsTitles) state.onScroll(list.contentY + list.height, list.contentHeight + list.topMargin)
        delegate: Item {
            id: slot
            required property int index
            width: list.width
            height: content.item ? content.item.height : 0
            Loader {
                id: content
                width: slot.width
                sourceComponent: state.loading ? progress
                               : state.errorText.length > 0 ? failure
                               : state.titles.length === 0 ? empty
                               : slot.index >= state.titles.length ? moreRow : card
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
                    details: state.errorText
                    retryEnabled: true
                    onRetried: state.refresh()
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
                        anime: state.titles[slot.index]
                        compact: screen.compact
                        width: Math.min(1180, list.width - 2 * screen.inset)
                        anchors.horizontalCenter: parent.horizontalCenter
                        tapAction: function() { state.openTitle(state.titles[slot.index].id); }
                    }
                }
            }
        }
    }
}
