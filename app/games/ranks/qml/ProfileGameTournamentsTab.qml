pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Games.Ranks

// The tournaments tab: the totals strip, a notice or the pages of two cards
// from the first 10 tournaments, with the show-all page, the indicator and
// its dots.
Column {
    id: tab
    objectName: "profile-game-tournaments"
    required property ProfileGamePanelState panelState
    property var pal
    readonly property var items: tab.panelState.activityItems
    readonly property var totals: tab.panelState.activityTotals
    readonly property var paging: ProfileGamePanelViews.tournamentPages(tab.items.length, tab.totals)
    readonly property int pages: tab.paging.pages
    readonly property int current: tab.pages > 0 ? Math.max(0, Math.min(tab.panelState.tournamentPageIndex, tab.pages - 1)) : 0
    readonly property bool showPages: !tab.panelState.activityFailed
                                      && (tab.panelState.activityLoading || tab.items.length > 0 || !tab.panelState.activityLoaded)
    readonly property int historyCount: Math.max(tab.totals.total, tab.totals.totalTournaments, tab.items.length)
    spacing: 0

    function goToPage(i) {
        if (tab.pages === 0)
            return;
        const target = Math.max(0, Math.min(i, tab.pages - 1));
        if (target === tab.panelState.tournamentPageIndex)
            return;
        carousel.showPage(target, tab.panelState.tickerEnabled && MotionPolicy.animationsEnabled);
    }
    function openVotedCards(item) {
        const sheet = votedSheet.createObject(tab, { item: item }) as ProfileGameVotedCardsSheet;
        sheet.open();
    }
    // A card chosen in the whole history: its sheet opens on the next turn,
    // once the history has closed, if the panel is still shown.
    property var pendingSheetItem: null
    function openPendingSheet() {
        const item = tab.pendingSheetItem;
        tab.pendingSheetItem = null;
        if (item && tab.visible)
            tab.openVotedCards(item);
    }
    function openAllTournaments() {
        const history = tab.panelState.startAllTournamentActivity();
        const view = allView.createObject(tab, { history: history, initialTotal: tab.historyCount }) as ProfileGameAllTournamentsView;
        view.open();
    }
    Connections {
        target: tab.panelState
        function onTournamentPagerReset() {
            carousel.showPage(0, false);
        }
    }

    ProfileGameLoadingBar {
        width: tab.width
        visible: tab.panelState.activityLoading && tab.items.length === 0
        pal: tab.pal
    }

    // Totals strip.
    Flow {
        id: totalsStrip
        width: tab.width
        spacing: 8
        readonly property bool oneRow: tab.width >= 520
        Repeater {
            model: [{ id: "tournaments", label: qsTr("Турниров"), icon: "emoji_events", value: tab.totals.totalTournaments },
                    { id: "votes", label: qsTr("Голосов"), icon: "how_to_vote", value: tab.totals.totalVotes },
                    { id: "cards", label: qsTr("Карточек"), icon: "style", value: tab.totals.totalCards }]
            delegate: Rectangle {
                id: total
                required property var modelData
                required property int index
                objectName: "profile-game-tournament-total-" + total.modelData.id
                width: totalsStrip.oneRow ? (tab.width - 16) / 3
                                          : (total.index < 2 ? (tab.width - 8) / 2 : tab.width)
                height: 52
                radius: 16
                color: tab.pal.tileFill
                border.width: 1
                border.color: tab.pal.tileBorder
                ProfileGameCardShadows { anchors.fill: parent; pal: tab.pal; cornerRadius: total.radius }
                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 12
                    spacing: 8
                    AppIcon { anchors.verticalCenter: parent.verticalCenter; name: total.modelData.icon; size: 18; color: tab.pal.accent }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            text: total.modelData.label
                            textFormat: Text.PlainText
                            color: tab.pal.textSecondary
                            font.pixelSize: 11
                            font.weight: Font.ExtraBold
                            fontSizeMode: Text.HorizontalFit
                            width: total.width - 50
                            minimumPixelSize: 8
                        }
                        Text {
                            text: ProfileGamePanelViews.compactCount(total.modelData.value)
                            textFormat: Text.PlainText
                            color: tab.pal.textPrimary
                            font.pixelSize: 14
                            font.weight: Font.Black
                        }
                    }
                }
            }
        }
    }
    Item { width: 1; height: 12 }

    ProfileGameNotice {
        objectName: "profile-game-tournaments-error"
        visible: tab.panelState.activityFailed
        width: tab.width
        pal: tab.pal
        icon: "info"
        title: qsTr("Турнирная активность пока недоступна")
        text: qsTr("Попробуйте обновить блок немного позже.")
    }
    ProfileGameNotice {
        objectName: "profile-game-tournaments-empty"
        visible: !tab.panelState.activityFailed && !tab.showPages
        width: tab.width
        pal: tab.pal
        outlinedTrophy: true
        title: qsTr("Пользователь ещё не голосовал в турнирах")
        text: qsTr("Как только появятся голоса, здесь будет история турниров и выбранных карточек.")
    }

    ListView {
        id: carousel
        objectName: "profile-game-tournament-carousel"
        visible: tab.showPages && tab.pages > 0
        width: tab.width
        height: visible ? (tab.width >= 560 ? 420 : 500) : 0
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: tab.pages
        // The page shown follows the view: a swipe, a jump or the animation's end.
        function showPage(i, animate) {
            slide.stop();
            if (animate && carousel.width > 0) {
                slide.to = carousel.originX + i * carousel.width;
                slide.start();
            } else {
                carousel.positionViewAtIndex(i, ListView.Beginning);
                tab.panelState.tournamentPageIndex = i;
            }
        }
        onMovementEnded: if (carousel.width > 0)
            tab.panelState.tournamentPageIndex = Math.round((carousel.contentX - carousel.originX) / carousel.width)
        onWidthChanged: carousel.positionViewAtIndex(tab.current, ListView.Beginning)
        onCountChanged: carousel.positionViewAtIndex(tab.current, ListView.Beginning)
        NumberAnimation {
            id: slide
            target: carousel
            property: "contentX"
            duration: 300
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
            onFinished: tab.panelState.tournamentPageIndex = Math.round((carousel.contentX - carousel.originX) / Math.max(1, carousel.width))
        }
        delegate: Item {
            id: page
            required property int index
            readonly property bool showAllPage: tab.paging.showAll && page.index === tab.pages - 1
            objectName: "profile-game-tournament-page-" + page.index
            width: carousel.width
            height: carousel.height
            ProfileGameShowAllCard {
                visible: page.showAllPage
                anchors.fill: parent
                pal: tab.pal
                count: tab.historyCount
                onActivated: tab.openAllTournaments()
            }
            Repeater {
                model: page.showAllPage ? [] : tab.items.slice(2 * page.index, Math.min(2 * page.index + 2, tab.paging.shown))
                delegate: ProfileGameTournamentCard {
                    required property var modelData
                    required property int index
                    y: index * (page.height + 10) / 2
                    width: page.width
                    height: (page.height - 10) / 2
                    item: modelData
                    pal: tab.pal
                    onActivated: tab.openVotedCards(modelData)
                }
            }
        }
    }

    Item { width: 1; height: carousel.visible ? 10 : 0 }
    Item {
        id: indicator
        objectName: "profile-game-tournament-indicator"
        visible: carousel.visible
        width: tab.width
        height: 38
        ProfileGameIconButton {
            objectName: "profile-game-tournament-previous"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            pal: tab.pal
            icon: "chevron_left"
            tooltip: qsTr("Предыдущая страница")
            enabled: tab.current > 0
            onActivated: tab.goToPage(tab.current - 1)
        }
        Flow {
            anchors.centerIn: parent
            width: Math.min(tab.pages * 10 + 12 + Math.max(0, tab.pages - 1) * 4, parent.width - 100)
            spacing: 4
            Repeater {
                model: tab.pages
                delegate: Rectangle {
                    id: dot
                    required property int index
                    readonly property bool current: dot.index === tab.current
                    objectName: "profile-game-tournament-page-dot-" + dot.index
                    height: 8
                    width: dot.current ? 22 : 10
                    radius: 4
                    color: tab.pal.textFaint
                    AppGlow {
                        objectName: "profile-game-tournament-page-dot-glow"
                        visible: dot.current
                        anchors.fill: parent
                        z: -1
                        glowRadius: 8
                        spread: 0
                        cornerRadius: 4
                        color: tab.pal.accentGlow
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 4
                        visible: dot.current
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: tab.pal.accentGradient[0] }
                            GradientStop { position: 1; color: tab.pal.accentGradient[1] }
                        }
                    }
                    Behavior on width { enabled: tab.panelState.tickerEnabled; NumberAnimation { duration: 180 } }
                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -4
                        cursorShape: Qt.PointingHandCursor
                        onClicked: tab.goToPage(dot.index)
                    }
                }
            }
        }
        ProfileGameIconButton {
            objectName: "profile-game-tournament-next"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            pal: tab.pal
            icon: "chevron_right"
            tooltip: qsTr("Следующая страница")
            enabled: tab.current < tab.pages - 1
            onActivated: tab.goToPage(tab.current + 1)
        }
    }
    Item { width: 1; height: tab.panelState.activityLoading && tab.items.length > 0 ? 8 : 0 }
    ProfileGameLoadingBar {
        width: tab.width
        visible: tab.panelState.activityLoading && tab.items.length > 0
        pal: tab.pal
    }

    Component {
        id: votedSheet
        ProfileGameVotedCardsSheet { pal: tab.pal }
    }
    Component {
        id: allView
        ProfileGameAllTournamentsView {
            pal: tab.pal
            onCardChosen: (item) => {
                tab.pendingSheetItem = item;
                Qt.callLater(tab.openPendingSheet);
            }
        }
    }
}
