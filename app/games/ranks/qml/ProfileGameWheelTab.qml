pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Ranks
import Qt5Compat.GraphicalEffects

// The wheel tab: the loading bar or the notice, the feature scene by the
// tab's width, then the stat grid (below 1360) and the recent prizes
// (below 1200).
Column {
    id: tab
    required property ProfileGamePanelState panelState
    property var pal
    readonly property var summary: tab.panelState.summary
    readonly property var layout: ProfileGamePanelViews.wheelLayout(tab.width)
    readonly property var heroine: ProfileGamePanelViews.heroine(tab.panelState.heroineIndex)
    readonly property color heroineColor: tab.pal.isDark ? tab.heroine.color : tab.pal.accent
    readonly property var tiles: ProfileGamePanelViews.statTiles(tab.summary, tab.pal.isDark)
    readonly property var prizes: tab.summary ? tab.summary.recentPrizes : []
    readonly property bool wide: tab.layout.scene === "wide" || tab.layout.scene === "desktop"
    spacing: 0

    ProfileGameLoadingBar {
        width: tab.width
        visible: tab.panelState.summaryLoading
        pal: tab.pal
    }
    ProfileGameNotice {
        objectName: "profile-game-summary-notice"
        width: tab.width
        visible: tab.panelState.summaryFailed && !tab.panelState.summaryLoading
        pal: tab.pal
        icon: "info"
        title: qsTr("Статистика карусели пока недоступна")
        text: qsTr("Блок останется на месте и обновится, когда сервер вернёт данные.")
    }

    // The feature scene: its shadow outside, its tinted ground and soft disc inside.
    Item {
        id: sceneFrame
        width: tab.width
        height: tab.layout.sceneHeight
        Behavior on height {
            NumberAnimation { duration: 560; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1] }
        }
        property color tint: tab.pal.isDark ? tab.heroineColor : tab.pal.accent
        Behavior on tint { ColorAnimation { duration: 560; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1] } }

        SoftShadow {
            anchors.fill: parent
            color: tab.pal.isDark ? sceneFrame.tint : tab.pal.sceneShadow
            shadowOpacity: tab.pal.isDark ? 0.1 : tab.pal.sceneShadow.a
            cornerRadius: 24
            offsetY: 12
            blurRadius: 28
        }
        Rectangle {
            id: scene
            objectName: "profile-game-feature-scene"
            anchors.fill: parent
            radius: 24
            // The box's own clip is enough: nothing reaches the rounded corners
            // (the contents are inset, the disc is centred, the ground draws
            // its radius), and a rounded mask would redraw the whole scene on
            // every frame of the heroine's glow.
            clip: true
            color: "transparent"
            border.width: 1
            border.color: tab.pal.isDark ? Qt.alpha(sceneFrame.tint, 0.3) : tab.pal.sceneBorder
            // The ground, corner to corner, kept inside the rounded box.
            DiagonalGradientPainter {
                objectName: "profile-game-feature-scene-ground"
                anchors.fill: parent
                z: -1
                radius: scene.radius
                from: tab.pal.isDark ? Qt.rgba(7 / 255, 24 / 255, 42 / 255, 0.78) : tab.pal.sceneGradient[0]
                via: tab.pal.isDark ? Qt.alpha(sceneFrame.tint, 0.095) : tab.pal.sceneGradient[1]
                to: tab.pal.isDark ? Qt.rgba(23 / 255, 13 / 255, 49 / 255, 0.66) : tab.pal.sceneGradient[2]
            }
            // The soft disc behind the content, past the top and bottom edges.
            RadialGradient {
                objectName: "profile-game-feature-scene-disc"
                width: scene.height * 1.5
                height: width
                anchors.centerIn: parent
                enabled: false
                horizontalRadius: width / 2
                verticalRadius: width / 2
                gradient: Gradient {
                    GradientStop { position: 0; color: tab.pal.isDark ? Qt.alpha(sceneFrame.tint, 0.16) : Qt.alpha(tab.pal.accent, 0.055) }
                    GradientStop { position: 0.5; color: tab.pal.isDark ? Qt.alpha(sceneFrame.tint, 0.035) : Qt.alpha(tab.pal.accent, 0.012) }
                    GradientStop { position: 1; color: "transparent" }
                }
            }

            // Narrow and medium: heroine beside the compact level and luck cards.
            Column {
                visible: !tab.wide
                x: 10
                y: 10
                width: scene.width - 20
                height: scene.height - 20
                spacing: 8
                Row {
                    id: compactRow
                    width: parent.width
                    height: parent.height - 8 - 44
                    spacing: 8
                    readonly property bool narrow: tab.layout.scene === "narrow"
                    ProfileGameHeroineArt {
                        width: (compactRow.width - 8) * (compactRow.narrow ? 0.56 : 0.58)
                        height: compactRow.height
                        compact: true
                        panelState: tab.panelState
                        pal: tab.pal
                        heroine: tab.heroine
                    }
                    Column {
                        width: (compactRow.width - 8) * (compactRow.narrow ? 0.44 : 0.42)
                        height: compactRow.height
                        spacing: 8
                        ProfileGameLevelCard {
                            width: parent.width
                            height: (parent.height - 8) / 2
                            compact: true
                            badgeSize: compactRow.narrow ? 70 : 88
                            summary: tab.summary
                            pal: tab.pal
                        }
                        ProfileGameLuckCard {
                            width: parent.width
                            height: (parent.height - 8) / 2
                            compact: true
                            summary: tab.summary
                            pal: tab.pal
                        }
                    }
                }
                ProfileGameOpenWheelButton {
                    width: parent.width
                    panelState: tab.panelState
                    pal: tab.pal
                }
            }

            // Wide: level card, heroine over the button, luck card.
            Row {
                visible: tab.layout.scene === "wide"
                x: 14
                y: 14
                width: scene.width - 28
                height: scene.height - 28
                spacing: 16
                Item {
                    width: tab.layout.sideWidth
                    height: parent.height
                    ProfileGameLevelCard {
                        anchors.centerIn: parent
                        width: parent.width
                        height: Math.min(parent.height, 280)
                        badgeSize: 128
                        summary: tab.summary
                        pal: tab.pal
                    }
                }
                ProfileGameHeroineColumn {
                    width: parent.width - 2 * tab.layout.sideWidth - 32
                    height: parent.height
                    panelState: tab.panelState
                    pal: tab.pal
                    heroine: tab.heroine
                }
                Item {
                    width: tab.layout.sideWidth
                    height: parent.height
                    ProfileGameLuckCard {
                        anchors.centerIn: parent
                        width: parent.width
                        height: Math.min(parent.height, 280)
                        summary: tab.summary
                        pal: tab.pal
                    }
                }
            }

            // Desktop: both cards, the heroine, the statistics and the prizes.
            Row {
                id: desktopRow
                visible: tab.layout.scene === "desktop"
                x: 14
                y: 14
                width: scene.width - 28
                height: scene.height - 28
                spacing: 0
                readonly property real middle: desktopRow.width - 2 * tab.layout.cardWidth - 10 - 16
                                               - (tab.layout.statsColumn ? 12 + tab.layout.statsWidth + 12 : 16)
                                               - tab.layout.recentWidth
                ProfileGameLevelCard {
                    width: tab.layout.cardWidth
                    height: desktopRow.height
                    badgeSize: 118
                    summary: tab.summary
                    pal: tab.pal
                }
                Item { width: 10; height: 1 }
                ProfileGameLuckCard {
                    width: tab.layout.cardWidth
                    height: desktopRow.height
                    summary: tab.summary
                    pal: tab.pal
                }
                Item { width: 16; height: 1 }
                ProfileGameHeroineColumn {
                    width: Math.max(0, desktopRow.middle)
                    height: desktopRow.height
                    panelState: tab.panelState
                    pal: tab.pal
                    heroine: tab.heroine
                }
                Item { width: tab.layout.statsColumn ? 12 : 0; height: 1 }
                ProfileGameStatsColumn {
                    visible: tab.layout.statsColumn
                    width: tab.layout.statsColumn ? tab.layout.statsWidth : 0
                    height: desktopRow.height
                    tiles: tab.tiles
                    pal: tab.pal
                }
                Item { width: tab.layout.statsColumn ? 12 : 16; height: 1 }
                ProfileGameRecentPanel {
                    width: tab.layout.recentWidth
                    height: desktopRow.height
                    panelState: tab.panelState
                    prizes: tab.prizes
                    pal: tab.pal
                    heroineColor: tab.heroine.color
                }
            }
        }

    }

    // The stat grid.
    Item { width: 1; height: tab.layout.statGrid ? 14 : 0 }
    Grid {
        id: statGrid
        objectName: "profile-game-stats"
        visible: tab.layout.statGrid
        width: tab.width
        columns: tab.layout.gridColumns
        spacing: 10
        Repeater {
            model: tab.layout.statGrid ? tab.tiles : []
            delegate: ProfileGameStatTile {
                required property var modelData
                tile: modelData
                pal: tab.pal
                form: "grid"
                width: (statGrid.width - (statGrid.columns - 1) * 10) / statGrid.columns
                height: tab.layout.tileHeight
            }
        }
    }

    // The recent prizes.
    Item { width: 1; height: tab.layout.recentStrip ? 14 : 0 }
    Column {
        visible: tab.layout.recentStrip
        width: tab.width
        spacing: 10
        Row {
            visible: tab.prizes.length > 0
            spacing: 8
            AppIcon { name: "auto_awesome"; size: 18; color: tab.pal.gold; anchors.verticalCenter: parent.verticalCenter }
            Text {
                text: qsTr("Последние призы")
                textFormat: Text.PlainText
                color: tab.pal.textPrimary
                font.pixelSize: 15
                font.weight: Font.Black
            }
        }
        ListView {
            objectName: "profile-game-recent-list"
            visible: tab.prizes.length > 0
            width: tab.width
            height: 130
            orientation: ListView.Horizontal
            spacing: 10
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: tab.layout.recentStrip ? tab.prizes : []
            delegate: ProfileGamePrizeCard {
                required property var modelData
                prize: modelData
                pal: tab.pal
            }
        }
        ProfileGameNotice {
            visible: tab.prizes.length === 0
            width: tab.width
            pal: tab.pal
            icon: "card_giftcard"
            title: qsTr("Призов пока нет")
            text: tab.panelState.isOwnProfile ? qsTr("Крути карусель — здесь появятся последние выигрыши.")
                                              : qsTr("Когда пользователь выиграет приз, он появится в этой витрине.")
        }
    }
}
