pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Shell.Title

// The TV title page: the action row, the poster with the list card beside
// the header card (title, alternative titles, chips, statistics, tops) and
// the screenshots, then the description and the characters. Made for the
// remote: the page's key handler moves focus over the targets it reports.
FocusScope {
    id: page
    objectName: "tvDetailsScope"
    property var anime: null
    property int initialTab: 0
    property var initialEpisodeIndex: null
    property var startPositionSeconds: null
    property bool startWatching: false
    property bool playDownloaded: false
    property bool offlineMode: false
    readonly property TvAnimeDetailsPageState pageState: tvState
    readonly property bool statusSheetOpen: statusSheet.opened
    readonly property real posterWidth: tvState.posterWidth(page.Window.width > 0 ? page.Window.width : page.width,
                                                          page.Window.height > 0 ? page.Window.height : page.height)
    signal closeRequested()

    focus: true

    TvAnimeDetailsPageState {
        id: tvState
        view: page
        anime: page.anime
        initialTab: page.initialTab
        initialEpisodeIndex: page.initialEpisodeIndex
        startPositionSeconds: page.startPositionSeconds
        startWatching: page.startWatching
        playDownloaded: page.playDownloaded
        offlineMode: page.offlineMode
        onFocusRequested: (node) => page.focusAfterFrame(node)
        onScrollToTopRequested: page.scrollToTop()
        onListStatusSheetRequested: statusSheet.open()
    }
    Component.onCompleted: {
        tvState.start();
        firstFrame.start();
    }
    // "After the next frame": a zero timer runs once the pending frame is out.
    Timer {
        id: firstFrame
        interval: 0
        onTriggered: tvState.afterFirstFrame()
    }
    Timer {
        id: focusLater
        property string node: ""
        interval: 0
        onTriggered: page.focusNode(focusLater.node)
    }
    Timer {
        id: visibleLater
        property Item target: null
        interval: 0
        onTriggered: page.ensureVisible(visibleLater.target)
    }
    function focusAfterFrame(node) {
        focusLater.node = node;
        focusLater.restart();
    }

    // Targets by their node ids; a top position or a screenshot is looked up in its repeater.
    function nodeItem(node) {
        const fixed = {
            "tvDetailsBack": backCard,
            "tvDetailsWatch": watchTile,
            "tvDetailsVoice": voiceTile,
            "tvDetailsMyList": listCard,
            "tvDetailsHeader": headerCard,
            "tvDetailsScreenshots": screenshotsCard,
            "tvDetailsDescription": descriptionCard,
            "tvDetailsCharacters": charactersCard
        };
        if (fixed[node] !== undefined)
            return fixed[node];
        if (node.startsWith("tvDetailsTopPosition"))
            return page.findNamed(topsHolder, node);
        if (node.startsWith("tvDetailsScreenshot"))
            return shotsList.itemAtIndex(Number(node.substring(19)));
        return null;
    }
    function findNamed(item, name) {
        if (!item)
            return null;
        if (item.objectName === name)
            return item;
        for (let i = 0; i < item.children.length; ++i) {
            const found = page.findNamed(item.children[i], name);
            if (found)
                return found;
        }
        return null;
    }
    function focusNode(node) {
        const item = page.nodeItem(node);
        if (item && item.visible)
            item.forceActiveFocus();
    }
    // The target holding the focus: the nearest one up from the focused item.
    function focusedNode() {
        let item = page.Window.activeFocusItem;
        while (item && item !== page) {
            const name = item.objectName;
            if (name.startsWith("tvDetails"))
                return name;
            item = item.parent;
        }
        return "";
    }
    function targetIds() {
        const ids = ["tvDetailsBack", "tvDetailsWatch", "tvDetailsVoice", "tvDetailsMyList", "tvDetailsHeader",
                     "tvDetailsScreenshots", "tvDetailsDescription", "tvDetailsCharacters"];
        for (let i = 0; i < tvState.topPositions.length; ++i)
            ids.push("tvDetailsTopPosition" + i);
        for (let j = 0; j < tvState.screenshots.length; ++j)
            ids.push("tvDetailsScreenshot" + j);
        return ids;
    }
    function targets() {
        const out = [];
        const ids = page.targetIds();
        for (let i = 0; i < ids.length; ++i) {
            const item = page.nodeItem(ids[i]);
            if (!item || !item.visible) {
                out.push({ "id": ids[i], "focusable": false });
                continue;
            }
            const r = item.mapToItem(null, 0, 0, item.width, item.height);
            out.push({ "id": ids[i], "x": r.x, "y": r.y, "width": r.width, "height": r.height, "focusable": true });
        }
        return out;
    }
    function close() {
        page.closeRequested();
    }
    function scrollToTop() {
        scrollAnimation.stop();
        scrollAnimation.to = 0;
        scrollAnimation.start();
    }
    function ensureVisibleAfterFrame(item) {
        visibleLater.target = item;
        visibleLater.restart();
    }
    // A position's tile when it is laid out, else the header that holds it.
    function revealTopPosition(index) {
        const tile = page.nodeItem("tvDetailsTopPosition" + index);
        page.ensureVisibleAfterFrame(tile ? tile : headerCard);
    }
    function ensureVisible(item) {
        if (!item || !item.visible)
            return;
        const top = item.mapToItem(scroll.contentItem, 0, 0).y;
        const wanted = top - 0.12 * scroll.height;
        const limit = Math.max(0, scroll.contentHeight - scroll.height);
        scrollAnimation.stop();
        scrollAnimation.to = Math.max(0, Math.min(wanted, limit));
        scrollAnimation.start();
    }

    Keys.onPressed: (event) => {
        const answer = tvState.onKeyEvent(event.key, event.isAutoRepeat, page.targets(), page.focusedNode());
        if (answer.action === "back")
            page.close();
        if (answer.target !== "")
            page.focusNode(answer.target);
        event.accepted = answer.handled;
    }

    Rectangle {
        anchors.fill: parent
        color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground
    }

    NumberAnimation {
        id: scrollAnimation
        target: scroll
        property: "contentY"
        duration: 220
        easing.type: Easing.OutCubic
    }

    CenteredMaxWidthBox {
        id: box
        anchors.fill: parent
        maxWidth: 1820

        Flickable {
            id: scroll
            objectName: "tvDetailsScroll"
            width: box.columnItem.width
            height: box.columnItem.height
            contentWidth: width
            contentHeight: content.implicitHeight + 48
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: content
                x: 24
                y: 24
                width: scroll.width - 48
                spacing: 22

                // The action row.
                Item {
                    width: content.width
                    height: Math.max(backCard.height, watchTile.height)
                    Row {
                        spacing: 14
                        FocusableTapCard {
                            id: backCard
                            objectName: "tvDetailsBack"
                            width: backTile.implicitWidth
                            height: backTile.implicitHeight
                            borderRadius: 22
                            focusScale: 1.03
                            focusable: true
                            tapAction: () => page.close()
                            focusedAction: () => page.scrollToTop()
                            TvBackTile {
                                id: backTile
                                label: "Назад"
                            }
                        }
                        TvActionTile {
                            id: watchTile
                            objectName: "tvDetailsWatch"
                            iconName: "play_circle_filled"
                            label: "Смотреть аниме"
                            autofocus: true
                            activateAction: () => tvState.watch()
                            focusAction: () => page.scrollToTop()
                        }
                        TvActionTile {
                            id: voiceTile
                            objectName: "tvDetailsVoice"
                            iconName: "record_voice_over"
                            label: "Плеер: Озвучка"
                            activateAction: () => tvState.voice()
                            focusAction: () => page.scrollToTop()
                        }
                    }
                    BusyIndicator {
                        objectName: "tvDetailsProgress"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: 32
                        height: 32
                        visible: tvState.refreshingDetails || tvState.loadingTops
                        running: visible
                    }
                }

                // The main row: the poster with the list card, then the header and the screenshots.
                Row {
                    id: mainRow
                    width: content.width
                    spacing: 22
                    Column {
                        id: posterColumn
                        width: page.posterWidth
                        spacing: 18
                        TvPosterPanel {
                            availableWidth: posterColumn.width
                            posterUrl: tvState.posterUrl
                        }
                        FocusableTapCard {
                            id: listCard
                            objectName: "tvDetailsMyList"
                            readonly property bool inList: tvState.listStatus !== 0
                            width: posterColumn.width
                            height: listBox.height
                            focusScale: 1.03
                            focusable: true
                            tapAction: tvState.listStatusBusy ? null : () => tvState.requestListStatusSheet()
                            Rectangle {
                                id: listBox
                                width: listCard.width
                                height: listColumn.implicitHeight + 36
                                radius: 22
                                color: AppColors.surface
                                border.width: 1
                                border.color: Qt.alpha(AppColors.outline, 0.32)
                                Column {
                                    id: listColumn
                                    x: 18
                                    y: 18
                                    width: listBox.width - 36
                                    spacing: 8
                                    Item {
                                        width: parent.width
                                        height: 28
                                        AppIcon {
                                            id: listIcon
                                            name: tvState.listStatusIcon
                                            size: 26
                                            color: AppColors.primaryText
                                            anchors.verticalCenter: parent.verticalCenter
                                        }
                                        Text {
                                            anchors.left: listIcon.right
                                            anchors.leftMargin: 10
                                            anchors.right: listBusy.left
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: listCard.inList ? qsTr("Мой список") : qsTr("Добавить в список")
                                            textFormat: Text.PlainText
                                            color: AppColors.surfaceForeground
                                            font.pixelSize: 18
                                            font.weight: 900
                                            elide: Text.ElideRight
                                        }
                                        BusyIndicator {
                                            id: listBusy
                                            objectName: "tvDetailsListBusy"
                                            anchors.right: parent.right
                                            anchors.verticalCenter: parent.verticalCenter
                                            width: tvState.listStatusBusy ? 24 : 0
                                            height: 24
                                            visible: tvState.listStatusBusy
                                            running: visible
                                        }
                                    }
                                    Text {
                                        objectName: "tvDetailsListStatus"
                                        width: parent.width
                                        text: listCard.inList ? tvState.listStatusLabel
                                                              : qsTr("Тайтл пока не добавлен в ваши списки.")
                                        textFormat: Text.PlainText
                                        color: listCard.inList ? AppColors.primaryText : AppColors.surfaceForeground
                                        font.pixelSize: 16
                                        font.weight: 700
                                        wrapMode: Text.WordWrap
                                    }
                                    Text {
                                        width: parent.width
                                        text: listCard.inList
                                              ? qsTr("Нажмите, чтобы изменить статус или удалить тайтл из списка.")
                                              : qsTr("Нажмите, чтобы выбрать статус для просмотра через пульт.")
                                        textFormat: Text.PlainText
                                        color: AppColors.surfaceForegroundVariant
                                        font.pixelSize: 14
                                        wrapMode: Text.WordWrap
                                    }
                                }
                            }
                        }
                    }
                    Column {
                        id: rightColumn
                        width: mainRow.width - posterColumn.width - mainRow.spacing
                        spacing: 18
                        FocusableTapCard {
                            id: headerCard
                            objectName: "tvDetailsHeader"
                            width: rightColumn.width
                            height: headerPanel.implicitHeight
                            focusable: true
                            focusedAction: () => page.ensureVisibleAfterFrame(headerCard)
                            TvSectionPanel {
                                id: headerPanel
                                width: headerCard.width
                                Column {
                                    id: headerColumn
                                    width: parent.width
                                    spacing: 14
                                    Text {
                                        objectName: "tvDetailsTitle"
                                        width: parent.width
                                        text: tvState.title
                                        textFormat: Text.PlainText
                                        color: AppColors.surfaceForeground
                                        font.pixelSize: 34
                                        font.weight: 900
                                        wrapMode: Text.WordWrap
                                    }
                                    Text {
                                        objectName: "tvDetailsAlternativeTitles"
                                        visible: tvState.alternativeTitlesText !== ""
                                        width: parent.width
                                        text: tvState.alternativeTitlesText
                                        textFormat: Text.PlainText
                                        color: AppColors.surfaceForegroundVariant
                                        font.pixelSize: 17
                                        wrapMode: Text.WordWrap
                                    }
                                    Flow {
                                        visible: tvState.chips.length > 0
                                        width: parent.width
                                        spacing: 10
                                        Repeater {
                                            model: tvState.chips
                                            delegate: TvInfoChip {
                                                required property string modelData
                                                text: modelData
                                            }
                                        }
                                    }
                                    Row {
                                        id: statsRow
                                        readonly property var flags: tvState.statsFlags(headerColumn.width)
                                        readonly property real tileWidth: (headerColumn.width - 2 * statsRow.flags.gap) / 3
                                        width: parent.width
                                        spacing: statsRow.flags.gap
                                        TvStatTile {
                                            objectName: "tvStatRating"
                                            width: statsRow.tileWidth
                                            iconName: "star"
                                            label: "Рейтинг"
                                            value: tvState.ratingText
                                            compact: statsRow.flags.compact
                                            tighter: statsRow.flags.tighter
                                            tightest: statsRow.flags.tightest
                                        }
                                        TvStatTile {
                                            objectName: "tvStatComments"
                                            width: statsRow.tileWidth
                                            iconName: "chat_bubble_outline"
                                            label: "Комментарии"
                                            value: tvState.commentsText
                                            compact: statsRow.flags.compact
                                            tighter: statsRow.flags.tighter
                                            tightest: statsRow.flags.tightest
                                        }
                                        TvStatTile {
                                            objectName: "tvStatViews"
                                            width: statsRow.tileWidth
                                            iconName: "visibility"
                                            label: "Просмотры"
                                            value: tvState.viewsText
                                            compact: statsRow.flags.compact
                                            tighter: statsRow.flags.tighter
                                            tightest: statsRow.flags.tightest
                                        }
                                    }
                                    Item {
                                        id: topsHolder
                                        visible: tvState.topPositions.length > 0
                                        width: parent.width
                                        height: tvState.topPositions.length > 0 ? topsPanel.implicitHeight : 0
                                        TvTopsPanel {
                                            id: topsPanel
                                            objectName: "tvTopsPanel"
                                            width: topsHolder.width
                                            positions: tvState.topPositions
                                            columns: tvState.topsColumnsFor(topsPanel.width - 36, tvState.topPositions.length)
                                            selectAction: (i) => tvState.openTopPosition(i)
                                            focusAction: (i) => page.revealTopPosition(i)
                                            columnsReport: (n) => tvState.setTopPositionColumns(n)
                                        }
                                    }
                                    Text {
                                        objectName: "tvDetailsRefreshError"
                                        visible: tvState.refreshErrorText !== ""
                                        width: parent.width
                                        text: tvState.refreshErrorText
                                        textFormat: Text.PlainText
                                        color: AppColors.surfaceForegroundVariant
                                        font.pixelSize: 15
                                        wrapMode: Text.WordWrap
                                    }
                                }
                            }
                        }
                        FocusableTapCard {
                            id: screenshotsCard
                            objectName: "tvDetailsScreenshots"
                            visible: tvState.screenshotsShown
                            width: rightColumn.width
                            height: shotsPanel.implicitHeight
                            focusable: true
                            focusedAction: () => page.ensureVisibleAfterFrame(screenshotsCard)
                            TvSectionPanel {
                                id: shotsPanel
                                width: screenshotsCard.width
                                title: "Скриншоты"
                                Item {
                                    width: parent.width
                                    height: tvState.screenshots.length > 0 ? 220 : 210
                                    ListView {
                                        id: shotsList
                                        anchors.fill: parent
                                        visible: tvState.screenshots.length > 0
                                        orientation: ListView.Horizontal
                                        // The page's key handler moves between the screenshots.
                                        keyNavigationEnabled: false
                                        spacing: 14
                                        clip: true
                                        cacheBuffer: 4000
                                        model: tvState.screenshots
                                        delegate: FocusableTapCard {
                                            id: shot
                                            required property string modelData
                                            required property int index
                                            objectName: "tvDetailsScreenshot" + shot.index
                                            width: 360
                                            height: 220
                                            focusScale: 1.03
                                            focusable: true
                                            tapAction: () => {
                                                screenshotViewer.source = shot.modelData;
                                                screenshotViewer.open();
                                            }
                                            focusedAction: () => {
                                                shotsList.positionViewAtIndex(shot.index, ListView.Contain);
                                                page.ensureVisibleAfterFrame(screenshotsCard);
                                            }
                                            RoundedClip {
                                                objectName: "tvDetailsScreenshotClip" + shot.index
                                                width: shot.width
                                                height: shot.height
                                                radius: 18
                                                Rectangle {
                                                    anchors.fill: parent
                                                    color: Qt.alpha(AppColors.surfaceNeutral, 0.3)
                                                }
                                                TvDetailsScreenshotPicture {
                                                    anchors.fill: parent
                                                    source: shot.modelData
                                                }
                                            }
                                        }
                                    }
                                    Column {
                                        objectName: "tvDetailsNoScreenshots"
                                        visible: tvState.screenshots.length === 0
                                        anchors.centerIn: parent
                                        spacing: 10
                                        AppIcon {
                                            anchors.horizontalCenter: parent.horizontalCenter
                                            name: "photo_library"
                                            size: 48
                                            color: AppColors.surfaceForegroundVariant
                                        }
                                        Text {
                                            text: qsTr("Скриншоты пока не добавлены")
                                            textFormat: Text.PlainText
                                            color: AppColors.surfaceForegroundVariant
                                            font.pixelSize: 16
                                        }
                                    }
                                }
                            }
                        }
                    }
                }

                FocusableTapCard {
                    id: descriptionCard
                    objectName: "tvDetailsDescription"
                    visible: tvState.descriptionShown
                    width: content.width
                    height: tvState.descriptionShown ? descriptionPanel.implicitHeight : 0
                    focusScale: 1.03
                    focusable: true
                    focusedAction: () => page.ensureVisibleAfterFrame(descriptionCard)
                    TvSectionPanel {
                        id: descriptionPanel
                        width: descriptionCard.width
                        title: "Описание"
                        Text {
                            width: parent.width
                            text: qsTr(tvState.description)
                            textFormat: Text.PlainText
                            color: AppColors.surfaceForeground
                            font.pixelSize: 18
                            lineHeight: 1.45
                            wrapMode: Text.WordWrap
                        }
                    }
                }

                FocusableTapCard {
                    id: charactersCard
                    objectName: "tvDetailsCharacters"
                    visible: tvState.charactersShown
                    width: content.width
                    height: tvState.charactersShown ? charactersPanel.implicitHeight : 0
                    focusScale: 1.03
                    focusable: true
                    focusedAction: () => page.ensureVisibleAfterFrame(charactersCard)
                    TvSectionPanel {
                        id: charactersPanel
                        width: charactersCard.width
                        title: "Персонажи"
                        Flow {
                            width: parent.width
                            spacing: 14
                            Repeater {
                                model: tvState.characters
                                delegate: Column {
                                    id: person
                                    required property var modelData
                                    width: 220
                                    spacing: 8
                                    RoundAppImage {
                                        id: avatar
                                        objectName: "tvDetailsCharacterAvatar"
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        radius: 48
                                        source: person.modelData.imageUrl
                                        backgroundColor: Qt.alpha(AppColors.surfaceNeutral, 0.4)
                                        // Without a picture (or until it is there): the person icon.
                                        AppIcon {
                                            anchors.centerIn: parent
                                            visible: !avatar.pictureReady
                                            name: "person"
                                            size: 48
                                            color: AppColors.surfaceForegroundVariant
                                        }
                                    }
                                    Text {
                                        width: parent.width
                                        text: person.modelData.name
                                        textFormat: Text.PlainText
                                        color: AppColors.surfaceForeground
                                        font.pixelSize: 16
                                        font.weight: 700
                                        horizontalAlignment: Text.AlignHCenter
                                        wrapMode: Text.WordWrap
                                        maximumLineCount: 2
                                        elide: Text.ElideRight
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    TvListStatusSheet {
        id: statusSheet
        rows: tvState.listStatusRows
        initialRow: tvState.listStatusInitialRow
        onPicked: (code) => tvState.chooseListStatus(code)
        onClosed: page.focusAfterFrame("tvDetailsMyList")
    }
    TvScreenshotViewer {
        id: screenshotViewer
    }
}
