pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// "БИБЛИОТЕКА": the heading with "Все" and the search, then the downloaded
// titles as pages of four cards with their dots, or an empty card.
OfflinePanel {
    id: section
    objectName: "offline-library-section"
    required property CatalogScreenState screenState
    property bool landscape: false
    signal allDownloadsRequested()
    signal actionsRequested(var animeId)

    readonly property bool compact: section.width < 430
    readonly property bool searchShown: section.screenState.offlineSearchOpen || field.activeFocus
                                        || section.screenState.offlineSearchQuery.length > 0
    readonly property var pages: section.screenState.offlineLibraryPages
    readonly property int titleCount: section.screenState.offlineTitleCount
    readonly property bool wide: section.width - 32 >= 560 || section.landscape

    Connections {
        target: section.screenState
        function onOfflineSearchFocusRequested() { field.forceActiveFocus(); }
        function onOfflineSearchFieldCleared() {
            field.text = "";
            field.focus = false;
        }
        function onSearchFocusDismissed() { field.focus = false; }
        function onOfflinePagerResetRequested() {
            pager.currentIndex = 0;
            pager.positionViewAtBeginning();
        }
    }

    Column {
        width: parent.width
        spacing: 12

        // The heading row: closed, or the search bar.
        Item {
            width: parent.width
            height: section.compact ? 40 : 44
            Item {
                id: closedForm
                objectName: "offline-library-header"
                anchors.fill: parent
                opacity: section.searchShown ? 0 : 1
                visible: !section.searchShown || closedForm.opacity > 0
                Behavior on opacity { NumberAnimation { duration: 220 } }
                AppIcon {
                    id: cloud
                    anchors.verticalCenter: parent.verticalCenter
                    name: "cloud_done"
                    size: section.compact ? 20 : 22
                    color: AppColors.primaryText
                }
                Text {
                    anchors.left: cloud.right
                    anchors.leftMargin: 10
                    anchors.right: allButton.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("БИБЛИОТЕКА")
                    color: AppColors.surfaceForeground
                    font.pixelSize: section.compact ? 14 : 15
                    font.weight: Font.Black
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                Button {
                    id: allButton
                    objectName: "offline-library-all"
                    anchors.right: searchButton.left
                    anchors.rightMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    flat: true
                    text: qsTr("Все")
                    icon.name: "folder"
                    onClicked: section.allDownloadsRequested()
                }
                ToolButton {
                    id: searchButton
                    objectName: "offline-library-search"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: section.compact ? 34 : 40
                    height: section.compact ? 34 : 40
                    ToolTip.visible: searchButton.hovered
                    ToolTip.text: qsTr("Поиск по библиотеке")
                    background: Rectangle {
                        radius: width / 2
                        color: Qt.alpha(AppColors.primary, searchButton.hovered ? 0.22 : 0.14)
                    }
                    contentItem: AppIcon { name: "search"; size: section.compact ? 18 : 20; color: AppColors.primaryText }
                    onClicked: section.screenState.openOfflineSearch()
                }
            }
            Item {
                id: openForm
                objectName: "offline-library-search-bar"
                anchors.fill: parent
                opacity: section.searchShown ? 1 : 0
                visible: section.searchShown || openForm.opacity > 0
                Behavior on opacity { NumberAnimation { duration: 220 } }
                AppIcon {
                    id: searchGlyph
                    anchors.verticalCenter: parent.verticalCenter
                    name: "search"
                    size: section.compact ? 18 : 20
                    color: AppColors.primaryText
                }
                TextField {
                    id: field
                    objectName: "offline-library-search-field"
                    anchors.left: searchGlyph.right
                    anchors.leftMargin: 8
                    anchors.right: badge.visible ? badge.left : closeSearch.left
                    anchors.rightMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    placeholderText: qsTr("Найти в библиотеке")
                    inputMethodHints: Qt.ImhNoPredictiveText
                    onTextChanged: section.screenState.offlineSearchChanged(field.text)
                    onActiveFocusChanged: section.screenState.setOfflineSearchFocused(field.activeFocus)
                    onAccepted: section.screenState.offlineSearchChanged(field.text)
                    Keys.onEscapePressed: section.screenState.closeOfflineSearch(field.text)
                }
                Rectangle {
                    id: badge
                    objectName: "offline-library-search-badge"
                    visible: section.screenState.offlineSearchQuery.length > 0
                    anchors.right: closeSearch.left
                    anchors.rightMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    width: badgeText.implicitWidth + 14
                    height: 24
                    radius: 12
                    color: Qt.alpha(AppColors.primary, 0.14)
                    Text {
                        id: badgeText
                        anchors.centerIn: parent
                        text: section.screenState.offlineMatchCount + "/" + section.titleCount
                        color: AppColors.primaryText
                        font.pixelSize: 12
                        font.weight: Font.Bold
                    }
                }
                ToolButton {
                    id: closeSearch
                    objectName: "offline-library-search-close"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: section.compact ? 34 : 40
                    height: section.compact ? 34 : 40
                    ToolTip.visible: closeSearch.hovered
                    ToolTip.text: qsTr("Закрыть поиск")
                    contentItem: AppIcon { name: "close"; size: section.compact ? 18 : 20; color: AppColors.surfaceForeground }
                    onClicked: section.screenState.closeOfflineSearch(field.text)
                }
            }
        }

        // No downloads at all.
        Rectangle {
            objectName: "offline-library-empty"
            visible: section.titleCount === 0
            width: parent.width
            height: emptyColumn.implicitHeight + 32
            radius: 18
            color: Qt.alpha(AppColors.surfaceForeground, 0.04)
            Column {
                id: emptyColumn
                anchors.centerIn: parent
                width: parent.width - 32
                spacing: 6
                AppIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "download_for_offline"; size: 36; color: AppColors.primaryText }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTrId("offline_no_downloads_title")
                    color: AppColors.surfaceForeground
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTrId("offline_no_downloads_message")
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                }
            }
        }

        // Titles, but none matches.
        Rectangle {
            objectName: "offline-library-no-matches"
            visible: section.titleCount > 0 && section.pages.length === 0
            width: parent.width
            height: noMatchColumn.implicitHeight + 32
            radius: 18
            color: Qt.alpha(AppColors.surfaceForeground, 0.04)
            Column {
                id: noMatchColumn
                anchors.centerIn: parent
                width: parent.width - 32
                spacing: 6
                AppIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "search_off"; size: 36; color: AppColors.surfaceForegroundVariant }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("Ничего не найдено")
                    color: AppColors.surfaceForeground
                    font.pixelSize: 15
                    font.weight: Font.Bold
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("Попробуйте изменить запрос или очистить поиск по библиотеке.")
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                }
                Button {
                    objectName: "offline-library-clear-search"
                    anchors.horizontalCenter: parent.horizontalCenter
                    flat: true
                    text: qsTr("Очистить поиск")
                    icon.name: "close"
                    onClicked: section.screenState.closeOfflineSearch(field.text)
                }
            }
        }

        // The title pages.
        ListView {
            id: pager
            objectName: "offline-library-pager"
            visible: section.pages.length > 0
            width: parent.width
            height: section.wide ? 146 : 324
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            highlightMoveDuration: 250
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            model: section.pages
            // Every rebuild of the state hands in a new list, which puts the
            // view back on its first page: the page shown is the state's.
            readonly property int wanted: section.screenState.currentOfflinePage
            function showWanted() {
                if (pager.currentIndex !== pager.wanted && pager.wanted < pager.count)
                    pager.currentIndex = pager.wanted;
            }
            function turnTo(index) {
                const page = Math.max(0, Math.min(pager.count - 1, index));
                pager.currentIndex = page;
                section.screenState.setOfflinePageFromView(page);
            }
            onWantedChanged: pager.showWanted()
            // After the view has settled on the new list.
            onModelChanged: resync.restart()
            Timer {
                id: resync
                interval: 0
                onTriggered: pager.showWanted()
            }
            onMovementEnded: section.screenState.setOfflinePageFromView(pager.currentIndex)
            Component.onCompleted: pager.showWanted()
            activeFocusOnTab: true
            Keys.onLeftPressed: pager.turnTo(pager.currentIndex - 1)
            Keys.onRightPressed: pager.turnTo(pager.currentIndex + 1)
            delegate: Item {
                id: pageItem
                required property var modelData
                required property int index
                objectName: "offline-library-page-" + pageItem.index
                width: pager.width
                height: pager.height
                readonly property real gridWidth: pageItem.width - (section.wide ? 10 : 8)
                readonly property bool gridWide: pageItem.gridWidth >= 560 || section.landscape
                readonly property int columns: pageItem.gridWide ? 4 : 2
                readonly property real cellWidth: (pageItem.gridWidth - (pageItem.columns - 1) * 10) / pageItem.columns
                readonly property real cellHeight: pageItem.gridWide ? 136 : 156
                Repeater {
                    model: pageItem.modelData
                    delegate: DownloadedTitleCard {
                        required property var modelData
                        required property int index
                        model: modelData
                        wide: pageItem.gridWide
                        x: (index % pageItem.columns) * (pageItem.cellWidth + 10)
                        y: Math.floor(index / pageItem.columns) * (pageItem.cellHeight + 10)
                        width: pageItem.cellWidth
                        height: pageItem.cellHeight
                        onWatchRequested: section.screenState.openDownloadedTitleFromView(modelData.animeId, -1)
                        onActionsRequested: section.actionsRequested(modelData.animeId)
                    }
                }
            }
        }
        Row {
            objectName: "offline-library-dots"
            visible: section.pages.length >= 2
            anchors.horizontalCenter: parent.horizontalCenter
            topPadding: -2
            Repeater {
                model: section.pages.length
                delegate: Item {
                    id: dotCell
                    required property int index
                    readonly property bool current: dotCell.index === section.screenState.currentOfflinePage
                    objectName: "offline-library-dot-" + dotCell.index
                    width: dot.width + 8
                    height: 16
                    Rectangle {
                        id: dot
                        anchors.centerIn: parent
                        width: dotCell.current ? 20 : 8
                        height: 8
                        radius: 4
                        color: dotCell.current ? AppColors.primary : Qt.alpha(AppColors.surfaceForegroundVariant, 0.35)
                        Behavior on width { NumberAnimation { duration: 180 } }
                        Behavior on color { ColorAnimation { duration: 180 } }
                    }
                    TapHandler { onTapped: pager.turnTo(dotCell.index) }
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                }
            }
        }
    }
}
