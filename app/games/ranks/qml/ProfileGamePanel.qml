import QtQuick
import Quorvinel.Core.Images
import Quorvinel.Core.Ui
import Quorvinel.Games.Ranks

// A profile's game-activity card: the header with its refresh, the rail of
// the wheel and tournaments tabs, the selected tab's content cross-faded in,
// and the host's footer.
Item {
    id: panel
    objectName: "profile-game-panel"
    property real userId: 0
    property bool isOwnProfile: false
    property Component footer: null
    readonly property ProfileGamePanelState panelState: gameState
    readonly property var pal: ProfileGamePanelViews.palette(AppColors.dark)

    implicitHeight: frame.height
    implicitWidth: 360

    ProfileGamePanelState {
        id: gameState
        userId: panel.userId
        isOwnProfile: panel.isOwnProfile
        tickerEnabled: panel.TickerScope.enabled
    }
    Component.onCompleted: gameState.onStart()
    // qmllint disable unqualified
    Component {
        id: tournamentsComponent
        ProfileGameTournamentsTab {
            panelState: gameState
            pal: panel.pal
        }
    }
    // qmllint enable unqualified
    Connections {
        target: gameState
        function onChanged() {
            if (gameState.selectedTab === 1)
                tournamentsLoader.wanted = true;
        }
    }
    Component.onDestruction: gameState.dispose()

    SoftShadow {
        objectName: "profile-game-panel-shadow"
        width: frame.width
        height: frame.height
        color: panel.pal.panelShadow
        shadowOpacity: panel.pal.panelShadow.a
        cornerRadius: frame.radius
        blurRadius: 26
        offsetY: 10
    }
    Rectangle {
        id: frame
        width: panel.width
        height: body.y + body.height + 16
        radius: 26
        border.width: 1
        border.color: panel.pal.panelBorder
        gradient: Gradient {
            orientation: Gradient.Vertical
            GradientStop { position: 0; color: panel.pal.panelGradient[0] }
            GradientStop { position: 0.5; color: panel.pal.panelGradient[1] }
            GradientStop { position: 1; color: panel.pal.panelGradient[2] }
        }
        // The faint decoration behind the content, dark theme only: a still
        // glow and orbit arc, cut to the frame's corners.
        RoundedClip {
            anchors.fill: parent
            radius: frame.radius
            visible: panel.pal.isDark
            GlowCardOrbitPainter {
                objectName: "profile-game-panel-decoration"
                anchors.fill: parent
                phase: 0.14
            }
        }
    }

    Column {
        id: body
        x: 16
        y: 16
        width: Math.max(0, panel.width - 32)
        spacing: 0

        // Header.
        Item {
            width: body.width
            height: 46
            Rectangle {
                id: badge
                width: 46
                height: 46
                radius: 14
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: panel.pal.accentGradient[0] }
                    GradientStop { position: 1; color: panel.pal.accentGradient[1] }
                }
                AppIcon { anchors.centerIn: parent; name: "auto_awesome"; size: 24; color: panel.pal.onAccent }
            }
            Column {
                anchors.left: badge.right
                anchors.leftMargin: 12
                anchors.right: refreshButton.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    objectName: "profile-game-title"
                    width: parent.width
                    text: qsTr("Игровая активность")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: panel.pal.textPrimary
                    font.pixelSize: 18
                    font.weight: Font.Black
                }
                Text {
                    width: parent.width
                    text: qsTr("Карусель призов и турниры пользователя")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: panel.pal.textSecondary
                    font.pixelSize: 12
                    font.weight: Font.Bold
                }
            }
            ProfileGameIconButton {
                id: refreshButton
                objectName: "profile-game-refresh"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                pal: panel.pal
                icon: "refresh"
                tooltip: qsTr("Обновить")
                enabled: !gameState.summaryLoading && !gameState.activityLoading
                onActivated: gameState.refresh()
            }
        }
        Item { width: 1; height: 14 }

        // Tab rail.
        Rectangle {
            objectName: "profile-game-tab-rail"
            width: body.width
            height: 48
            radius: 16
            color: panel.pal.tabRailFill
            border.width: 1
            border.color: panel.pal.tabRailBorder
            Row {
                x: 4
                y: 4
                spacing: 6
                ProfileGameTab {
                    objectName: "profile-game-tab-wheel"
                    width: (body.width - 8 - 6) / 2
                    height: 40
                    pal: panel.pal
                    label: qsTr("Карусель")
                    icon: "casino"
                    selected: gameState.selectedTab === 0
                    onActivated: gameState.selectTab(0)
                }
                ProfileGameTab {
                    objectName: "profile-game-tab-tournaments"
                    width: (body.width - 8 - 6) / 2
                    height: 40
                    pal: panel.pal
                    label: qsTr("Турниры")
                    icon: "emoji_events"
                    selected: gameState.selectedTab === 1
                    onActivated: gameState.selectTab(1)
                }
            }
        }
        Item { width: 1; height: 14 }

        // The tabs' contents, cross-faded.
        Item {
            id: content
            objectName: "profile-game-tab-content"
            width: body.width
            height: gameState.selectedTab === 0 ? wheelTab.implicitHeight : tournamentsLoader.implicitHeight
            ProfileGameWheelTab {
                id: wheelTab
                width: content.width
                panelState: gameState
                pal: panel.pal
                opacity: gameState.selectedTab === 0 ? 1 : 0
                visible: opacity > 0
                // The curve follows where the fade goes: a curve bound to the
                // selected tab could still be the old one when the fade starts.
                Behavior on opacity {
                    id: wheelFade
                    NumberAnimation {
                        duration: 260
                        easing.type: Easing.BezierSpline
                        easing.bezierCurve: wheelFade.targetValue > 0.5 ? [0.215, 0.61, 0.355, 1.0, 1, 1]
                                                                  : [0.55, 0.055, 0.675, 0.19, 1, 1]
                    }
                }
            }
            Loader {
                id: tournamentsLoader
                width: content.width
                // Made when the tab is first opened, then kept.
                property bool wanted: false
                active: wanted
                opacity: gameState.selectedTab === 1 ? 1 : 0
                visible: opacity > 0
                // The curve follows where the fade goes: a curve bound to the
                // selected tab could still be the old one when the fade starts.
                Behavior on opacity {
                    id: tournamentsFade
                    NumberAnimation {
                        duration: 260
                        easing.type: Easing.BezierSpline
                        easing.bezierCurve: tournamentsFade.targetValue > 0.5 ? [0.215, 0.61, 0.355, 1.0, 1, 1]
                                                                  : [0.55, 0.055, 0.675, 0.19, 1, 1]
                    }
                }
                sourceComponent: tournamentsComponent
            }
        }

        Item { width: 1; height: panel.footer !== null ? 14 : 0 }
        Loader {
            objectName: "profile-game-footer"
            width: body.width
            active: panel.footer !== null
            visible: active
            sourceComponent: panel.footer
        }
    }
}
