pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// One continue-watching list as a carousel of one card per page, with the
// back and forward arrows and the page dots when it has more than one entry.
// `list` 0 holds recent titles, 1 voice-over episodes.
Column {
    id: carousel
    property var dashboard: null
    property int list: 0
    property var cards: []
    property int page: 0
    readonly property int count: carousel.cards.length
    // The shown card's own height, told by its page: read from the page's
    // child rectangle, which follows the view's layout, the height looped.
    property real currentCardHeight: 0

    spacing: 8

    // The page is placed at once and, for an animated move, drawn back to
    // where the view stood and eased out to it: the view's own highlight
    // movement would start slowly as well as end slowly.
    function moveTo(index, animated) {
        if (index < 0 || index >= carousel.count)
            return;
        const from = pages.contentX;
        pageTurn.stop();
        pages.positionViewAtIndex(index, ListView.Beginning);
        pages.currentIndex = index;
        const to = pages.contentX;
        if (!animated || from === to)
            return;
        pages.contentX = from;
        pageTurn.index = index;
        pageTurn.from = from;
        pageTurn.to = to;
        pageTurn.start();
    }

    NumberAnimation {
        id: pageTurn
        property int index: 0
        target: pages
        property: "contentX"
        duration: 260
        easing.type: Easing.OutCubic
        onFinished: {
            if (pageTurn.index < carousel.count)
                pages.currentIndex = pageTurn.index;
        }
    }

    Connections {
        target: carousel.dashboard
        function onPageRequested(list, index, animated) {
            if (list === carousel.list)
                carousel.moveTo(index, animated);
        }
    }

    ListView {
        id: pages
        objectName: carousel.list === 1 ? "voiceOverCarousel" : "recentCarousel"
        width: carousel.width
        // The cards' own height where a larger text scale makes them taller.
        height: Math.max(carousel.list === 1 ? 126 : 118, pages.currentItem ? carousel.currentCardHeight : 0)
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        // Page moves are the carousel's own (moveTo).
        highlightMoveDuration: 0
        boundsBehavior: Flickable.DragAndOvershootBounds
        clip: true
        // Told row by row: a repaint hands over new cards, which update the
        // pages in place (a page turn goes on), and an entry added or
        // cleared makes or drops its page alone.
        model: InPlaceListModel { values: carousel.cards }
        // Not bound to the page: every later move comes as a page request,
        // so an arrow's turn starts from where the view stands.
        Component.onCompleted: pages.currentIndex = carousel.page
        // A drag takes the page over from a turn under way.
        onMovementStarted: pageTurn.stop()
        onMovementEnded: {
            if (carousel.dashboard && pages.currentIndex >= 0)
                carousel.dashboard.pageSettled(carousel.list, pages.currentIndex);
        }
        // Each page holds the one card of its list.
        delegate: carousel.list === 1 ? voiceOverPage : recentPage
    }

    // The shown card's height, told by whichever card is current.
    function tellHeight(current, height) {
        if (current)
            carousel.currentCardHeight = height;
    }

    Component {
        id: recentPage
        RecentHistoryCard {
            id: card
            required property int index
            required property var modelData
            readonly property bool current: card.ListView.isCurrentItem
            onCurrentChanged: carousel.tellHeight(card.current, card.height)
            onHeightChanged: carousel.tellHeight(card.current, card.height)
            Component.onCompleted: carousel.tellHeight(card.current, card.height)
            width: pages.width
            entry: card.modelData
            busy: card.modelData.busy === true
            onTapped: carousel.dashboard.openRecent(card.modelData.animeId)
            onCleared: carousel.dashboard.clearRecent(card.modelData.animeId)
        }
    }
    Component {
        id: voiceOverPage
        KodikHistoryCard {
            id: card
            required property int index
            required property var modelData
            readonly property bool current: card.ListView.isCurrentItem
            onCurrentChanged: carousel.tellHeight(card.current, card.height)
            onHeightChanged: carousel.tellHeight(card.current, card.height)
            Component.onCompleted: carousel.tellHeight(card.current, card.height)
            width: pages.width
            entry: card.modelData
            cardIndex: card.index
            busy: card.modelData.busy === true
            onTapped: carousel.dashboard.openVoiceOver(card.modelData.slot)
            onCleared: carousel.dashboard.clearVoiceOver(card.modelData.slot)
        }
    }

    Item {
        objectName: carousel.list === 1 ? "voiceOverPager" : "recentPager"
        visible: carousel.count > 1
        width: carousel.width
        height: 34
        clip: true
        DashboardPagerButton {
            objectName: "carouselBack"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            icon: "chevron_left"
            label: qsTr("Назад")
            onTapped: carousel.list === 1 ? carousel.dashboard.goToVoicePage(carousel.page - 1)
                                          : carousel.dashboard.goToRecentPage(carousel.page - 1)
        }
        SoftShadow {
            objectName: "pageDotsShadow"
            anchors.fill: dotsCapsule
            cornerRadius: 11
            color: "black"
            shadowOpacity: AppColors.dark ? 0.22 : 0.1
            blurRadius: 8
            offsetY: 2
        }
        Rectangle {
            id: dotsCapsule
            objectName: "pageDotsCapsule"
            anchors.centerIn: parent
            height: 22
            width: dots.implicitWidth + 18
            radius: 11
            color: Qt.alpha(AppColors.card, AppColors.dark ? 0.5 : 0.8)
            border.width: 1
            border.color: Qt.alpha(AppColors.outlineVariant, 0.3)
            Row {
                id: dots
                anchors.centerIn: parent
                Repeater {
                    model: Math.min(carousel.count, 10)
                    delegate: Item {
                        id: dot
                        required property int index
                        width: bar.width + 6
                        height: 6
                        Rectangle {
                            id: bar
                            objectName: "pageDot" + dot.index
                            x: 3
                            width: dot.index === carousel.page ? 15 : 6
                            height: 6
                            radius: 3
                            color: Qt.alpha(AppColors.primary, dot.index === carousel.page ? 0.88 : 0.26)
                            Behavior on width { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
                            Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
                        }
                    }
                }
            }
        }
        DashboardPagerButton {
            objectName: "carouselForward"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            icon: "chevron_right"
            label: qsTr("Вперёд")
            onTapped: carousel.list === 1 ? carousel.dashboard.goToVoicePage(carousel.page + 1)
                                          : carousel.dashboard.goToRecentPage(carousel.page + 1)
        }
    }
}
