pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// The first section of an open tournament: title, description, the headline
// numbers (with the time left in a running round), the rounds navigator when
// it belongs here and an administrator's close-round action; beside it from
// 760 px, else below it, the four facts.
Rectangle {
    id: header
    required property TournamentsScreenState state
    property bool roundsInHeader: false
    property var palette: TournamentViews.palette(AppColors.dark)
    readonly property var model: header.state.statsHeader
    readonly property real windowWidth: header.Window.window ? header.Window.window.width : 1280
    readonly property real windowHeight: header.Window.window ? header.Window.window.height : 800
    // "row", "columns" or "stacked".
    readonly property string arrangement: TournamentViews.headerArrangement(header.width, header.windowWidth,
                                                                           header.windowHeight)
    readonly property var facts: (header.model.facts !== undefined ? header.model.facts : []).map(
        f => Object.assign({}, f, { accent: header.palette[f.accentRole] }))

    objectName: "tournament-detail-header"
    implicitHeight: layout.implicitHeight + 36
    radius: 22
    border.width: 1
    border.color: header.palette.panelBorder
    gradient: Gradient {
        orientation: Gradient.Vertical
        GradientStop {
            position: 0
            color: AppColors.dark ? "#0B1530" : Qt.tint(AppColors.surface, Qt.alpha(AppColors.primary, 0.10))
        }
        GradientStop {
            position: 1
            color: AppColors.dark ? "#0A1022" : Qt.tint(AppColors.surface, Qt.alpha(AppColors.secondary, 0.10))
        }
    }

    // The soft shadow: a glow of the header's shape, dropped a little.
    RectangularGlow {
        objectName: "tournament-detail-header-shadow"
        z: -1
        y: 4
        width: header.width
        height: header.height
        glowRadius: 14
        spread: 0.05
        cornerRadius: header.radius + glowRadius
        color: AppColors.dark ? Qt.rgba(0, 0, 0, 0.42) : Qt.rgba(15 / 255, 23 / 255, 42 / 255, 0.10)
    }

    // Row: main | 18 | divider | 18 | 224 px facts; otherwise stacked with
    // 16 px gaps.
    Item {
        id: layout
        readonly property bool row: header.arrangement === "row"
        readonly property bool columns: header.arrangement === "columns"
        x: 18
        y: 18
        width: header.width - 36
        height: implicitHeight
        implicitHeight: layout.row ? Math.max(main.height, facts.height, divider.height)
                                   : layout.columns ? main.height + 16 + factColumns.implicitHeight
                                                    : main.height + 16 + 1 + 16 + facts.height

        Column {
            id: main
            objectName: "tournament-header-main"
            width: layout.row ? layout.width - 18 - 1 - 18 - 224 : layout.width
            spacing: 0

            Text {
                objectName: "tournament-header-title"
                width: main.width
                text: header.model.title !== undefined ? header.model.title : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 24
                font.weight: Font.Black
                color: header.palette.text
            }
            Item {
                width: 1
                height: 8
                visible: description.visible
            }
            Text {
                id: description
                objectName: "tournament-header-description"
                width: main.width
                visible: text !== ""
                text: header.model.description !== undefined ? header.model.description : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                lineHeight: 1.35
                font.pixelSize: 14
                color: header.palette.mutedText
            }
            Item {
                width: 1
                height: 16
            }
            TournamentHeaderMetrics {
                objectName: "tournament-header-metrics"
                width: main.width
                primary: header.model.metrics !== undefined ? header.model.metrics : []
                // The countdown's value comes from its own notifier, so a tick
                // touches only this tile's text.
                secondary: header.model.secondary
                           ? Object.assign({}, header.model.secondary, { value: header.state.statsCountdown })
                           : null
                palette: header.palette
            }
            Item {
                width: 1
                height: 16
                visible: navigator.visible
            }
            TournamentRoundSelectorSection {
                id: navigator
                width: main.width
                visible: header.roundsInHeader && navigator.shown
                state: header.state
            }
            Item {
                width: 1
                height: 12
                visible: advance.visible
            }
            Button {
                id: advance
                objectName: "tournament-advance-round-action"
                width: main.width
                visible: header.model.showsAdvance === true
                highlighted: true
                enabled: !header.state.isBusy
                text: qsTr("Закрыть раунд и пересчитать")
                background: Rectangle {
                    implicitHeight: 44
                    radius: 14
                    color: advance.enabled ? AppColors.primary : Qt.alpha(AppColors.primary, 0.45)
                    border.color: AppColors.surfaceForeground
                    border.width: advance.visualFocus ? 2 : 0
                }
                contentItem: RowLayout {
                    spacing: 8
                    Item {
                        Layout.fillWidth: true
                    }
                    AppIcon {
                        visible: !header.state.isBusy
                        name: "skip_next"
                        size: 20
                        color: AppColors.primaryForeground
                    }
                    AppBusyIndicator {
                        objectName: "tournament-advance-round-busy"
                        visible: header.state.isBusy
                        running: visible
                        Layout.preferredWidth: 18
                        Layout.preferredHeight: 18
                        // The ring fills its box and stands on the primary
                        // fill: in the primary colour it was not seen.
                        padding: 0
                        color: AppColors.primaryForeground
                    }
                    Text {
                        text: advance.text
                        textFormat: Text.PlainText
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        color: AppColors.primaryForeground
                    }
                    Item {
                        Layout.fillWidth: true
                    }
                }
                Keys.onReturnPressed: advance.clicked()
                Keys.onEnterPressed: advance.clicked()
                onClicked: header.state.advanceRound()
            }
        }

        TournamentHeaderDivider {
            id: divider
            objectName: "tournament-header-divider"
            visible: !layout.columns
            vertical: layout.row
            x: layout.row ? main.width + 18 : 0
            y: layout.row ? Math.max(0, (layout.height - height) / 2) : main.height + 16
            width: layout.row ? 1 : layout.width
            height: layout.row ? 220 : 1
            palette: header.palette
        }
        TournamentHeaderInfoColumn {
            id: facts
            objectName: "tournament-header-facts"
            visible: !layout.columns
            x: layout.row ? main.width + 18 + 1 + 18 : 0
            y: layout.row ? 0 : main.height + 16 + 1 + 16
            width: layout.row ? 224 : layout.width
            items: header.facts
            palette: header.palette
        }
        TournamentHeaderInfoColumns {
            id: factColumns
            objectName: "tournament-header-fact-columns"
            visible: layout.columns
            y: main.height + 16
            width: layout.width
            height: implicitHeight
            items: header.facts
            palette: header.palette
        }
    }
}
