pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// The home screen's continue-watching block. Portrait: the title row with
// the info button, the "Основной" / "Озвучка" switch, one card carousel
// with its pager (from two entries) or the list's empty text. Landscape:
// one chip with the list and its count that opens the sheet. Nothing while
// both lists are empty and nothing loads.
Item {
    id: row
    property var block: null
    property bool dense: false
    // The compact tournament shortcut at the title row's end (phones, Главная).
    property bool tournamentShortcut: false
    signal tournamentsRequested()

    readonly property bool voiceOver: row.block ? row.block.source === 1 : false
    readonly property var recent: row.block ? row.block.recentEntries : []
    readonly property var voices: row.block ? row.block.voiceOverEntries : []
    readonly property var entries: row.voiceOver ? row.voices : row.recent
    readonly property bool loading: row.block !== null && row.block.loading
    readonly property bool empty: row.recent.length === 0 && row.voices.length === 0
    readonly property bool landscape: row.Window.window !== null && row.Window.width > row.Window.height
    readonly property bool backdrop: row.AppScopes.hasAppBackdrop
    readonly property var sizes: row.block ? row.block.blockSizes(row.width, row.dense, row.landscape)
                                           : ({ compact: false, sideInset: 16, cardWidth: 260, pageHeight: 92 })
    // Whether the block shows; the height reads it, not `visible`, which
    // every item reads as false in a hidden root tab.
    property bool shown: !(row.empty && !row.loading)
    objectName: "home-continue-watching"
    visible: row.shown
    implicitHeight: row.shown ? (row.landscape ? chipRow.height + 8 : column.implicitHeight + 8) : 0

    Connections {
        target: row.block
        function onClearConfirmRequested(title, text, cancelLabel, confirmLabel) {
            confirm.title = title;
            confirm.text = text;
            confirm.cancelLabel = cancelLabel;
            confirm.confirmLabel = confirmLabel;
            confirm.open();
        }
        function onInfoRequested(title, text, buttonLabel) {
            info.title = title;
            info.text = text;
            info.buttonLabel = buttonLabel;
            info.open();
        }
        function onSheetRequested(recent, voiceOver, source) {
            sheet.recent = recent;
            sheet.voiceOver = voiceOver;
            sheet.source = source;
            sheet.open();
        }
        function onCarouselJumpRequested(source, index) {
            (source === 1 ? voiceCarousel : recentCarousel).positionViewAtIndex(index, ListView.Beginning);
        }
        function onCarouselStepRequested(source, index) {
            const list = source === 1 ? voiceCarousel : recentCarousel;
            const page = row.sizes.cardWidth + (row.sizes.compact ? 8 : 10);
            step.target = list;
            step.to = Math.max(list.originX - list.leftMargin, Math.min(index * page - list.leftMargin,
                               list.originX + list.contentWidth + list.rightMargin - list.width));
            step.restart();
        }
    }
    NumberAnimation {
        id: step
        property: "contentX"
        duration: 260
        easing.type: Easing.Bezier
        easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
    }

    // Landscape: one chip.
    Row {
        id: chipRow
        objectName: "home-continue-watching-chip-row"
        visible: row.landscape
        x: row.sizes.sideInset
        y: 4
        height: 40
        spacing: 8
        Rectangle {
            objectName: "home-continue-watching-chip"
            height: 36
            width: chipContent.implicitWidth + 24
            radius: 18
            color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.12)
            border.width: 1
            border.color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.3)
            Row {
                id: chipContent
                anchors.centerIn: parent
                spacing: 6
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: row.voiceOver ? "record_voice_over" : "history"
                    size: 18
                    color: AppColors.primaryText
                }
                Text {
                    objectName: "homeContinueChipLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.entries.length === 0 ? qsTr("Продолжить просмотр")
                                                   : (row.voiceOver ? qsTr("Озвучка") : qsTr("Основной")) + " · " + row.entries.length
                    color: AppColors.surfaceForeground
                    font.pixelSize: 13
                    font.weight: Font.Bold
                }
            }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            TapHandler { onTapped: row.block.openSheet() }
        }
        HomeSquareIconButton {
            anchors.verticalCenter: parent.verticalCenter
            side: 32
            icon: "info_outline"
            tooltip: qsTr("Что это за блок?")
            onTapped: row.block.showInfo()
        }
        BusyIndicator {
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            visible: row.loading
            running: row.loading
        }
        HomeTournamentsShortcut {
            anchors.verticalCenter: parent.verticalCenter
            objectName: "home-tournament-shortcut-block"
            compact: true
            visible: row.tournamentShortcut
            onTapped: row.tournamentsRequested()
        }
    }

    // Portrait: the full block, one card wide.
    Column {
        id: column
        visible: !row.landscape
        x: row.sizes.sideInset
        width: row.sizes.cardWidth
        spacing: 8
        // Over the backdrop picture the row sits on a translucent card.
        HomeBackdropCard {
            objectName: row.tournamentShortcut ? "home-continue-tournament-title-row" : "home-continue-watching-title-block"
            backdrop: row.backdrop
            width: parent.width
            height: row.backdrop ? 44 : 36
            Row {
                x: row.backdrop ? 12 : 0
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Продолжить просмотр")
                    color: AppColors.surfaceForeground
                    font.pixelSize: row.sizes.compact ? 15 : 16
                    font.weight: Font.Black
                }
                HomeSquareIconButton {
                    objectName: "continueWatchingInfo"
                    anchors.verticalCenter: parent.verticalCenter
                    side: 30
                    icon: "info_outline"
                    tooltip: qsTr("Что это за блок?")
                    onTapped: row.block.showInfo()
                }
                BusyIndicator {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    visible: row.loading
                    running: row.loading
                }
            }
            HomeTournamentsShortcut {
                objectName: "home-tournament-shortcut-block"
                anchors.right: parent.right
                anchors.rightMargin: row.backdrop ? 6 : 0
                anchors.verticalCenter: parent.verticalCenter
                compact: true
                visible: row.tournamentShortcut
                onTapped: row.tournamentsRequested()
            }
        }
        ContinueWatchingListSwitch {
            visible: !row.empty
            recentCount: row.recent.length
            voiceOverCount: row.voices.length
            selected: row.voiceOver ? 1 : 0
            onChosen: index => row.block.selectList(index)
        }
        Item {
            width: parent.width
            height: row.sizes.pageHeight
            BusyIndicator {
                anchors.centerIn: parent
                visible: row.loading && row.empty
                running: visible
            }
            Rectangle {
                objectName: "continueWatchingEmptyText"
                anchors.fill: parent
                visible: !row.empty && row.entries.length === 0
                radius: 16
                color: "transparent"
                border.width: 1
                border.color: AppColors.outlineVariant
                Text {
                    anchors.fill: parent
                    anchors.margins: 12
                    verticalAlignment: Text.AlignVCenter
                    wrapMode: Text.Wrap
                    text: row.voiceOver ? qsTr("Серии из плеера озвучек появятся здесь после просмотра Kodik.")
                                        : qsTr("Недавние просмотры появятся здесь после первого продолжения серии.")
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 13
                }
            }
            ListView {
                id: recentCarousel
                objectName: "continueWatchingRecentCarousel"
                anchors.fill: parent
                visible: !row.voiceOver && row.recent.length > 0
                orientation: ListView.Horizontal
                snapMode: ListView.SnapOneItem
                spacing: row.sizes.compact ? 8 : 10
                clip: true
                model: InPlaceListModel { values: row.recent }
                onMovementEnded: row.block.recentIndex = Math.max(0, recentCarousel.indexAt(recentCarousel.contentX + 20, 10))
                // A page is the block's card width; the card inside keeps its
                // own narrower bound, so the pager's steps land on pages.
                delegate: Item {
                    id: recentPage
                    required property var modelData
                    width: row.sizes.cardWidth
                    height: recentCard.height
                    RecentContinueCard {
                        id: recentCard
                        entry: recentPage.modelData
                        dense: row.sizes.compact
                        offeredWidth: row.sizes.cardWidth
                        onTapped: row.block.openRecent(recentPage.modelData.animeId)
                        onCleared: row.block.clearRecent(recentPage.modelData.animeId)
                    }
                }
            }
            ListView {
                id: voiceCarousel
                objectName: "continueWatchingVoiceOverCarousel"
                anchors.fill: parent
                visible: row.voiceOver && row.voices.length > 0
                orientation: ListView.Horizontal
                snapMode: ListView.SnapOneItem
                spacing: row.sizes.compact ? 8 : 10
                clip: true
                model: InPlaceListModel { values: row.voices }
                onMovementEnded: row.block.voiceOverIndex = Math.max(0, voiceCarousel.indexAt(voiceCarousel.contentX + 20, 10))
                delegate: Item {
                    id: voicePage
                    required property var modelData
                    required property int index
                    width: row.sizes.cardWidth
                    height: voiceCard.height
                    KodikContinueCard {
                        id: voiceCard
                        cardIndex: voicePage.index
                        entry: voicePage.modelData
                        dense: row.sizes.compact
                        offeredWidth: row.sizes.cardWidth
                        onTapped: row.block.openVoiceOver(voicePage.modelData.slot)
                        onCleared: row.block.clearVoiceOver(voicePage.modelData.slot)
                    }
                }
            }
        }
        // The pager: from two entries, at most ten dots.
        Item {
            id: pager
            objectName: "continueWatchingPager"
            visible: row.entries.length >= 2
            width: parent.width
            height: 32
            readonly property int current: row.block ? (row.voiceOver ? row.block.voiceOverIndex : row.block.recentIndex) : 0
            ToolButton {
                objectName: "continueWatchingPrevious"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                contentItem: AppIcon { name: "chevron_left"; size: 20; color: AppColors.surfaceForeground }
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Предыдущее")
                onClicked: row.block.stepPage(row.block.source, -1)
            }
            Row {
                anchors.centerIn: parent
                spacing: 5
                Repeater {
                    model: Math.min(10, row.entries.length)
                    delegate: Rectangle {
                        required property int index
                        readonly property bool current: index === pager.current
                        objectName: "continueWatchingPagerDot"
                        anchors.verticalCenter: parent.verticalCenter
                        width: current ? 16 : 6
                        height: 6
                        radius: 3
                        color: current ? AppColors.primary : AppColors.outlineVariant
                        Behavior on width { NumberAnimation { duration: 160 } }
                    }
                }
            }
            ToolButton {
                objectName: "continueWatchingNext"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                contentItem: AppIcon { name: "chevron_right"; size: 20; color: AppColors.surfaceForeground }
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Следующее")
                onClicked: row.block.stepPage(row.block.source, 1)
            }
        }
    }

    ClearProgressConfirmDialog {
        id: confirm
        objectName: "continueWatchingClearDialog"
        onAnswered: confirmed => row.block.answerClearConfirm(confirmed)
    }
    ContinueWatchingInfoDialog {
        id: info
    }
    ContinueWatchingSheet {
        id: sheet
        block: row.block
    }
}
