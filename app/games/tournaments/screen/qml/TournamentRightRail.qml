import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// The side panel: 56 wide collapsed (the open button and "Турниры" turned
// to read upwards), else its header, the filters and, while a tournament
// is open, the tournaments. The width change takes 220 ms; the expanded
// content keeps the full width, aligned right and clipped.
Rectangle {
    // Its texts take the app's text scale themselves, within their caps.
    AppTextScale.factor: 1
    id: rail
    required property TournamentsScreenState state
    property real fullWidth: 376
    // No tournament open: the main area lists them, the rail holds only its
    // header and the filters.
    property bool listPageMode: !rail.state.hasSelection
    property real textScale: rail.AppScopes.layoutScope ? rail.AppScopes.layoutScope.textScale : 1
    readonly property bool expanded: rail.state.rightRailExpanded
    readonly property bool director: rail.state.entityTypeFilter === "director"

    objectName: "tournament-right-rail"
    // Opening and closing animate; a new full width applies at once.
    property real openness: rail.expanded ? 1 : 0
    Behavior on openness {
        enabled: MotionPolicy.animationsEnabled
        NumberAnimation { duration: 220; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1] }
    }
    width: 56 + (rail.fullWidth - 56) * rail.openness
    clip: true
    color: AppColors.dark ? "#0B1220" : AppColors.surface
    // The left border (the screen casts the shadow beside it).
    Rectangle {
        width: 1
        height: parent.height
        color: AppColors.dark ? "#24324D" : AppColors.outlineVariant
        z: 2
    }

    // --- collapsed ---
    Item {
        objectName: "tournament-right-rail-collapsed"
        visible: !rail.expanded
        width: 56
        height: rail.height
        TournamentHeaderIconButton {
            id: openButton
            objectName: rail.expanded ? "" : "tournament-right-rail-toggle"
            x: 7
            y: 10
            icon: "emoji_events"
            tooltip: qsTr("Открыть панель")
            onActivated: rail.state.setRightRailExpanded(true)
        }
        Text {
            objectName: "tournament-right-rail-vertical-title"
            // Centred in the height below the open button.
            anchors.horizontalCenter: parent.horizontalCenter
            y: openButton.y + openButton.height + (parent.height - openButton.y - openButton.height - height) / 2
            rotation: -90
            text: qsTr("Турниры")
            textFormat: Text.PlainText
            font.pixelSize: 15
            font.weight: Font.Black
            color: AppColors.surfaceForeground
        }
    }

    // --- expanded ---
    Flickable {
        id: scroll
        objectName: "tournament-right-rail-scroll"
        visible: rail.expanded || rail.width > 56
        x: rail.width - rail.fullWidth
        width: rail.fullWidth
        height: rail.height
        contentWidth: width
        contentHeight: content.implicitHeight + 32
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}
        // Pull to refresh: dragged 40 below the top.
        readonly property real pull: -scroll.contentY
        onDragEnded: {
            if (scroll.pull > 40)
                rail.state.refreshRail();
        }

        Column {
            id: content
            x: 16
            y: 16
            width: scroll.width - 32
            spacing: 14

            RowLayout {
                width: parent.width
                spacing: 12
                Rectangle {
                    Layout.preferredWidth: 42
                    Layout.preferredHeight: 42
                    radius: 12
                    color: Qt.alpha(AppColors.primary, 0.14)
                    AppIcon {
                        objectName: "tournament-rail-header-icon"
                        anchors.centerIn: parent
                        name: rail.director ? "theater_comedy" : "emoji_events"
                        size: 24
                        color: AppColors.primaryText
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        objectName: "tournament-rail-title"
                        Layout.fillWidth: true
                        text: rail.director ? qsTr("Режиссёрские итоги") : qsTr("Турниры")
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 17
                        font.weight: Font.Black
                        color: AppColors.surfaceForeground
                    }
                    Text {
                        Layout.fillWidth: true
                        text: rail.director ? qsTr("Лучшие и худшие аниме из итогового Top-10")
                                            : qsTr("Турниры аниме и персонажей • итоги режиссёров")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 12
                        color: AppColors.surfaceForegroundVariant
                    }
                }
                TournamentHeaderIconButton {
                    objectName: "tournament-rail-create-action"
                    visible: rail.state.isAdmin && !rail.listPageMode
                    icon: "add"
                    tooltip: qsTr("Создать турнир")
                    color: Qt.alpha(AppColors.primary, 0.14)
                    onActivated: rail.state._openCreateSheet()
                }
                TournamentHeaderIconButton {
                    objectName: rail.expanded ? "tournament-right-rail-toggle" : ""
                    icon: "keyboard_double_arrow_right"
                    tooltip: qsTr("Скрыть панель")
                    onActivated: rail.state.setRightRailExpanded(false)
                }
            }

            TournamentFilterPanelFrame {
                TournamentFilterPanel {
                    width: parent.width
                    state: rail.state
                    selectFirst: rail.state.hasSelection
                }
            }

            TournamentRailList {
                id: railList
                objectName: "tournament-rail-list"
                visible: !rail.listPageMode
                width: parent.width
                remainingHeight: scroll.height - content.y - railList.y - 16
                state: rail.state
                textScale: rail.textScale
            }
        }
    }

    // Follows the pull, then rests 40 below the top until the new list has come.
    PullRefreshArc {
        id: pullArc
        objectName: "tournament-rail-pull-arc"
        x: scroll.x + (scroll.width - width) / 2
        z: 3
        displacement: 40
        pull: !scroll.visible ? 0
              : rail.state.railRefreshing ? Math.max(scroll.pull, pullArc.displacement + pullArc.height) : scroll.pull
    }
}
