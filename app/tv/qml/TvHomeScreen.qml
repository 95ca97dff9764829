pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Tv

// The TV home: title, search header, the buttons row and, outside home
// mode, the catalog grid; the status overlay and the scroll-to-top button
// over it.
FocusScope {
    id: home
    property bool showRecentlyViewed: true
    // The root shell shows this page and its route is current.
    property bool shown: true
    property var signInAction: null
    readonly property TvHomeScreenState homeState: homeModel

    objectName: "tvHomeScreen"

    TvHomeScreenState {
        id: homeModel
        objectName: "tvHomeScreenState"
        view: home
        shown: home.shown && home.visible
        showRecentlyViewed: home.showRecentlyViewed
        onScrollToTopRequested: (duration) => home.scrollTo(0, duration)
        onEnsureVisibleRequested: (name, alignment, duration) => home.ensureVisible(home.control(name), alignment, duration)
        onSearchTextChanged: (text) => { searchInput.text = text; }
    }
    Component.onCompleted: homeModel.start()
    Component.onDestruction: homeModel.dispose()

    // The state's focus requests: true when the control took focus.
    function tryFocus(name, alignment) {
        const item = home.control(name);
        if (!item || !item.visible || !item.enabled)
            return false;
        item.forceActiveFocus();
        if (alignment >= 0)
            home.ensureVisible(item, alignment, 220);
        return true;
    }
    function control(name) {
        if (name === "tvHomeSearch")
            return searchBar;
        if (name === "tvHomeSearchInput")
            return searchInput;
        if (name === "tvHomeVoice")
            return voiceButton;
        if (name === "tvHomeClearSearch")
            return clearButton.visible ? clearButton : null;
        if (name === "tvHomeRecentCarousel" || name === "tvHomeHistorySection")
            return historySection.control(name);
        if (name.startsWith("tvHomeTop"))
            return topSection.control(name);
        if (name.startsWith("tvHomeCarousel")) {
            for (let i = 0; i < carouselRepeater.count; ++i) {
                const section = carouselRepeater.itemAt(i);
                const found = section ? section.control(name) : null;
                if (found)
                    return found;
            }
            return null;
        }
        if (name === "tvHomeScrollTop")
            return scrollTop.visible ? scrollTop : null;
        if (name.startsWith("tvHomeCatalogItem"))
            return catalogArea.visible ? catalogArea.tile(parseInt(name.substring(17))) : null;
        return buttons.button(name);
    }
    // Down on the search field: the history card when the row has one, else "Каталог".
    function searchBarDown() {
        if (homeModel.historyShown && homeModel.historyCards.length > 0)
            homeModel.focusHistoryCard();
        else
            homeModel.focusRowButton("tvHomeCatalog");
    }
    function ensureVisible(item, alignment, duration) {
        if (!item)
            return;
        const y = item.mapToItem(list.contentItem, 0, 0).y;
        const room = Math.max(0, list.height - item.height);
        const top = Math.max(0, Math.min(y - alignment * room, list.contentHeight - list.height));
        home.scrollTo(top, duration);
    }
    function scrollTo(y, duration) {
        scrollAnimation.stop();
        scrollAnimation.to = Math.max(0, y);
        scrollAnimation.duration = duration;
        scrollAnimation.start();
    }

    Keys.onPressed: (event) => {
        if (homeModel.onKey(event.key, catalogArea.visible ? catalogArea.focusedIndex() : -1)) {
            event.accepted = true;
            return;
        }
        // Up out of the grid's first row reaches the buttons row.
        if (event.key === Qt.Key_Up && catalogArea.visible && catalogArea.focusedIndex() >= 0) {
            homeModel.focusRowButton(homeModel.section === homeModel.chinaSection ? "tvHomeChina" : "tvHomeCatalog");
            event.accepted = true;
        }
    }

    NumberAnimation {
        id: scrollAnimation
        target: list
        property: "contentY"
        easing.type: Easing.BezierSpline; easing.bezierCurve: [0.215, 0.61, 0.355, 1, 1, 1]
    }

    Flickable {
        id: list
        objectName: "tvHomeList"
        readonly property real maxWidth: FormFactor.tvContentMaxWidth
        readonly property real padH: FormFactor.pagePaddingHorizontal
        anchors.fill: parent
        anchors.topMargin: FormFactor.pagePaddingVertical
        contentHeight: column.height + 108
        clip: true
        onContentYChanged: homeModel.reportScrollOffset(list.contentY)

        // A pull down past the top refreshes everything, when the drag
        // began at the top: one that scrolled up to it only stops there.
        boundsBehavior: Flickable.DragOverBounds
        readonly property real pullDisplacement: 40
        property bool pullFromTop: false
        readonly property real pull: list.pullFromTop && list.dragging ? Math.max(0, -list.contentY) : 0
        onDraggingChanged: if (list.dragging) list.pullFromTop = list.contentY <= 0
        onDragEnded: {
            const pulled = list.pullFromTop && -list.contentY > list.pullDisplacement;
            list.pullFromTop = false;
            if (pulled)
                homeModel.refreshFrom("");
        }

        Column {
            id: column
            width: Math.min(list.width - 2 * list.padH, list.maxWidth)
            x: (list.width - column.width) / 2
            spacing: FormFactor.tvScaledAt(FormFactor.tvUiScale, 20, 26, 14)

            Column {
                width: column.width
                spacing: 6
                Text {
                    text: qsTr("TV-каталог")
                    font.weight: Font.Black
                    font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 36, 42, 28)
                    color: AppColors.surfaceForeground
                }
                Text {
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: qsTr("Выбирай любой тайтл и отправляйся в новое путешествие!")
                    font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 18, 20, 15)
                    color: AppColors.surfaceForegroundVariant
                }
            }

            Item {
                width: column.width
                height: searchBar.height
                Rectangle {
                    id: barBox
                    width: parent.width - (clearButton.visible ? clearButton.width + FormFactor.tvScaledAt(FormFactor.tvUiScale, 12, 16, 8) : 0)
                    height: searchBar.height
                    radius: FormFactor.tvScaledAt(FormFactor.tvUiScale, 24, 28, 18)
                    color: AppColors.surface
                    border.width: 1
                    border.color: Qt.rgba(AppColors.outline.r, AppColors.outline.g, AppColors.outline.b, 0.4)
                }
                FocusableTapCard {
                    id: searchBar
                    objectName: "tvHomeSearch"
                    x: FormFactor.tvScaledAt(FormFactor.tvUiScale, 18, 22, 12)
                    width: barBox.width - voiceButton.width - 1 - 2 * x - FormFactor.tvScaledAt(FormFactor.tvUiScale, 10, 12, 8)
                    height: FormFactor.tvScaledAt(FormFactor.tvUiScale, 68, 76, 58)
                    borderRadius: FormFactor.tvScaledAt(FormFactor.tvUiScale, 22, 26, 16)
                    focusScale: 1.005
                    tapAction: function() { homeModel.openSearchDialogFromView(); }
                    Keys.onPressed: (event) => {
                        if (event.key === Qt.Key_Down) {
                            home.searchBarDown();
                            event.accepted = true;
                        } else if (event.key === Qt.Key_Right) {
                            voiceButton.forceActiveFocus();
                            event.accepted = true;
                        }
                    }
                    Row {
                        height: parent.height
                        spacing: FormFactor.tvScaledAt(FormFactor.tvUiScale, 12, 14, 10)
                        AppIcon { id: searchIcon; name: "search"; size: 26; color: AppColors.surfaceForegroundVariant; anchors.verticalCenter: parent.verticalCenter }
                        Item {
                            width: searchBar.width - searchIcon.width - keyboardIcon.width - 2 * parent.spacing
                            height: parent.height
                            Text {
                                objectName: "tvHomeSearchText"
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width
                                visible: !searchInput.activeFocus
                                text: homeModel.barText !== "" ? homeModel.barText : qsTr("Поиск по каталогу")
                                font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 19, 21, 16)
                                font.weight: 800
                                maximumLineCount: 2
                                wrapMode: Text.Wrap
                                elide: Text.ElideRight
                                color: homeModel.barText !== "" ? AppColors.surfaceForeground : AppColors.surfaceForegroundVariant
                            }
                            // The hidden input that receives typed text.
                            TextInput {
                                id: searchInput
                                objectName: "tvHomeSearchInput"
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width
                                opacity: activeFocus ? 1 : 0
                                font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 19, 21, 16)
                                color: AppColors.surfaceForeground
                                clip: true
                                onAccepted: {
                                    homeModel.submitSearch(searchInput.text);
                                    searchBar.forceActiveFocus();
                                }
                                Keys.onEscapePressed: (event) => {
                                    event.accepted = true;
                                    searchBar.forceActiveFocus();
                                }
                            }
                        }
                        AppIcon { id: keyboardIcon; name: "keyboard"; size: 24; color: AppColors.surfaceForegroundVariant; anchors.verticalCenter: parent.verticalCenter }
                    }
                }
                Rectangle {
                    x: searchBar.x + searchBar.width + FormFactor.tvScaledAt(FormFactor.tvUiScale, 5, 6, 4)
                    anchors.verticalCenter: barBox.verticalCenter
                    width: 1
                    height: FormFactor.tvScaledAt(FormFactor.tvUiScale, 34, 40, 24)
                    color: AppColors.outlineVariant
                }
                FocusableTapCard {
                    id: voiceButton
                    objectName: "tvHomeVoice"
                    x: barBox.width - width - FormFactor.tvScaledAt(FormFactor.tvUiScale, 6, 8, 4)
                    width: FormFactor.tvScaledAt(FormFactor.tvUiScale, 110, 126, 92)
                    height: searchBar.height
                    borderRadius: FormFactor.tvScaledAt(FormFactor.tvUiScale, 22, 26, 16)
                    focusScale: 1.01
                    tapAction: function() { homeModel.toggleVoiceFromView(); }
                    Keys.onPressed: (event) => {
                        if (event.key === Qt.Key_Left) {
                            searchBar.forceActiveFocus();
                            event.accepted = true;
                        } else if (event.key === Qt.Key_Right && clearButton.visible) {
                            clearButton.forceActiveFocus();
                            event.accepted = true;
                        }
                    }
                    Column {
                        anchors.centerIn: parent
                        spacing: FormFactor.tvScaledAt(FormFactor.tvUiScale, 4, 6, 2)
                        AppIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            name: homeModel.listening ? "mic" : "mic_none"
                            size: 28
                            color: homeModel.listening ? AppColors.primary : AppColors.surfaceForeground
                        }
                        Text {
                            objectName: "tvHomeVoiceLabel"
                            anchors.horizontalCenter: parent.horizontalCenter
                            // Keyed: "Голос" of the texts is a poll's "voted".
                            text: homeModel.listening ? qsTr("Слушаю") : qsTrId("tv_voice_button")
                            font.weight: Font.Bold
                            font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 15, 17, 13)
                            color: AppColors.surfaceForeground
                        }
                    }
                }
                FocusableTapCard {
                    id: clearButton
                    objectName: "tvHomeClearSearch"
                    visible: homeModel.query.trim() !== ""
                    anchors.right: parent.right
                    width: clearLabel.implicitWidth + 64
                    height: searchBar.height
                    borderRadius: FormFactor.tvScaledAt(FormFactor.tvUiScale, 22, 26, 16)
                    focusScale: 1.03
                    tapAction: function() { homeModel.clearSearchFromView(); }
                    Keys.onLeftPressed: (event) => {
                        event.accepted = true;
                        voiceButton.forceActiveFocus();
                    }
                    // A text button in the pressable panel: no ground of its
                    // own; the panel marks the focus.
                    Row {
                        anchors.centerIn: parent
                        spacing: 6
                        AppIcon { name: "clear"; size: 22; color: AppColors.primaryText; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            id: clearLabel
                            objectName: "tvHomeClearSearchLabel"
                            text: qsTr("Сбросить")
                            font.weight: Font.Bold
                            font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 18, 20, 15)
                            color: AppColors.primaryText
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
            }

            TvHistorySection {
                id: historySection
                width: column.width
                visible: homeModel.historyShown
                homeState: homeModel
            }

            TvCatalogButtonsRow {
                id: buttons
                homeState: homeModel
                width: column.width
            }

            Repeater {
                id: carouselRepeater
                model: homeModel.homeMode ? homeModel.carousels : []
                TvCarouselSection {
                    required property var modelData
                    width: column.width
                    homeState: homeModel
                    carousel: modelData
                }
            }

            TvTopPreviewSection {
                id: topSection
                width: column.width
                visible: homeModel.homeMode && homeModel.topShown
                homeState: homeModel
            }

            TvCatalogArea {
                id: catalogArea
                visible: !homeModel.homeMode
                homeState: homeModel
                width: column.width
                ensureVisible: home.ensureVisible
            }
        }
    }

    // Over the list, from its top edge down.
    Item {
        y: list.y
        width: home.width
        PullRefreshArc {
            objectName: "tvHomePullArc"
            anchors.horizontalCenter: parent.horizontalCenter
            pull: list.pull
            displacement: list.pullDisplacement
            strokeWidth: 2.5
        }
    }

    // The status overlay while a catalog request with a status runs.
    Rectangle {
        objectName: "tvHomeStatusOverlay"
        visible: homeModel.statusText !== ""
        anchors.fill: parent
        color: Qt.rgba(AppColors.pageBackground.r, AppColors.pageBackground.g, AppColors.pageBackground.b, 0.72)
        Rectangle {
            anchors.centerIn: parent
            width: Math.min(460, parent.width - 40)
            height: overlayColumn.implicitHeight + 48
            radius: 28
            color: AppColors.card
            Column {
                id: overlayColumn
                anchors.centerIn: parent
                width: parent.width - 48
                spacing: 12
                BusyIndicator { running: true; anchors.horizontalCenter: parent.horizontalCenter }
                Text {
                    objectName: "tvHomeStatusHeading"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: homeModel.statusHeading
                    font.weight: Font.Black
                    font.pixelSize: 20
                    color: AppColors.surfaceForeground
                }
                Text {
                    objectName: "tvHomeStatusText"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: homeModel.statusText
                    color: AppColors.surfaceForegroundVariant
                }
            }
        }
    }

    FocusableTapCard {
        id: scrollTop
        objectName: "tvHomeScrollTop"
        visible: homeModel.scrolledPastTop || scrollTop.activeFocus
        width: 64
        height: 64
        borderRadius: 32
        focusScale: 1.03
        // In the page's frame: inside its padding, at the content's edge.
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: (home.width - column.width) / 2 + 8
        anchors.bottomMargin: FormFactor.pagePaddingVertical + 8
        onActiveFocusChanged: homeModel.scrollTopFocused = scrollTop.activeFocus
        tapAction: function() { homeModel.scrollToTop(); }
        Rectangle { anchors.fill: parent; radius: 32; color: AppColors.primary }
        AppIcon { anchors.centerIn: parent; name: "keyboard_double_arrow_up"; size: 30; color: AppColors.primaryForeground }
    }
}
