pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Games.Ranks

// The desktop scene's recent prizes: pages of four with the page chip and
// the page dots.
Rectangle {
    id: recent
    objectName: "profile-game-desktop-recent"
    required property ProfileGamePanelState panelState
    property var prizes: []
    property var pal
    property color heroineColor: "white"
    readonly property int count: recent.prizes.length
    readonly property int pages: ProfileGamePanelViews.prizePages(recent.count)
    readonly property int current: recent.pages > 0 ? Math.max(0, Math.min(recent.panelState.prizePageIndex, recent.pages - 1)) : 0
    radius: 20
    color: "transparent"
    border.width: 1
    border.color: recent.pal.recentPanelBorder
    SoftShadow {
        anchors.fill: parent
        z: -2
        color: recent.pal.isDark ? recent.heroineColor : recent.pal.sceneShadow
        shadowOpacity: recent.pal.isDark ? 0.08 : recent.pal.sceneShadow.a
        cornerRadius: recent.radius
        offsetY: 8
        blurRadius: 18
    }
    // From the top left to the bottom right, inside the rounded box.
    DiagonalGradientPainter {
        anchors.fill: parent
        z: -1
        radius: recent.radius
        from: recent.pal.isDark ? Qt.rgba(9 / 255, 34 / 255, 56 / 255, 0.72) : recent.pal.recentPanelGradient[0]
        via: recent.pal.isDark ? Qt.alpha(recent.heroineColor, 0.07) : recent.pal.recentPanelGradient[1]
        to: recent.pal.isDark ? Qt.rgba(16 / 255, 14 / 255, 39 / 255, 0.82) : recent.pal.recentPanelGradient[2]
    }

    // Page changes move only with tickers on and when the desktop allows motion.
    readonly property bool pagesAnimate: recent.panelState.tickerEnabled && MotionPolicy.animationsEnabled

    function goToPrizePage(i) {
        if (i === recent.panelState.prizePageIndex)
            return;
        carousel.showPage(i, recent.pagesAnimate);
    }
    Connections {
        target: recent.panelState
        function onPrizePagerReset() {
            carousel.showPage(0, false);
        }
    }

    Item {
        anchors.fill: parent
        anchors.margins: 10
        Row {
            id: header
            width: parent.width
            spacing: 6
            AppIcon { id: sparkle; name: "auto_awesome"; size: 15; color: recent.pal.gold; anchors.verticalCenter: parent.verticalCenter }
            Text {
                width: header.width - sparkle.width - 12 - (chip.visible ? chip.width : 0)
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Последние призы")
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                color: recent.pal.textPrimary
                font.pixelSize: 13
                font.weight: Font.Black
            }
            Rectangle {
                id: chip
                objectName: "profile-game-recent-page-chip"
                visible: recent.count > 0
                anchors.verticalCenter: parent.verticalCenter
                width: chipText.implicitWidth + 12
                height: 18
                radius: 9
                color: recent.pal.isDark ? Qt.alpha(recent.heroineColor, 0.12) : recent.pal.chipFill
                border.width: 1
                border.color: recent.pal.isDark ? Qt.alpha(recent.heroineColor, 0.24) : recent.pal.chipBorder
                Text {
                    id: chipText
                    anchors.centerIn: parent
                    text: (recent.current + 1) + "/" + recent.pages
                    textFormat: Text.PlainText
                    color: recent.pal.textStrong
                    font.pixelSize: 9
                    font.weight: Font.Black
                }
            }
        }
        Item {
            id: pagesBox
            anchors.top: header.bottom
            anchors.topMargin: 7
            anchors.bottom: dotsRow.top
            anchors.bottomMargin: 4
            width: parent.width
            Column {
                anchors.centerIn: parent
                visible: recent.count === 0
                spacing: 8
                AppIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "card_giftcard"
                    size: 30
                    color: recent.pal.isDark ? Qt.alpha(recent.heroineColor, 0.72) : recent.pal.gold
                }
                Text {
                    text: qsTr("Призов пока нет")
                    textFormat: Text.PlainText
                    color: recent.pal.isDark ? Qt.rgba(1, 1, 1, 0.68) : recent.pal.textSecondary
                    font.pixelSize: 11
                    font.weight: Font.ExtraBold
                }
            }
            ListView {
                id: carousel
                objectName: "profile-game-recent-carousel"
                visible: recent.count > 0
                anchors.fill: parent
                orientation: ListView.Horizontal
                snapMode: ListView.SnapOneItem
                interactive: recent.pages >= 2
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: recent.pages
                // The page shown follows the view: a swipe, a jump or the animation's end.
                function showPage(i, animate) {
                    slide.stop();
                    if (animate && carousel.width > 0) {
                        slide.to = carousel.originX + i * carousel.width;
                        slide.start();
                    } else {
                        carousel.positionViewAtIndex(i, ListView.Beginning);
                        recent.panelState.prizePageIndex = i;
                    }
                }
                onMovementEnded: if (carousel.width > 0)
                    recent.panelState.prizePageIndex = Math.round((carousel.contentX - carousel.originX) / carousel.width)
                onWidthChanged: carousel.positionViewAtIndex(recent.current, ListView.Beginning)
                onCountChanged: carousel.positionViewAtIndex(recent.current, ListView.Beginning)
                NumberAnimation {
                    id: slide
                    target: carousel
                    property: "contentX"
                    duration: 280
                    easing.type: Easing.OutCubic
                    onFinished: recent.panelState.prizePageIndex = Math.round((carousel.contentX - carousel.originX) / Math.max(1, carousel.width))
                }
                delegate: Column {
                    id: page
                    required property int index
                    objectName: "profile-game-recent-page-" + page.index
                    width: carousel.width
                    height: carousel.height
                    spacing: 6
                    readonly property real tileHeight: Math.max(48, Math.min(64, (carousel.height - 18) / 4))
                    Repeater {
                        model: recent.prizes.slice(4 * page.index, Math.min(4 * page.index + 4, recent.count))
                        delegate: ProfileGamePrizeTile {
                            required property var modelData
                            width: page.width
                            height: page.tileHeight
                            prize: modelData
                            pal: recent.pal
                        }
                    }
                }
            }
        }
        Row {
            id: dotsRow
            objectName: "profile-game-recent-indicator"
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            height: 18
            visible: recent.count > 0
            Repeater {
                model: recent.pages
                delegate: Item {
                    id: dot
                    required property int index
                    readonly property bool current: dot.index === recent.current
                    objectName: "profile-game-recent-page-dot-" + dot.index
                    width: 26
                    height: 18
                    Accessible.role: Accessible.Button
                    Accessible.name: (dot.index + 1) + " / " + recent.pages
                    Accessible.selected: dot.current
                    Rectangle {
                        anchors.centerIn: parent
                        height: 6
                        width: dot.current ? 18 : 6
                        radius: 3
                        color: recent.pal.textFaint
                        Behavior on width { enabled: recent.pagesAnimate; NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
                        Rectangle {
                            anchors.fill: parent
                            radius: 3
                            visible: dot.current
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0; color: recent.pal.isDark ? "#38CEFF" : recent.pal.accentGradient[0] }
                                GradientStop { position: 1; color: recent.pal.isDark ? recent.heroineColor : recent.pal.accentGradient[1] }
                            }
                        }
                        AppGlow {
                            objectName: "profile-game-recent-page-dot-glow"
                            visible: dot.current
                            anchors.fill: parent
                            z: -1
                            glowRadius: 8
                            spread: 0
                            cornerRadius: 3
                            color: recent.pal.isDark ? Qt.alpha(recent.heroineColor, 0.3) : recent.pal.accentGlow
                        }
                    }
                    MouseArea {
                        id: dotMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: recent.goToPrizePage(dot.index)
                    }
                    ToolTip.visible: dotMouse.containsMouse
                    ToolTip.text: (dot.index + 1) + " / " + recent.pages
                }
            }
        }
    }
}
