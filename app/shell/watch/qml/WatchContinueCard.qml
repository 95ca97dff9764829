pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Watch

// The continue card: go on with the remembered episode at its time, or
// start from the first episode; the clear-progress button beside.
Rectangle {
    id: card
    objectName: "watch-continue-card"
    required property AnimeWatchTabState tabState
    property bool compact: false
    property color accent: "#4A90FF"
    property real minimumHeight: 0
    // Every field the texts read notifies through the state's one signal.
    readonly property var texts: card.tabState.episodeCount >= 0 ? card.tabState.continueCard(false) : ({})
    readonly property bool hasContinue: card.texts.hasContinue === true
    readonly property real padding: card.compact ? 10 : 14
    // After the icon, before the clear button, before the pill.
    readonly property real iconGap: card.compact ? 8 : 10
    readonly property real clearGap: card.compact ? 6 : 8
    readonly property real buttonGap: card.compact ? 8 : 12

    implicitHeight: Math.max(card.minimumHeight, Math.max(lines.implicitHeight, 38) + 2 * card.padding)
    radius: 16
    color: AppColors.surface
    border.color: AppColors.outline
    border.width: 1

    Row {
        id: row
        anchors.fill: parent
        anchors.margins: card.padding
        spacing: 0
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: card.hasContinue ? "play_circle_filled" : "play_arrow"
            size: 28
            color: card.accent
        }
        Item { width: card.iconGap; height: 1 }
        Column {
            id: lines
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 28 - card.iconGap - (card.texts.clearShown === true ? card.clearGap + clear.width : 0) - card.buttonGap
                   - go.width
            spacing: card.compact ? 2 : 4
            Text {
                objectName: "watch-continue-title"
                width: parent.width
                text: card.texts.title || ""
                color: AppColors.surfaceForeground
                font.pixelSize: card.compact ? 14 : 15
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
            Text {
                objectName: "watch-continue-line"
                width: parent.width
                text: card.texts.line || ""
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: card.compact ? 12 : 13
                lineHeight: 1.25
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        Item { width: card.texts.clearShown === true ? card.clearGap : 0; height: 1 }
        WatchClearProgressButton {
            id: clear
            anchors.verticalCenter: parent.verticalCenter
            visible: card.texts.clearShown === true
            tabState: card.tabState
            compact: card.compact
        }
        Item { width: card.buttonGap; height: 1 }
        Rectangle {
            id: go
            objectName: "watch-continue-button"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(card.compact ? 106 : 120, goText.implicitWidth + 28)
            height: 38
            radius: 19
            color: card.accent
            Text {
                id: goText
                anchors.centerIn: parent
                text: card.texts.button || ""
                color: "white"
                font.pixelSize: 14
                font.weight: Font.Bold
            }
            activeFocusOnTab: true
            Keys.onPressed: event => {
                if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                        && !event.isAutoRepeat) {
                    event.accepted = true;
                    card.tabState.startOrContinue(card.hasContinue);
                }
            }
            FocusRing { shown: go.activeFocus }
            TapHandler { onTapped: card.tabState.startOrContinue(card.hasContinue) }
        }
    }
}
