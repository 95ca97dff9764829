pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Images
import Quorvinel.Core.Ui
import Quorvinel.Player.Kodik.Catalog

// The voice-over catalog of the watch tab: the translation card, the season
// chips, the toolbar (continue or search, sort, launch settings) and the
// episode list. A row hands its episode to the watch tab (choiceMade).
Item {
    id: catalog
    objectName: "kodikVoiceCatalog"

    property int animeId: 0
    property string titleText
    property int episodeCount: 0
    property bool compact: false
    property string playerLink: ""
    readonly property KodikVoiceCatalogState catalogState: voices

    // The watch tab opens the player for it and completes its ticket.
    signal choiceMade(var choice)

    readonly property color accent: "#4A90FF"
    readonly property real windowWidth: catalog.Window.width > 0 ? catalog.Window.width : catalog.width
    readonly property real windowHeight: catalog.Window.height > 0 ? catalog.Window.height : catalog.height
    readonly property bool menuMode: !catalog.compact && catalog.windowWidth >= 720
    readonly property real gap: catalog.compact ? 10 : catalog.width >= 560 ? 16 : 12
    readonly property real toolbarHeight: catalog.compact ? 48 : 50

    implicitHeight: catalog.compact ? 420 : 520

    KodikVoiceCatalogState {
        id: voices
        onLaunchRequested: function(choice) { catalog.choiceMade(choice) }
        onRevealRequested: function(index, animate) { list.reveal(index, animate) }
        onScrollToTopRequested: {
            revealScroll.stop();
            list.positionViewAtBeginning();
        }
        onSearchCleared: search.text = ""
    }
    // Enter, Return and Space press what a mouse would tap.
    function isActivateKey(event) {
        return !event.isAutoRepeat
               && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space);
    }
    function applyView() { voices.setView(catalog.animeId, catalog.playerLink, catalog.episodeCount) }
    onAnimeIdChanged: catalog.applyView()
    onPlayerLinkChanged: catalog.applyView()
    onEpisodeCountChanged: catalog.applyView()
    Component.onCompleted: {
        catalog.applyView();
        voices.created();
    }
    Component.onDestruction: voices.dispose()

    Rectangle {
        anchors.fill: parent
        radius: catalog.compact ? 16 : 20
        color: AppColors.card
        border.color: AppColors.outlineVariant
        border.width: 1
    }

    // Loading.
    Column {
        objectName: "kodikCatalogLoading"
        anchors.centerIn: parent
        spacing: 12
        visible: voices.loading
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: voices.loading
        }
        Text {
            text: qsTr("Загружаем озвучки и серии…")
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 14
        }
    }

    // Nothing to show.
    Column {
        objectName: "kodikCatalogUnavailable"
        anchors.centerIn: parent
        width: Math.min(catalog.width - 32, 420)
        spacing: 10
        visible: !voices.loading && voices.unavailable
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "voice_over_off"
            size: 40
            color: AppColors.surfaceForegroundVariant
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("Список озвучек пока недоступен")
            color: AppColors.surfaceForeground
            font.pixelSize: 16
            font.bold: true
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: voices.loadError !== "" ? voices.loadError : qsTr("Повторите загрузку немного позже.")
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 13
        }
        FocusableTapCard {
            objectName: "kodikCatalogRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            padding: 10
            tapAction: function() { voices.retry() }
            Row {
                spacing: 6
                AppIcon { name: "refresh"; size: 18; color: catalog.accent }
                Text { text: qsTr("Повторить"); color: catalog.accent; font.pixelSize: 14 }
            }
        }
    }

    // The catalog.
    Column {
        id: body
        objectName: "kodikCatalogBody"
        visible: !voices.loading && !voices.unavailable
        x: catalog.gap
        y: catalog.gap
        width: catalog.width - 2 * catalog.gap
        height: catalog.height - 2 * catalog.gap
        spacing: catalog.compact ? 8 : 10

        // The header block on its own surface over the list: the card, the
        // continue block, the notice, the seasons and the toolbar.
        Rectangle {
            id: headerBlock
            objectName: "kodikCatalogHeader"
            width: body.width
            height: headerColumn.implicitHeight + 2 * headerColumn.y
            radius: catalog.compact ? 14 : 16
            color: Qt.alpha(catalog.accent, AppColors.dark ? 0.05 : 0.03)
            border.color: AppColors.outlineVariant
            border.width: 1
            Column {
                id: headerColumn
                x: catalog.compact ? 6 : 8
                y: headerColumn.x
                width: headerBlock.width - 2 * headerColumn.x
                spacing: body.spacing

                // The translation card.
                Rectangle {
                    id: translationCard
                    objectName: "kodikCatalogTranslationCard"
                    width: headerColumn.width
                    height: catalog.compact ? 58 : 66
                    radius: 14
                    color: Qt.alpha(catalog.accent, 0.08)
                    border.color: Qt.alpha(catalog.accent, 0.35)
                    border.width: 1
                    readonly property bool enabledCard: !voices.opening && voices.translations.length > 0
                    Rectangle {
                        id: badge
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        width: catalog.compact ? 40 : 46
                        height: width
                        radius: 12
                        color: Qt.alpha(catalog.accent, 0.16)
                        AppIcon {
                            anchors.centerIn: parent
                            name: voices.translationIsSubtitles ? "subtitles" : "record_voice_over"
                            size: 22
                            color: catalog.accent
                        }
                    }
                    Column {
                        anchors.left: badge.right
                        anchors.leftMargin: 10
                        anchors.right: pill.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        Row {
                            spacing: 4
                            AppIcon { name: voices.translationIsSubtitles ? "subtitles" : "mic"; size: 14; color: AppColors.surfaceForegroundVariant }
                            Text { text: qsTr("Выбранная озвучка"); color: AppColors.surfaceForegroundVariant; font.pixelSize: 12; elide: Text.ElideRight }
                        }
                        Text {
                            objectName: "kodikCatalogTranslationTitle"
                            width: parent.width
                            text: voices.translationTitle
                            color: AppColors.surfaceForeground
                            font.pixelSize: catalog.compact ? 15 : 16
                            font.bold: true
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                    Row {
                        id: pill
                        anchors.right: parent.right
                        anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        CountPill {
                            anchors.verticalCenter: parent.verticalCenter
                            count: voices.translationCount
                            selected: true
                        }
                        AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "expand_more"; size: 22; color: AppColors.surfaceForeground }
                    }
                    function activate() {
                        if (translationCard.enabledCard)
                            catalog.menuMode ? translationMenu.open() : translationSheet.open();
                    }
                    activeFocusOnTab: true
                    Keys.onPressed: (event) => {
                        if (catalog.isActivateKey(event)) {
                            event.accepted = true;
                            translationCard.activate();
                        }
                    }
                    FocusRing { shown: translationCard.activeFocus }
                    TapHandler {
                        enabled: translationCard.enabledCard
                        onTapped: translationCard.activate()
                    }
                    ToolTip.visible: catalog.menuMode && cardHover.hovered
                    ToolTip.text: qsTr("Выбрать озвучку")
                    HoverHandler { id: cardHover }
                }

                // The continue block under the card, for seasons of more than 10 entries.
                ContinueBlock {
                    width: headerColumn.width
                    toolbarForm: false
                    visible: voices.continueVisible && !voices.continueInToolbar
                }

                // The fallback notice.
                Rectangle {
                    objectName: "kodikCatalogFallbackNotice"
                    visible: voices.fallbackNotice
                    width: headerColumn.width
                    height: noticeText.implicitHeight + 16
                    radius: 12
                    color: Qt.alpha("#F5A623", 0.14)
                    AppIcon { id: noticeIcon; x: 10; anchors.verticalCenter: parent.verticalCenter; name: "info"; size: 18; color: "#F5A623" }
                    Text {
                        id: noticeText
                        anchors.left: noticeIcon.right
                        anchors.leftMargin: 8
                        anchors.right: parent.right
                        anchors.rightMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        wrapMode: Text.Wrap
                        text: qsTr("Показан резервный список. Обновите его позже, чтобы увидеть все озвучки.")
                        color: AppColors.surfaceForeground
                        font.pixelSize: 13
                    }
                }

                // The season chips.
                ListView {
                    id: seasons
                    objectName: "kodikCatalogSeasons"
                    visible: voices.seasons.length > 0
                    width: headerColumn.width
                    height: visible ? (catalog.compact ? 50 : 54) : 0
                    orientation: ListView.Horizontal
                    spacing: 8
                    clip: true
                    model: voices.seasons
                    delegate: Rectangle {
                        id: chip
                        required property var modelData
                        objectName: "kodikCatalogSeason_" + chip.modelData.number
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        height: 38
                        width: chipRow.implicitWidth + 24
                        radius: 19
                        color: chip.modelData.selected ? Qt.alpha(catalog.accent, 0.2) : AppColors.surfaceNeutral
                        border.color: chip.modelData.selected ? catalog.accent : AppColors.outlineVariant
                        Row {
                            id: chipRow
                            anchors.centerIn: parent
                            spacing: 6
                            AppIcon { name: chip.modelData.selected ? "check" : "layers"; size: 16; color: AppColors.surfaceForeground }
                            Text { text: chip.modelData.label; color: AppColors.surfaceForeground; font.pixelSize: 13 }
                        }
                        activeFocusOnTab: true
                        Keys.onPressed: (event) => {
                            if (catalog.isActivateKey(event)) {
                                event.accepted = true;
                                if (!voices.opening)
                                    voices.selectSeason(chip.modelData.number);
                            }
                        }
                        FocusRing { shown: chip.activeFocus }
                        TapHandler {
                            enabled: !voices.opening
                            onTapped: voices.selectSeason(chip.modelData.number)
                        }
                    }
                }

                // The toolbar.
                Item {
                    id: toolbar
                    objectName: "kodikCatalogToolbar"
                    visible: voices.seasonEntryCount > 0
                    width: headerColumn.width
                    height: visible ? catalog.toolbarHeight : 0
                    readonly property bool narrow: voices.narrowPortrait(catalog.windowWidth, catalog.windowHeight)

                    ContinueBlock {
                        anchors.left: parent.left
                        anchors.right: sort.left
                        anchors.rightMargin: 8
                        height: parent.height
                        visible: voices.continueVisible && voices.continueInToolbar
                    }
                    TextField {
                        id: search
                        objectName: "kodikCatalogSearch"
                        visible: voices.seasonEntryCount > 10
                        anchors.left: parent.left
                        anchors.right: sort.left
                        anchors.rightMargin: 8
                        height: parent.height
                        placeholderText: qsTr("Найти серию")
                        inputMethodHints: Qt.ImhNoPredictiveText
                        leftPadding: 36
                        rightPadding: search.text.length > 0 ? 36 : 12
                        color: AppColors.surfaceForeground
                        placeholderTextColor: AppColors.surfaceForegroundVariant
                        background: Rectangle {
                            radius: 14
                            color: AppColors.inputFill
                            border.color: search.activeFocus ? catalog.accent : AppColors.outlineVariant
                        }
                        onTextChanged: voices.searchText = search.text
                        AppIcon { x: 10; anchors.verticalCenter: parent.verticalCenter; name: "search"; size: 20; color: AppColors.surfaceForegroundVariant }
                        AppIcon {
                            objectName: "kodikCatalogSearchClear"
                            visible: search.text.length > 0
                            anchors.right: parent.right
                            anchors.rightMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            name: "close"
                            size: 18
                            color: AppColors.surfaceForegroundVariant
                            TapHandler { onTapped: search.text = "" }
                            HoverHandler { id: clearHover }
                            ToolTip.visible: clearHover.hovered
                            ToolTip.text: qsTr("Очистить")
                        }
                    }
                    Rectangle {
                        id: sort
                        objectName: "kodikCatalogSort"
                        anchors.right: settingsButton.left
                        anchors.rightMargin: 8
                        height: parent.height
                        width: toolbar.narrow ? parent.height : (catalog.compact ? 112 : 124)
                        Behavior on width { NumberAnimation { duration: 180 } }
                        radius: 14
                        color: AppColors.surfaceNeutral
                        border.color: AppColors.outlineVariant
                        Row {
                            anchors.centerIn: parent
                            spacing: 6
                            AppIcon { name: voices.lastFirst ? "vertical_align_bottom" : "vertical_align_top"; size: 20; color: AppColors.surfaceForeground }
                            Text {
                                objectName: "kodikCatalogSortLabel"
                                visible: !toolbar.narrow
                                anchors.verticalCenter: parent.verticalCenter
                                text: voices.lastFirst ? qsTr("Последняя") : qsTr("1 серия")
                                color: AppColors.surfaceForeground
                                font.pixelSize: 13
                            }
                        }
                        activeFocusOnTab: true
                        Keys.onPressed: (event) => {
                            if (catalog.isActivateKey(event)) {
                                event.accepted = true;
                                if (!voices.opening)
                                    voices.toggleSortOrder();
                            }
                        }
                        FocusRing { shown: sort.activeFocus }
                        TapHandler { enabled: !voices.opening; onTapped: voices.toggleSortOrder() }
                        HoverHandler { id: sortHover }
                        ToolTip.visible: sortHover.hovered
                        ToolTip.text: voices.lastFirst ? qsTr("Сначала последняя серия") : qsTr("Сначала 1 серия")
                    }
                    Rectangle {
                        id: settingsButton
                        objectName: "kodikCatalogLaunchSettings"
                        anchors.right: parent.right
                        width: parent.height
                        height: parent.height
                        radius: 14
                        color: AppColors.surfaceNeutral
                        border.color: AppColors.outlineVariant
                        AppIcon { anchors.centerIn: parent; name: "more_vert"; size: catalog.compact ? 20 : 22; color: AppColors.surfaceForeground }
                        activeFocusOnTab: true
                        Keys.onPressed: (event) => {
                            if (catalog.isActivateKey(event)) {
                                event.accepted = true;
                                if (!voices.opening)
                                    launchSettings.open();
                            }
                        }
                        FocusRing { shown: settingsButton.activeFocus }
                        TapHandler { enabled: !voices.opening; onTapped: launchSettings.open() }
                        HoverHandler { id: settingsHover; cursorShape: voices.opening ? Qt.ArrowCursor : Qt.PointingHandCursor }
                        ToolTip.visible: settingsHover.hovered
                        ToolTip.text: qsTr("Настройки плеера озвучек")
                    }
                }
            }
        }

        // The episode list.
        ListView {
            id: list
            objectName: "kodikCatalogEpisodes"
            width: body.width
            height: Math.max(0, body.height - y)
            clip: true
            spacing: catalog.compact ? 7 : 9
            model: voices.episodes
            // The row at 0.3 of the viewport: a glide of 260 ms, or a jump.
            function reveal(index, animate) {
                const from = list.contentY;
                revealScroll.stop();
                list.positionViewAtIndex(index, ListView.Beginning);
                const to = Math.max(list.originY, list.contentY - list.height * 0.3);
                if (!animate || Math.abs(to - from) < 1) {
                    list.contentY = to;
                    return;
                }
                list.contentY = from;
                revealScroll.from = from;
                revealScroll.to = to;
                revealScroll.start();
            }
            NumberAnimation {
                id: revealScroll
                target: list
                property: "contentY"
                duration: 260
                easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1, 1, 1]
            }
            function report() {
                const rows = [];
                for (let i = 0; i < list.count; ++i) {
                    const item = list.itemAtIndex(i);
                    if (!item || list.height <= 0) continue;
                    const top = (item.y - list.contentY) / list.height;
                    const bottom = (item.y + item.height - list.contentY) / list.height;
                    if (bottom < 0 || top > 1) continue;
                    rows.push({"index": i, "leading": top, "trailing": bottom});
                }
                voices.reportVisibleRows(rows, list.height > 0 && list.visible);
            }
            onContentYChanged: list.report()
            onCountChanged: list.report()
            onHeightChanged: list.report()
            delegate: Rectangle {
                id: row
                required property var modelData
                required property int index
                objectName: "kodikVoiceEpisode_" + row.modelData.slotKey
                width: list.width
                // At least 78 (compact 68): a started row with a title needs
                // room for its status and bar too.
                height: Math.max(catalog.compact ? 68 : 78, texts.implicitHeight + 16)
                radius: 14
                color: row.modelData.selected ? Qt.alpha(catalog.accent, 0.12) : AppColors.surfaceNeutral
                border.color: row.modelData.started || row.modelData.selected ? Qt.alpha(catalog.accent, 0.6) : AppColors.outlineVariant
                border.width: 1
                clip: true
                Rectangle {
                    id: thumb
                    width: catalog.compact ? 64 : 78
                    height: row.height
                    radius: 14
                    color: Qt.alpha(catalog.accent, row.modelData.started ? 0.28 : 0.14)
                    visible: !shotBox.visible
                    Text {
                        anchors.centerIn: parent
                        text: row.modelData.rangeLabel
                        color: AppColors.surfaceForeground
                        font.pixelSize: 18
                        font.bold: true
                    }
                }
                // The screenshot takes the row's rounded left corners: a rounded
                // clip one radius wider, cut square on the right (the row's own
                // `clip` cuts only its box).
                Item {
                    id: shotBox
                    objectName: "kodikVoiceEpisodeShot"
                    width: catalog.compact ? 96 : 120
                    height: row.height
                    clip: true
                    visible: row.modelData.screenshot !== "" && shot.ready
                    RoundedClip {
                        width: shotBox.width + row.radius
                        height: shotBox.height
                        radius: row.radius
                        AppImage {
                            id: shot
                            width: shotBox.width
                            height: shotBox.height
                            source: row.modelData.screenshot
                        }
                    }
                }
                Column {
                    id: texts
                    anchors.left: shotBox.visible ? shotBox.right : thumb.right
                    anchors.leftMargin: 12
                    anchors.right: actions.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 3
                    Row {
                        spacing: 4
                        width: parent.width
                        Text {
                            objectName: "kodikVoiceEpisodeTitle"
                            width: Math.min(implicitWidth, parent.width - (row.modelData.watched ? 20 : 0))
                            text: row.modelData.title
                            color: AppColors.surfaceForeground
                            font.pixelSize: 15
                            font.bold: true
                            elide: Text.ElideRight
                        }
                        AppIcon { visible: row.modelData.watched; name: "check_circle"; size: 16; color: "#3DBB6B" }
                    }
                    Text {
                        visible: row.modelData.subtitle !== ""
                        width: parent.width
                        text: row.modelData.subtitle
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 12
                        elide: Text.ElideRight
                    }
                    Text {
                        objectName: "kodikVoiceEpisodeStatus"
                        visible: row.modelData.started
                        width: parent.width
                        text: row.modelData.status
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 12
                        elide: Text.ElideRight
                    }
                    Rectangle {
                        objectName: "kodikVoiceEpisodeBar"
                        visible: row.modelData.started
                        width: parent.width
                        height: 4
                        radius: 2
                        color: Qt.alpha(AppColors.surfaceForeground, 0.12)
                        Rectangle { width: parent.width * row.modelData.fraction; height: 4; radius: 2; color: catalog.accent }
                    }
                }
                // Enter opens the episode; the menu key offers "Начать сначала".
                activeFocusOnTab: true
                Keys.onPressed: (event) => {
                    if (catalog.isActivateKey(event)) {
                        event.accepted = true;
                        if (!voices.opening)
                            voices.openEpisodeAt(row.index, false);
                    } else if (event.key === Qt.Key_Menu && row.modelData.started) {
                        event.accepted = true;
                        rowMenu.open();
                    }
                }
                FocusRing {
                    shown: row.activeFocus
                    anchors.margins: 1
                }
                TapHandler {
                    enabled: !voices.opening
                    // The icons on the right take their own clicks: the row's
                    // would open the episode under the menu, or a second time.
                    onTapped: (point) => {
                        const at = row.mapToItem(actions, point.position.x, point.position.y)
                        if (!actions.childAt(at.x, at.y))
                            voices.openEpisodeAt(row.index, false)
                    }
                }
                Row {
                    id: actions
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    AppIcon {
                        objectName: "kodikVoiceEpisodeAction"
                        name: row.modelData.resumable ? "play_circle" : row.modelData.watched ? "replay" : "play_arrow"
                        size: 28
                        color: catalog.accent
                        TapHandler {
                            property string sharesPressBecause: "the row's tap leaves presses on its icons alone"
                            enabled: !voices.opening
                            onTapped: voices.openEpisodeAt(row.index, false)
                        }
                        HoverHandler { id: actionHover }
                        ToolTip.visible: actionHover.hovered
                        ToolTip.text: row.modelData.resumable ? qsTr("Продолжить просмотр")
                                    : row.modelData.watched ? qsTr("Посмотреть снова") : qsTr("Открыть серию")
                    }
                    AppIcon {
                        objectName: "kodikVoiceEpisodeMore"
                        visible: row.modelData.started
                        name: "more_vert"
                        size: 24
                        color: AppColors.surfaceForegroundVariant
                        TapHandler {
                            property string sharesPressBecause: "the row's tap leaves presses on its icons alone"
                            onTapped: rowMenu.open()
                        }
                        HoverHandler { id: moreHover }
                        ToolTip.visible: moreHover.hovered
                        ToolTip.text: qsTr("Дополнительно")
                        Menu {
                            id: rowMenu
                            // As wide as its item needs, so "Начать сначала" is never cut,
                            // and opening leftwards under the button, which sits at the row's end.
                            width: Math.max(implicitWidth, restartItem.implicitWidth + leftPadding + rightPadding)
                            x: parent.width - width
                            y: parent.height
                            MenuItem {
                                id: restartItem
                                objectName: "kodikVoiceEpisodeRestart"
                                text: qsTr("Начать сначала")
                                icon.name: "restart_alt"
                                onTriggered: voices.openEpisodeAt(row.index, true)
                            }
                        }
                    }
                }
            }
            Text {
                objectName: "kodikCatalogEmpty"
                anchors.centerIn: parent
                visible: list.count === 0
                text: voices.emptyText
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 14
            }
        }
    }

    // A translation's episode count ("0" without one), accented when it is
    // the selected translation's; the bare label in the compact layout.
    component CountPill: Rectangle {
        id: countPill
        property string count: "0"
        property bool selected: false
        width: countText.implicitWidth + 16
        height: 26
        radius: 13
        color: countPill.selected ? Qt.alpha(catalog.accent, 0.18) : AppColors.surfaceNeutral
        Text {
            id: countText
            objectName: "kodikCatalogCountPillText"
            anchors.centerIn: parent
            text: catalog.compact ? countPill.count : qsTr("{count} серий").replace("{count}", countPill.count)
            color: countPill.selected ? catalog.accent : AppColors.surfaceForegroundVariant
            font.pixelSize: 12
            font.bold: countPill.selected
        }
    }

    // In the toolbar the whole block is tapped and a round button plays; under
    // the translation card a labelled button does.
    component ContinueBlock: Rectangle {
        id: block
        property bool toolbarForm: true
        objectName: block.toolbarForm ? "kodikCatalogContinue" : "kodikCatalogContinueList"
        height: block.toolbarForm ? catalog.toolbarHeight : (catalog.compact ? 52 : 58)
        radius: 14
        color: Qt.alpha(catalog.accent, 0.1)
        border.color: Qt.alpha(catalog.accent, 0.4)
        AppIcon { id: historyIcon; x: 10; anchors.verticalCenter: parent.verticalCenter; name: "history"; size: 20; color: catalog.accent }
        Column {
            anchors.left: historyIcon.right
            anchors.leftMargin: 8
            anchors.right: block.toolbarForm ? continueButton.left : continueListButton.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            Text { width: parent.width; text: voices.continueTitle; color: AppColors.surfaceForeground; font.pixelSize: 13; font.bold: true; elide: Text.ElideRight }
            Text { width: parent.width; text: voices.continueSubtitle; color: AppColors.surfaceForegroundVariant; font.pixelSize: 12; elide: Text.ElideRight }
        }
        Rectangle {
            id: continueButton
            visible: block.toolbarForm
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            width: catalog.compact ? 34 : 38
            height: width
            radius: width / 2
            color: catalog.accent
            AppIcon { anchors.centerIn: parent; visible: !voices.opening; name: "play_arrow"; size: 20; color: "white" }
            BusyIndicator { anchors.fill: parent; visible: voices.opening; running: voices.opening }
            HoverHandler { id: continueHover }
            ToolTip.visible: continueHover.hovered
            ToolTip.text: qsTr("Продолжить просмотр")
        }
        Rectangle {
            id: continueListButton
            objectName: "kodikCatalogContinueButton"
            visible: !block.toolbarForm
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: continueListRow.implicitWidth + 24
            height: catalog.compact ? 34 : 38
            radius: height / 2
            color: continueListHover.hovered && !voices.opening ? Qt.lighter(catalog.accent, 1.12) : catalog.accent
            Row {
                id: continueListRow
                anchors.centerIn: parent
                spacing: 6
                Item {
                    width: 18
                    height: 18
                    anchors.verticalCenter: parent.verticalCenter
                    AppIcon { anchors.centerIn: parent; visible: !voices.opening; name: "play_arrow"; size: 18; color: "white" }
                    BusyIndicator { anchors.fill: parent; visible: voices.opening; running: voices.opening }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Продолжить")
                    color: "white"
                    font.pixelSize: 13
                    font.bold: true
                }
            }
            HoverHandler { id: continueListHover; cursorShape: Qt.PointingHandCursor }
            activeFocusOnTab: !block.toolbarForm
            Keys.onPressed: (event) => {
                if (catalog.isActivateKey(event)) {
                    event.accepted = true;
                    if (!voices.opening)
                        voices.continueFromBlock();
                }
            }
            FocusRing { shown: continueListButton.activeFocus }
            TapHandler { enabled: !voices.opening; onTapped: voices.continueFromBlock() }
        }
        TapHandler { enabled: block.toolbarForm && !voices.opening; onTapped: voices.continueFromBlock() }
        activeFocusOnTab: block.toolbarForm
        Keys.onPressed: (event) => {
            if (block.toolbarForm && catalog.isActivateKey(event)) {
                event.accepted = true;
                if (!voices.opening)
                    voices.continueFromBlock();
            }
        }
        FocusRing { shown: block.activeFocus }
    }

    // One item of the translation menu: icon, title and the right-aligned
    // count, with a thin divider above every item but the first.
    component TranslationMenuRow: Item {
        id: menuRow
        property var entry: ({})
        property bool divider: false
        property real dividerY: 0
        implicitHeight: 36
        Rectangle {
            visible: menuRow.divider
            y: menuRow.dividerY
            width: parent.width
            height: 1
            color: AppColors.outlineVariant
        }
        AppIcon {
            id: menuIcon
            anchors.verticalCenter: parent.verticalCenter
            name: menuRow.entry.selected ? "check" : menuRow.entry.subtitles ? "subtitles" : "mic"
            size: 20
            color: menuRow.entry.selected ? catalog.accent : AppColors.surfaceForeground
        }
        Text {
            anchors.left: menuIcon.right
            anchors.leftMargin: 10
            anchors.right: menuCount.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: menuRow.entry.title || ""
            color: AppColors.surfaceForeground
            font.pixelSize: 14
            font.bold: !!menuRow.entry.selected
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            id: menuCount
            objectName: "kodikCatalogTranslationItemCount"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: catalog.compact ? 58 : 112
            horizontalAlignment: Text.AlignRight
            text: qsTr("{count} серий").replace("{count}", menuRow.entry.count)
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 12
            elide: Text.ElideLeft
        }
    }

    // The translation menu of wide windows.
    Menu {
        id: translationMenu
        objectName: "kodikCatalogTranslationMenu"
        x: catalog.gap + headerColumn.x
        y: catalog.gap + headerColumn.y + translationCard.height + 8
        width: Math.max(300, Math.min(900, translationCard.width))
        Instantiator {
            model: voices.translations
            delegate: MenuItem {
                id: menuItem
                required property var modelData
                required property int index
                objectName: "kodikCatalogTranslationItem"
                text: menuItem.modelData.title
                font.bold: menuItem.modelData.selected
                onTriggered: voices.selectTranslation(menuItem.modelData.key)
                // Icon, title and the right-aligned count; a thin divider above
                // every item but the first.
                contentItem: TranslationMenuRow {
                    entry: menuItem.modelData
                    divider: menuItem.index > 0
                    dividerY: -menuItem.topPadding
                }
            }
            onObjectAdded: function(index, object) { translationMenu.insertItem(index, object) }
            onObjectRemoved: function(index, object) { translationMenu.removeItem(object) }
        }
    }

    // The translation sheet of narrow windows: at most 78 % of the window
    // high, its rows scrolling under the fixed header.
    Popup {
        id: translationSheet
        objectName: "kodikCatalogTranslationSheet"
        parent: Overlay.overlay
        modal: true
        width: parent ? parent.width : catalog.width
        height: Math.min(sheetHead.height + sheetRows.implicitHeight + translationSheet.topPadding
                         + translationSheet.bottomPadding,
                         (parent ? parent.height : catalog.height) * 0.78)
        y: parent ? parent.height - height : 0
        Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.52) }
        background: SheetGround {
            sheetPopup: translationSheet
            radius: 20
        }
        Column {
            id: sheetHead
            width: translationSheet.availableWidth
            spacing: 8
            Rectangle { anchors.horizontalCenter: parent.horizontalCenter; width: 42; height: 4; radius: 2; color: AppColors.outline }
            Item {
                width: parent.width
                height: 48
                Rectangle {
                    id: sheetBadge
                    anchors.verticalCenter: parent.verticalCenter
                    width: catalog.compact ? 40 : 46
                    height: width
                    radius: 12
                    color: Qt.alpha(catalog.accent, 0.16)
                    AppIcon {
                        anchors.centerIn: parent
                        name: voices.translationIsSubtitles ? "subtitles" : "record_voice_over"
                        size: 22
                        color: catalog.accent
                    }
                }
                Column {
                    anchors.left: sheetBadge.right
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    Text { text: qsTr("Выберите озвучку"); color: AppColors.surfaceForeground; font.pixelSize: 17; font.bold: true }
                    Text {
                        text: qsTr("{count} вариантов").replace("{count}", voices.translations.length)
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 12
                    }
                }
                AppIcon {
                    objectName: "kodikCatalogTranslationSheetClose"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    name: "close"
                    size: 24
                    color: AppColors.surfaceForeground
                    TapHandler { onTapped: translationSheet.close() }
                    HoverHandler { id: sheetCloseHover }
                    ToolTip.visible: sheetCloseHover.hovered
                    ToolTip.text: qsTr("Закрыть")
                }
            }
            Rectangle { width: parent.width; height: 1; color: AppColors.outlineVariant }
        }
        AppFlickable {
            id: sheetScroll
            objectName: "kodikCatalogTranslationSheetRows"
            y: sheetHead.height
            width: translationSheet.availableWidth
            height: Math.max(0, translationSheet.availableHeight - sheetScroll.y)
            contentWidth: sheetScroll.width
            contentHeight: sheetRows.implicitHeight
            Column {
                id: sheetRows
                width: sheetScroll.width
                Repeater {
                    model: voices.translations
                    delegate: Item {
                        id: sheetRow
                        required property var modelData
                        required property int index
                        objectName: "kodikCatalogTranslationRow"
                        width: sheetRows.width
                        height: 49
                        Rectangle {
                            visible: sheetRow.index > 0
                            width: parent.width
                            height: 1
                            color: AppColors.outlineVariant
                        }
                        Rectangle {
                            y: 1
                            width: parent.width
                            height: 48
                            radius: 10
                            color: sheetRow.modelData.selected ? Qt.alpha(catalog.accent, 0.12) : "transparent"
                            AppIcon {
                                id: rowIcon
                                x: 8
                                anchors.verticalCenter: parent.verticalCenter
                                name: sheetRow.modelData.selected ? "check" : sheetRow.modelData.subtitles ? "subtitles" : "mic"
                                size: 20
                                color: AppColors.surfaceForeground
                            }
                            Text {
                                anchors.left: rowIcon.right
                                anchors.leftMargin: 10
                                anchors.right: rowCount.left
                                anchors.rightMargin: 8
                                anchors.verticalCenter: parent.verticalCenter
                                text: sheetRow.modelData.title
                                color: AppColors.surfaceForeground
                                font.pixelSize: 15
                                font.bold: sheetRow.modelData.selected
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                            CountPill {
                                id: rowCount
                                anchors.right: parent.right
                                anchors.rightMargin: 10
                                anchors.verticalCenter: parent.verticalCenter
                                count: sheetRow.modelData.count
                                selected: sheetRow.modelData.selected
                            }
                        }
                        TapHandler {
                            onTapped: {
                                translationSheet.close();
                                voices.selectTranslation(sheetRow.modelData.key);
                            }
                        }
                    }
                }
            }
        }
    }

    KodikLaunchSettingsSheet {
        id: launchSettings
        catalogState: voices
    }
}
