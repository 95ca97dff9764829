pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Tv.Voice

// The TV voice-over catalog of one title: its voice-overs, seasons and
// episodes, driven by the remote. Every focusable control carries its node's
// name as objectName; the arrow keys move between them by the table in
// moveFocus().
FocusScope {
    id: screen
    property var anime
    readonly property TvKodikCatalogScreenState catalog: catalogState
    readonly property real margin: FormFactor.tvScaledAt(FormFactor.tvUiScale, 28, 40, 18)

    objectName: "tvKodikVoiceScope"
    focus: true

    TvKodikCatalogScreenState {
        id: catalogState
        anime: screen.anime
        onFocusPrimaryRequested: screen.later(() => screen.focusPrimaryAction())
        onRestoreFocusRequested: screen.restoreFocusAfterPlayer()
        onFocusSelectedEpisodeRequested: screen.later(() => screen.focusSelectedEpisode())
        onRevealSelectedEpisodeRequested: (animate) => screen.later(() => episodePanel.revealSelected(animate))
        onRevealSelectedTranslationRequested: screen.later(() => screen.revealSelectedTranslation())
        onSearchCleared: episodePanel.clearSearchField()
        onSearchUnfocusRequested: screen.unfocusSearch()
    }
    Component.onCompleted: {
        catalogState.created();
        screen.later(() => screen.focusPrimaryAction());
    }
    Component.onDestruction: catalogState.dispose()

    // Work for after the current event, in the order asked.
    Timer {
        id: deferred
        objectName: "tvKodikDeferredWork"
        property var queue: []
        interval: 0
        onTriggered: {
            const work = deferred.queue;
            deferred.queue = [];
            for (const step of work)
                step();
        }
    }
    function later(step) {
        deferred.queue.push(step);
        deferred.start();
    }

    // The search field gives its focus back to the page itself. Asking the
    // page to take focus would do nothing: it holds it already, through the
    // field inside it.
    function unfocusSearch() {
        if (episodePanel.searchField.activeFocus)
            episodePanel.searchField.focus = false;
    }

    function close() {
        if (screen.StackView.view && screen.StackView.view.depth > 1)
            screen.StackView.view.pop();
    }

    // ---- focus helpers -------------------------------------------------------------------------
    function canTake(item) { return !!item && item.visible && item.enabled; }
    function focusItem(item) {
        if (!screen.canTake(item))
            return false;
        item.forceActiveFocus();
        return item.activeFocus;
    }
    function focusHeaderButton(preferRefresh) {
        return preferRefresh ? (screen.focusItem(backHeader.refresh) || screen.focusItem(backHeader.back))
                             : (screen.focusItem(backHeader.back) || screen.focusItem(backHeader.refresh));
    }
    function actionNodes() {
        const nodes = [];
        for (const item of [playButton, restartButton, lastButton]) {
            if (screen.canTake(item) || item.activeFocus)
                nodes.push(item);
        }
        return nodes;
    }
    function focusActionButton(index) {
        const nodes = screen.actionNodes();
        if (nodes.length === 0 || !catalogBody.visible)
            return false;
        const at = Math.max(0, Math.min(index || 0, nodes.length - 1));
        if (screen.focusItem(nodes[at]))
            return true;
        for (const node of nodes) {
            if (screen.focusItem(node))
                return true;
        }
        return false;
    }
    // Retried while the item is not built yet: at most 8 times, waiting
    // base + 35 ms more each time.
    function retry(attempt, base, fn) {
        if (attempt >= 8)
            return;
        const timer = Qt.createQmlObject("import QtQuick; Timer {}", screen);
        timer.interval = base + 35 * attempt;
        timer.triggered.connect(function() {
            timer.destroy();
            fn(attempt + 1);
        });
        timer.start();
    }
    function focusTranslationAt(index, attempt) {
        const count = catalogState.translations.length;
        if (count === 0 || !catalogBody.visible)
            return false;
        const at = Math.max(0, Math.min(index, count - 1));
        catalogState.focusedTranslationIndex = at;
        translationRow.scrollTo(at);
        screen.later(() => translationRow.revealTile(at));
        const tile = translationRow.list.itemAtIndex(at);
        if (!screen.focusItem(tile))
            screen.retry(attempt || 0, 45, function(next) { screen.focusTranslationAt(at, next); });
        return true;
    }
    function focusSelectedTranslation() {
        const index = catalogState.selectedTranslationIndex;
        return index >= 0 && screen.focusTranslationAt(index, 0);
    }
    function revealSelectedTranslation() {
        const index = catalogState.selectedTranslationIndex;
        if (index < 0)
            return;
        translationRow.scrollTo(index);
        screen.later(() => translationRow.revealTile(index));
    }
    function focusSeasonAt(index) {
        const count = catalogState.seasons.length;
        if (count === 0 || !seasonRow.visible)
            return false;
        const at = Math.max(0, Math.min(index, count - 1));
        // A chip not built yet is jumped to; a built one glides into view.
        if (!seasonRow.list.itemAtIndex(at))
            seasonRow.list.positionViewAtIndex(at, ListView.Contain);
        const focused = screen.focusItem(seasonRow.list.itemAtIndex(at));
        screen.later(() => seasonRow.reveal(at));
        return focused;
    }
    function focusSelectedSeason() {
        const index = catalogState.selectedSeasonIndex;
        return index >= 0 && screen.focusSeasonAt(index);
    }
    function focusEpisodeAt(index, atStart, attempt) {
        const count = catalogState.episodes.length;
        if (count === 0 || !catalogBody.visible)
            return false;
        const at = Math.max(0, Math.min(index, count - 1));
        catalogState.selectEpisodeAt(at);
        episodePanel.reveal(at, atStart, true);
        if (!screen.focusItem(episodePanel.row(at)))
            screen.retry(attempt || 0, 55, function(next) { screen.focusEpisodeAt(at, atStart, next); });
        return true;
    }
    function focusSelectedEpisode() {
        const index = catalogState.selectedEpisodeIndex;
        return index >= 0 && screen.focusEpisodeAt(index, false, 0);
    }
    function multipleSeasons() { return catalogState.seasons.length >= 2; }
    function fUp() { return screen.focusSelectedTranslation() || screen.focusHeaderButton(false); }
    function fDown() { return screen.focusActionButton(0) || screen.focusSelectedEpisode(); }
    function seasonsUp() { return (screen.multipleSeasons() && screen.focusSelectedSeason()) || screen.fUp(); }

    function focusPrimaryAction() {
        if (catalogState.loading)
            return;
        if (!screen.focusItem(playButton))
            screen.focusItem(backHeader.back);
    }
    function attemptRestore() {
        if (catalogState.opening)
            return false;
        return screen.focusSelectedEpisode() || screen.focusActionButton(0) || screen.focusHeaderButton(false);
    }
    function restoreFocusAfterPlayer() {
        screen.unfocusSearch();
        screen.forceActiveFocus();
        catalogState.hideKeyboard();
        screen.later(() => {
            if (!screen.attemptRestore())
                restoreRetry.restart();
        });
    }
    // The one further try after the player, for rows built a little later.
    Timer {
        id: restoreRetry
        interval: 160
        onTriggered: screen.attemptRestore()
    }

    // ---- which control holds focus ---------------------------------------------------------------
    function indexWithFocus(list, count) {
        for (let i = 0; i < count; ++i) {
            const item = list.itemAtIndex(i);
            if (item && item.activeFocus)
                return i;
        }
        return -1;
    }

    function moveFocus(key) {
        const left = key === Qt.Key_Left, right = key === Qt.Key_Right, up = key === Qt.Key_Up;
        const down = key === Qt.Key_Down;
        if (backHeader.back.activeFocus || backHeader.refresh.activeFocus) {
            if (left) screen.focusHeaderButton(false);
            else if (right) screen.focusHeaderButton(true);
            else if (down) {
                if (unavailableBody.visible) screen.focusItem(retryButton);
                else screen.focusSelectedTranslation() || screen.fDown();
            }
            return;
        }
        if (retryButton.activeFocus) {
            if (up) screen.focusHeaderButton(true);
            return;
        }
        const t = screen.indexWithFocus(translationRow.list, catalogState.translations.length);
        if (t >= 0) {
            if (left) screen.focusTranslationAt(t - 1, 0);
            else if (right) screen.focusTranslationAt(t + 1, 0);
            else if (up) screen.focusHeaderButton(t > catalogState.translations.length / 2);
            else if (screen.multipleSeasons() && screen.focusSelectedSeason()) {}
            else screen.fDown();
            return;
        }
        const s = screen.indexWithFocus(seasonRow.list, catalogState.seasons.length);
        if (s >= 0) {
            if (left) screen.focusSeasonAt(s - 1);
            else if (right) screen.focusSeasonAt(s + 1);
            else if (up) screen.fUp();
            else screen.fDown();
            return;
        }
        if (episodePanel.searchField.activeFocus) {
            if (left) screen.focusActionButton(0) || screen.focusHeaderButton(false);
            else if (right) screen.focusItem(episodePanel.sortButton);
            else if (up) screen.seasonsUp();
            else screen.focusSelectedEpisode();
            return;
        }
        if (episodePanel.sortButton.activeFocus) {
            if (left) screen.focusItem(episodePanel.searchField);
            else if (up) screen.seasonsUp();
            else if (down) screen.focusSelectedEpisode();
            return;
        }
        const e = episodePanel.focusedRow();
        if (e >= 0) {
            if (left) screen.focusActionButton(0) || screen.focusItem(episodePanel.searchField);
            else if (up) {
                if (e === 0) screen.focusItem(episodePanel.searchField);
                else screen.focusEpisodeAt(e - 1, true, 0);
            } else if (down && e < catalogState.episodes.length - 1) screen.focusEpisodeAt(e + 1, false, 0);
            return;
        }
        const nodes = screen.actionNodes();
        const a = nodes.findIndex(function(node) { return node.activeFocus; });
        if (a >= 0) {
            if (left) {
                if (a === 0) screen.focusHeaderButton(false);
                else screen.focusActionButton(a - 1);
            } else if (right) {
                if (a < nodes.length - 1) screen.focusActionButton(a + 1);
                else screen.focusSelectedEpisode() || screen.focusItem(episodePanel.sortButton);
            } else if (up) screen.seasonsUp();
            else screen.focusSelectedEpisode() || screen.focusItem(episodePanel.searchField);
            return;
        }
        screen.focusTranslationAt(catalogState.focusedTranslationIndex, 0) || screen.focusActionButton(0)
            || screen.focusSelectedEpisode() || screen.focusSelectedTranslation() || screen.focusHeaderButton(false);
    }

    // Back: clear the search, then leave it, then close.
    function handleBack() {
        const field = episodePanel.searchField;
        if (!field.activeFocus) {
            screen.close();
        } else if (field.text.trim() !== "") {
            episodePanel.clearSearchField();
            catalogState.searchText = "";
        } else {
            screen.unfocusSearch();
            catalogState.hideKeyboard();
            screen.later(() => screen.focusItem(episodePanel.sortButton) || screen.focusSelectedEpisode());
        }
    }
    function typeSearchDigit(digit) {
        const field = episodePanel.searchField;
        const text = (field.text + digit).trim();
        field.text = text;
        field.cursorPosition = text.length;
        catalogState.searchText = text;
        if (catalogBody.visible)
            screen.focusItem(field);
    }

    // Key-down only: the repeats of a held key are swallowed, not acted on.
    function onKey(event) {
        const key = event.key;
        const arrow = key === Qt.Key_Left || key === Qt.Key_Right || key === Qt.Key_Up || key === Qt.Key_Down;
        const back = key === Qt.Key_Escape || key === Qt.Key_Back;
        if (event.isAutoRepeat)
            return arrow || back;
        if (back) {
            screen.handleBack();
            return true;
        }
        const digit = catalogState.digitOfKey(key);
        if (digit !== "" && !episodePanel.searchField.activeFocus) {
            screen.typeSearchDigit(digit);
            return true;
        }
        if (arrow) {
            screen.moveFocus(key);
            return true;
        }
        return false;
    }
    Keys.onPressed: (event) => { event.accepted = screen.onKey(event); }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    Column {
        id: page
        x: screen.margin
        y: screen.margin
        width: screen.width - 2 * screen.margin
        height: screen.height - 2 * screen.margin
        spacing: 14

        // The header: Back, the title with its subtitle, Refresh.
        Item {
            id: backHeader
            property alias back: backButton
            property alias refresh: refreshButton
            width: page.width
            height: 64

            FocusableTapCard {
                id: backButton
                objectName: "tvKodikVoiceBack"
                width: backContent.implicitWidth
                height: 56
                anchors.verticalCenter: parent.verticalCenter
                autofocus: true
                focusScale: 1.03
                tapAction: function() { screen.close(); }
                TvKodikCompactButton {
                    id: backContent
                    focused: backButton.activeFocus
                    anchors.fill: parent
                    icon: "arrow_back"
                    label: qsTr("Назад")
                }
            }
            Column {
                anchors.left: backButton.right
                anchors.leftMargin: 18
                anchors.right: refreshButton.left
                anchors.rightMargin: 18
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    objectName: "tvKodikVoiceTitle"
                    width: parent.width
                    text: catalogState.title
                    color: "white"
                    font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 26, 30, 20)
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "tvKodikVoiceSubtitle"
                    width: parent.width
                    text: catalogState.headerSubtitle
                    color: Qt.rgba(1, 1, 1, 0.66)
                    font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 16, 18, 13)
                    elide: Text.ElideRight
                }
            }
            FocusableTapCard {
                id: refreshButton
                objectName: "tvKodikVoiceRefresh"
                width: refreshContent.implicitWidth
                height: 56
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                focusScale: 1.03
                tapAction: function() { catalogState.reload(); }
                TvKodikCompactButton {
                    id: refreshContent
                    focused: refreshButton.activeFocus
                    anchors.fill: parent
                    icon: "refresh"
                    label: qsTr("Обновить")
                }
            }
        }

        // Loading.
        Item {
            id: loadingBody
            objectName: "tvKodikVoiceLoading"
            visible: catalogState.loading
            width: page.width
            height: page.height - backHeader.height - page.spacing
            Column {
                anchors.centerIn: parent
                spacing: 16
                AppBusyIndicator {
                    running: loadingBody.visible
                    width: 48
                    height: 48
                    anchors.horizontalCenter: parent.horizontalCenter
                }
                Text {
                    text: qsTr("Загружаем TV-каталог озвучек и серий…")
                    color: Qt.rgba(1, 1, 1, 0.8)
                    font.pixelSize: 18
                    anchors.horizontalCenter: parent.horizontalCenter
                }
            }
        }

        // Unavailable.
        Item {
            id: unavailableBody
            objectName: "tvKodikVoiceUnavailable"
            visible: !catalogState.loading && catalogState.unavailable
            width: page.width
            height: page.height - backHeader.height - page.spacing
            Rectangle {
                anchors.centerIn: parent
                width: Math.min(760, parent.width)
                height: unavailableColumn.implicitHeight + 56
                radius: 26
                color: Qt.rgba(1, 1, 1, 0.06)
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.12)
                Column {
                    id: unavailableColumn
                    anchors.centerIn: parent
                    width: parent.width - 56
                    spacing: 14
                    AppIcon {
                        name: "voice_over_off"
                        size: 52
                        color: Qt.rgba(1, 1, 1, 0.8)
                        anchors.horizontalCenter: parent.horizontalCenter
                    }
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: qsTr("Список озвучек пока недоступен")
                        color: "white"
                        font.pixelSize: 24
                        font.weight: Font.Bold
                        wrapMode: Text.Wrap
                    }
                    Text {
                        objectName: "tvKodikVoiceUnavailableText"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: catalogState.loadError !== "" ? catalogState.loadError
                                                            : qsTr("Повторите загрузку немного позже.")
                        color: Qt.rgba(1, 1, 1, 0.7)
                        font.pixelSize: 17
                        wrapMode: Text.Wrap
                    }
                    FocusableTapCard {
                        id: retryButton
                        objectName: "tvKodikVoiceRetry"
                        width: retryContent.implicitWidth
                        height: 56
                        anchors.horizontalCenter: parent.horizontalCenter
                        focusScale: 1.03
                        tapAction: function() { catalogState.reload(); }
                        TvKodikCompactButton {
                            id: retryContent
                            focused: retryButton.activeFocus
                            anchors.fill: parent
                            icon: "refresh"
                            label: qsTr("Повторить")
                        }
                    }
                }
            }
        }

        // The catalog.
        Column {
            id: catalogBody
            objectName: "tvKodikVoiceCatalogBody"
            visible: !catalogState.loading && !catalogState.unavailable
            width: page.width
            height: page.height - backHeader.height - page.spacing
            spacing: 14

            Rectangle {
                id: translationRow
                property alias list: translationList
                width: parent.width
                height: 96
                radius: 22
                color: Qt.rgba(1, 1, 1, 0.04)
                function scrollTo(index) {
                    const view = translationList;
                    if (view.width <= 0)
                        return;
                    const leftEdge = index * 310, rightEdge = leftEdge + 310;
                    let target = -1;
                    if (leftEdge < view.contentX + 18)
                        target = leftEdge - 18;
                    else if (rightEdge > view.contentX + view.width - 18)
                        target = rightEdge - view.width + 18;
                    if (target < 0 && leftEdge >= view.contentX + 18)
                        return;
                    target = Math.max(0, Math.min(target, Math.max(0, view.contentWidth - view.width)));
                    if (Math.abs(target - view.contentX) >= 1) {
                        translationScroll.to = target;
                        translationScroll.restart();
                    }
                }
                // Once built and laid out, the tile wholly in view: past the
                // row's end it is brought back to it over 160 ms.
                function revealTile(index) {
                    const view = translationList;
                    const tile = view.itemAtIndex(index);
                    if (!tile || view.width <= 0)
                        return;
                    // Where the row is going, when it glides.
                    const offset = translationScroll.running ? translationScroll.to : view.contentX;
                    const end = tile.x + tile.width;
                    if (end <= offset + view.width)
                        return;
                    const target = Math.min(end - view.width, Math.max(0, view.contentWidth - view.width));
                    if (Math.abs(target - view.contentX) < 1)
                        return;
                    translationScroll.stop();
                    tileReveal.to = target;
                    tileReveal.restart();
                }
                NumberAnimation {
                    id: tileReveal
                    target: translationList
                    property: "contentX"
                    duration: 160
                    easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1, 1, 1]
                }
                ListView {
                    id: translationList
                    objectName: "tvKodikTranslationRow"
                    anchors.fill: parent
                    anchors.margins: 8
                    orientation: ListView.Horizontal
                    spacing: 10
                    clip: true
                    cacheBuffer: 1800
                    model: catalogState.translationKeys
                    currentIndex: -1
                    keyNavigationEnabled: false
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.horizontal: AppScrollBar { policy: ScrollBar.AsNeeded }
                    NumberAnimation on contentX {
                        id: translationScroll
                        running: false
                        duration: 150
                        easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1, 1, 1]
                    }
                    delegate: FocusableTapCard {
                        id: tileCard
                        required property string modelData
                        required property int index
                        readonly property var item: catalogState.translations[tileCard.index] || ({})
                        objectName: "tvKodikTranslation" + tileCard.modelData
                        width: 300
                        height: translationList.height
                        focusScale: 1.01
                        tapAction: function() { catalogState.selectTranslationAt(tileCard.index); }
                        focusedAction: function() {
                            catalogState.focusedTranslationIndex = tileCard.index;
                            translationRow.scrollTo(tileCard.index);
                            screen.later(() => translationRow.revealTile(tileCard.index));
                        }
                        TvTranslationTile {
                            anchors.fill: parent
                            focused: tileCard.activeFocus
                            item: tileCard.item
                        }
                    }
                }
            }

            Item {
                id: seasonRow
                property alias list: seasonList
                // Makes chip `index` fully visible: a glide of 160 ms.
                function reveal(index) {
                    const chip = seasonList.itemAtIndex(index);
                    if (!chip || seasonList.width <= 0)
                        return;
                    const left = chip.x - seasonList.originX, right = left + chip.width;
                    let target = -1;
                    if (right > seasonList.contentX - seasonList.originX + seasonList.width)
                        target = right - seasonList.width;
                    else if (left < seasonList.contentX - seasonList.originX)
                        target = left;
                    if (target < 0)
                        return;
                    target = Math.max(0, Math.min(target, Math.max(0, seasonList.contentWidth - seasonList.width)))
                             + seasonList.originX;
                    if (Math.abs(target - seasonList.contentX) >= 1) {
                        seasonScroll.to = target;
                        seasonScroll.restart();
                    }
                }
                visible: catalogState.seasons.length > 1
                width: parent.width
                height: visible ? 62 : 0
                ListView {
                    id: seasonList
                    objectName: "tvKodikSeasonRow"
                    anchors.fill: parent
                    orientation: ListView.Horizontal
                    spacing: 10
                    clip: true
                    model: catalogState.seasonKeys
                    currentIndex: -1
                    keyNavigationEnabled: false
                    NumberAnimation on contentX {
                        id: seasonScroll
                        running: false
                        duration: 160
                        easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1, 1, 1]
                    }
                    delegate: FocusableTapCard {
                        id: chipCard
                        required property string modelData
                        required property int index
                        readonly property var item: catalogState.seasons[chipCard.index] || ({})
                        objectName: "tvKodikSeason" + chipCard.modelData
                        width: seasonChip.implicitWidth
                        height: seasonList.height
                        focusScale: 1.01
                        tapAction: function() { catalogState.selectSeason(chipCard.item.number); }
                        focusedAction: function() { screen.later(() => seasonRow.reveal(chipCard.index)); }
                        TvCatalogChip {
                            id: seasonChip
                            focused: chipCard.activeFocus
                            anchors.fill: parent
                            icon: chipCard.item.selected ? "check" : "layers"
                            text: chipCard.item.label
                            color: chipCard.item.selected
                                   ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.34)
                                   : Qt.rgba(1, 1, 1, 0.08)
                            Behavior on color { ColorAnimation { duration: 150 } }
                        }
                    }
                }
            }

            Rectangle {
                id: fallbackNotice
                objectName: "tvKodikVoiceFallbackNotice"
                visible: catalogState.fallbackNotice
                width: parent.width
                height: visible ? 52 : 0
                radius: 16
                color: Qt.rgba(1, 0.75, 0.2, 0.14)
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 16
                    spacing: 10
                    AppIcon { name: "info"; size: 22; color: "#ffd27a"; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        text: qsTr("Показан резервный список. Обновите каталог, чтобы увидеть все озвучки и серии.")
                        color: "white"
                        font.pixelSize: 16
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }

            // The details and the episodes: side by side on a wide area, else stacked.
            Item {
                id: panels
                objectName: "tvKodikVoicePanels"
                readonly property bool sideBySide: catalogState.panelsSideBySide(width, height)
                readonly property real gap: 16
                width: parent.width
                height: catalogBody.height - translationRow.height - seasonRow.height - fallbackNotice.height
                        - 3 * catalogBody.spacing

                Rectangle {
                    id: detailsPanel
                    objectName: "tvKodikVoiceDetails"
                    readonly property var info: catalogState.details
                    width: panels.sideBySide ? (panels.width - panels.gap) * 11 / 20 : panels.width
                    height: panels.sideBySide ? panels.height : (panels.height - panels.gap) * 10 / 22
                    radius: 24
                    color: Qt.rgba(1, 1, 1, 0.05)
                    clip: true

                    Rectangle {
                        id: picture
                        x: 12
                        y: 12
                        width: parent.width - 24
                        height: parent.height - 24 - actionRow.height - resumeTile.height - 24
                        radius: 18
                        color: "#0b1a33"
                        clip: true
                        RoundedClip {
                            anchors.fill: parent
                            radius: parent.radius
                            AppImage {
                                id: backdropImage
                                objectName: "tvKodikVoiceBackdrop"
                                anchors.fill: parent
                                // A picture that fails leaves the plain dark area.
                                opacity: backdropImage.failed ? 0 : 1
                                visible: source !== ""
                                source: detailsPanel.info.backdrop || ""
                            }
                        }
                        Rectangle {
                            anchors.fill: parent
                            gradient: Gradient {
                                GradientStop { position: 0.35; color: Qt.rgba(0, 0, 0, 0) }
                                GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.82) }
                            }
                        }
                        Column {
                            x: 20
                            width: parent.width - 40
                            anchors.bottom: parent.bottom
                            anchors.bottomMargin: 18
                            spacing: 4
                            Text {
                                objectName: "tvKodikVoiceHeading"
                                width: parent.width
                                text: detailsPanel.info.heading || ""
                                color: "white"
                                font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 28, 34, 22)
                                font.weight: Font.Bold
                                elide: Text.ElideRight
                            }
                            Text {
                                width: parent.width
                                text: detailsPanel.info.subheading || ""
                                color: Qt.rgba(1, 1, 1, 0.78)
                                font.pixelSize: 17
                                maximumLineCount: 2
                                wrapMode: Text.Wrap
                                elide: Text.ElideRight
                            }
                        }
                    }
                    TvResumeProgressTile {
                        id: resumeTile
                        objectName: "tvKodikVoiceProgressSummary"
                        visible: !!detailsPanel.info.hasProgress
                        x: 12
                        anchors.top: picture.bottom
                        anchors.topMargin: visible ? 12 : 0
                        width: parent.width - 24
                        height: visible ? implicitHeight : 0
                        text: detailsPanel.info.summary || ""
                        fraction: detailsPanel.info.fraction || 0
                        completed: !!detailsPanel.info.completed
                    }
                    Row {
                        id: actionRow
                        x: 12
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 12
                        width: parent.width - 24
                        height: 66
                        spacing: 12
                        FocusableTapCard {
                            id: playButton
                            objectName: "tvKodikVoicePlay"
                            width: actionRow.width - (restartButton.visible ? restartButton.width + actionRow.spacing : 0)
                                   - lastButton.width - actionRow.spacing
                            height: 66
                            borderRadius: 22
                            focusScale: 1.03
                            enabled: !!detailsPanel.info.hasEpisode
                            tapAction: function() { catalogState.openSelected(false); }
                            TvCatalogPrimaryButton {
                                anchors.fill: parent
                                focused: playButton.activeFocus
                                icon: detailsPanel.info.playIcon || "play_arrow"
                                label: detailsPanel.info.playLabel || ""
                                busy: catalogState.opening
                            }
                        }
                        FocusableTapCard {
                            id: restartButton
                            objectName: "tvKodikVoiceRestart"
                            visible: !!detailsPanel.info.restartVisible
                            width: visible ? restartContent.implicitWidth : 0
                            height: 66
                            borderRadius: 22
                            focusScale: 1.03
                            tapAction: function() { catalogState.openSelected(true); }
                            TvCatalogSecondaryButton {
                                id: restartContent
                                focused: restartButton.activeFocus
                                anchors.fill: parent
                                icon: "restart_alt"
                                label: qsTr("С начала")
                            }
                        }
                        FocusableTapCard {
                            id: lastButton
                            objectName: "tvKodikVoiceContinue"
                            width: lastContent.implicitWidth
                            height: 66
                            borderRadius: 22
                            focusScale: 1.03
                            tapAction: function() { catalogState.openLast(); }
                            TvCatalogSecondaryButton {
                                id: lastContent
                                focused: lastButton.activeFocus
                                anchors.fill: parent
                                icon: "history"
                                label: qsTr("Последнее")
                            }
                        }
                    }
                }

                TvKodikEpisodePanel {
                    id: episodePanel
                    catalog: catalogState
                    x: panels.sideBySide ? detailsPanel.width + panels.gap : 0
                    y: panels.sideBySide ? 0 : detailsPanel.height + panels.gap
                    width: panels.sideBySide ? panels.width - detailsPanel.width - panels.gap : panels.width
                    height: panels.sideBySide ? panels.height : panels.height - detailsPanel.height - panels.gap
                    onSearchFocusLeft: screen.unfocusSearch()
                    onSubmitted: {
                        if (!catalogState.submitSearch())
                            AppToast.showText(screen, qsTr("Серия не найдена."));
                    }
                    onBackPressed: screen.handleBack()
                    onArrowPressed: (key) => screen.moveFocus(key)
                }
            }
        }
    }
}
