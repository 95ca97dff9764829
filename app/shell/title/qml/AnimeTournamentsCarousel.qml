pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// The title's tournaments in one collapsible panel: a header naming the shown
// tournament's state, its card and a pager between the cards.
Item {
    id: carousel
    objectName: "anime-details-tournament-section"
    // The page's shared cards record.
    property var cards: null
    // The page's rule: an online title with cards.
    property bool allowed: true
    signal openCard(var card)
    signal voteCard(var card)

    readonly property AnimeTournamentsCarouselState carouselState: AnimeTournamentsCarouselState {
        cards: carousel.cards
        shown: carousel.visible
        dark: AppColors.dark
    }
    readonly property var tones: carousel.carouselState.tones
    readonly property var shownCard: carousel.carouselState.selectedCard
    readonly property bool several: carousel.carouselState.visibleCount >= 2

    readonly property bool shows: carousel.allowed && carousel.carouselState.visibleCount > 0
    visible: carousel.shows
    implicitHeight: carousel.shows && panelSlot.item ? 16 + panelSlot.item.height : 0

    // The panel is made once the title has cards to show (most have none),
    // then kept.
    IncubatedSlot {
        id: panelSlot
        active: carousel.shows
        asynchronous: false
        delegate: panelComponent
    }
    Component {
        id: panelComponent
        Rectangle {
            id: panel
            objectName: "anime-tournament-panel"
            y: 16
            width: carousel.width
            height: column.implicitHeight + 28
            radius: 22
            clip: true
            border.width: 1
            border.color: carousel.tones.border || "#333C5C"
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: carousel.tones.panelStart || "#1B223A" }
                GradientStop { position: 1; color: carousel.tones.panelEnd || "#151724" }
            }
            Behavior on height { NumberAnimation { duration: 240; easing.type: Easing.OutCubic } }

            BadgeLightStreakPainter {
                objectName: "anime-tournament-panel-streaks"
                anchors.fill: parent
                color: carousel.tones.accentStart || "#4A90FF"
                secondColor: carousel.tones.accentMiddle || "#8B5CF6"
                dark: carousel.tones.dark === undefined ? AppColors.dark : carousel.tones.dark
            }

            Column {
                id: column
                x: 14
                y: 14
                width: panel.width - 28
                spacing: 12

                Item {
                    id: header
                    objectName: "anime-tournament-panel-toggle"
                    width: column.width
                    height: Math.max(56, texts.implicitHeight)
                    TournamentTrophyBadge {
                        id: trophy
                        objectName: "anime-tournament-trophy"
                        anchors.verticalCenter: parent.verticalCenter
                        tones: carousel.tones
                    }
                    Column {
                        id: texts
                        anchors.left: trophy.right
                        anchors.leftMargin: 12
                        anchors.right: trailing.left
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            objectName: "anime-tournament-panel-title"
                            width: parent.width
                            text: carousel.carouselState.headerTitle
                            textFormat: Text.PlainText
                            color: carousel.tones.text || "#ffffff"
                            font.pixelSize: 17
                            font.weight: Font.Black
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        Text {
                            width: parent.width
                            text: carousel.carouselState.headerSubtitle
                            textFormat: Text.PlainText
                            color: carousel.tones.secondaryText || "#A9B3CC"
                            font.pixelSize: 13
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                            maximumLineCount: 2
                        }
                    }
                    Row {
                        id: trailing
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 10
                        TournamentPageCounter {
                            objectName: "anime-tournament-page-counter"
                            visible: carousel.several
                            anchors.verticalCenter: parent.verticalCenter
                            index: carousel.carouselState.selectedIndex + 1
                            count: carousel.carouselState.visibleCount
                            tones: carousel.tones
                        }
                        Rectangle {
                            width: 32
                            height: 32
                            radius: 16
                            color: Qt.alpha(carousel.tones.accentStart || "#4A90FF", 0.16)
                            AppIcon {
                                anchors.centerIn: parent
                                name: "keyboard_arrow_up"
                                size: 22
                                color: carousel.tones.text || "#ffffff"
                                rotation: carousel.carouselState.panelOpen ? 0 : 180
                                Behavior on rotation { NumberAnimation { duration: 190; easing.type: Easing.OutCubic } }
                            }
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: carousel.carouselState.togglePanel()
                    }
                }

                // Another card fades in over the one it replaces (220 ms): the
                // leaving card keeps what it drew and fades out beneath.
                Item {
                    id: stage
                    objectName: "anime-tournament-card-stage"
                    visible: carousel.carouselState.panelOpen
                    width: column.width
                    height: shown.implicitHeight
                    readonly property real shownId: carousel.shownCard.tournamentId || 0
                    property real lastId: 0
                    onShownIdChanged: {
                        const leftId = stage.lastId;
                        stage.lastId = stage.shownId;
                        fadeOut.stop();
                        fadeIn.stop();
                        let leftCard = null;
                        const cards = carousel.carouselState.visibleCards;
                        for (let i = 0; i < cards.length && leftId > 0; ++i) {
                            if (cards[i].tournamentId === leftId)
                                leftCard = cards[i];
                        }
                        // A card gone with a reload, or a panel out of sight, just changes.
                        if (leftCard === null || !carousel.visible || !stage.visible) {
                            leaving.opacity = 0;
                            shown.opacity = 1;
                            return;
                        }
                        leaving.card = leftCard;
                        leaving.view = carousel.carouselState.cardView(leftId);
                        fadeOut.start();
                        fadeIn.start();
                    }
                    Component.onCompleted: stage.lastId = stage.shownId
                    AnimeTournamentCard {
                        id: leaving
                        objectName: "anime-tournament-card-leaving"
                        width: stage.width
                        opacity: 0
                        visible: leaving.opacity > 0
                        enabled: false
                        tones: carousel.tones
                    }
                    AnimeTournamentCard {
                        id: shown
                        width: stage.width
                        card: carousel.shownCard
                        tones: carousel.tones
                        // Read with the clock, so the countdown moves with each tick.
                        view: carousel.carouselState.rebuildCount >= 0
                              ? carousel.carouselState.cardView(carousel.shownCard.tournamentId || 0) : ({})
                        onOpenRequested: carousel.openCard(carousel.shownCard)
                        onVoteRequested: carousel.voteCard(carousel.shownCard)
                    }
                    NumberAnimation {
                        id: fadeIn
                        target: shown
                        property: "opacity"
                        from: 0
                        to: 1
                        duration: 220
                        easing.type: Easing.OutCubic
                    }
                    NumberAnimation {
                        id: fadeOut
                        target: leaving
                        property: "opacity"
                        from: 1
                        to: 0
                        duration: 220
                        easing.type: Easing.InCubic
                    }
                }

                TournamentPager {
                    objectName: "anime-tournament-pager"
                    visible: carousel.carouselState.panelOpen && carousel.several
                    anchors.horizontalCenter: parent.horizontalCenter
                    selectedIndex: carousel.carouselState.selectedIndex
                    cards: carousel.carouselState.visibleCards
                    tones: carousel.tones
                    onSelected: index => carousel.carouselState.selectPage(index)
                }
            }
        }
    }
}
