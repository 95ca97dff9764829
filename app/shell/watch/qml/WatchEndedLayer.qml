pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import QtQuick.Window
import Quorvinel.Shell.Watch

// Over an episode that counts as completed and does not play (and no
// countdown runs): a light dim, the full-screen button in the corner and
// the card with "Сначала" and the neighbours. Takes the pointer only then.
Item {
    id: layer
    objectName: "watch-ended-layer"
    required property AnimeWatchTabState tabState
    property bool counting: false
    property bool fullscreenPage: false
    property color accent: "#4A90FF"
    readonly property bool shown: layer.tabState !== null && layer.tabState.playerViewRevision >= 0 && layer.tabState.isEpisodeEnded() && !layer.counting
                                  && !player.isPlaying
    readonly property int index: layer.tabState !== null && layer.tabState.playerViewRevision >= 0 ? layer.tabState.currentEpisodeIndex : -1
    readonly property bool hasPrevious: layer.index > 0
    readonly property bool hasNext: layer.tabState !== null && layer.tabState.playerViewRevision >= 0 && layer.index >= 0
                                    && layer.index < layer.tabState.episodeCount - 1
    readonly property var card: PlayerPanelRules.endedCard(layer.width, layer.height,
                                                           Math.min(Screen.width, Screen.height), layer.fullscreenPage)
    readonly property string density: layer.card.density
    readonly property real sizeFactor: layer.density === "regular" ? 1 : layer.density === "compact" ? 0.86 : 0.74
    readonly property string buttonSize: PlayerPanelRules.endedButtonSize(layer.width, layer.height)

    visible: layer.shown
    enabled: layer.shown

    PlayerValueWatcher {
        id: player
        controller: layer.tabState ? layer.tabState.playerController : null
    }

    // The layer eats the pointer while it is shown.
    TapHandler {
        property string sharesPressBecause: "it acts on no press; the layer's buttons do"
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.08)
    }

    Rectangle {
        id: corner
        objectName: "watch-ended-fullscreen"
        readonly property real side: layer.buttonSize === "small" ? 32 : layer.buttonSize === "medium" ? 38 : 44
        width: corner.side
        height: corner.side
        radius: corner.side / 2
        anchors.right: parent.right
        anchors.rightMargin: 10
        y: layer.fullscreenPage ? 18 : 8
        color: Qt.rgba(0, 0, 0, 0.5)
        AppIcon {
            anchors.centerIn: parent
            name: layer.fullscreenPage ? "fullscreen_exit" : "fullscreen"
            size: Math.round(corner.side * 0.55)
            color: "white"
        }
        TapHandler {
            onTapped: {
                layer.tabState._scheduleControlsAutoHide();
                layer.tabState._toggleFullscreen(layer.fullscreenPage);
            }
        }
    }

    component EndedAction: Rectangle {
        id: action
        property string text
        property string iconBefore
        property string iconAfter
        property bool highlighted: false
        // An inline component does not see the ids of the file around it:
        // what it needs of the layer comes in through these.
        property real sizeFactor: 1
        property color accent: "#4A90FF"
        property AnimeWatchTabState tabState: null
        signal activated()
        height: Math.round(42 * action.sizeFactor)
        radius: Math.round(14 * action.sizeFactor)
        color: action.highlighted ? action.accent : Qt.rgba(1, 1, 1, hover.hovered ? 0.18 : 0.1)
        // The label centred, scaled down to one line when it does not fit;
        // the icons beside its text.
        Text {
            id: label
            readonly property real iconRoom: (action.iconBefore !== "" ? 24 : 0) + (action.iconAfter !== "" ? 24 : 0)
            x: 8 + (action.iconBefore !== "" ? 24 : 0)
            width: action.width - 16 - label.iconRoom
            height: action.height
            text: action.text
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: Math.round(15 * action.sizeFactor)
            font.weight: Font.DemiBold
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 9
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            maximumLineCount: 1
        }
        AppIcon {
            visible: action.iconBefore !== ""
            anchors.verticalCenter: parent.verticalCenter
            x: label.x + (label.width - label.contentWidth) / 2 - width - 6
            name: action.iconBefore
            size: Math.round(18 * action.sizeFactor)
            color: "white"
        }
        AppIcon {
            visible: action.iconAfter !== ""
            anchors.verticalCenter: parent.verticalCenter
            x: label.x + (label.width + label.contentWidth) / 2 + 6
            name: action.iconAfter
            size: Math.round(18 * action.sizeFactor)
            color: "white"
        }
        HoverHandler {
            id: hover
            cursorShape: Qt.PointingHandCursor
        }
        TapHandler {
            onTapped: {
                if (action.tabState !== null)
                    action.tabState._scheduleControlsAutoHide();
                action.activated();
            }
        }
    }

    Rectangle {
        id: panel
        objectName: "watch-ended-panel"
        readonly property real gap: Math.round(10 * layer.sizeFactor)
        anchors.centerIn: parent
        width: Math.min(layer.card.width, layer.width - 2 * layer.card.margin)
        height: column.implicitHeight + 2 * Math.round(18 * layer.sizeFactor)
        radius: Math.round(20 * layer.sizeFactor)
        color: Qt.rgba(0.06, 0.07, 0.1, 0.86)
        border.color: Qt.rgba(1, 1, 1, 0.12)

        Column {
            id: column
            anchors.centerIn: parent
            width: panel.width - 2 * Math.round(18 * layer.sizeFactor)
            spacing: panel.gap
            Rectangle {
                objectName: "watch-ended-chip"
                anchors.horizontalCenter: parent.horizontalCenter
                width: chipText.implicitWidth + 20
                height: chipText.implicitHeight + 8
                radius: height / 2
                color: Qt.rgba(1, 1, 1, 0.12)
                Text {
                    id: chipText
                    anchors.centerIn: parent
                    text: qsTr("Серия завершена.")
                    color: "white"
                    font.pixelSize: Math.round(13 * layer.sizeFactor)
                }
            }
            EndedAction {
                sizeFactor: layer.sizeFactor
                accent: layer.accent
                tabState: layer.tabState
                objectName: "watch-ended-restart"
                width: column.width
                text: qsTr("Сначала")
                iconBefore: "replay"
                highlighted: true
                onActivated: layer.tabState.restartEpisode()
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: layer.hasPrevious || layer.hasNext
                readonly property bool both: layer.hasPrevious && layer.hasNext
                readonly property real single: Math.min(column.width, layer.card.singleButtonMax)
                spacing: panel.gap
                EndedAction {
                    sizeFactor: layer.sizeFactor
                    accent: layer.accent
                    tabState: layer.tabState
                    objectName: "watch-ended-previous"
                    visible: layer.hasPrevious
                    width: parent.both ? (column.width - panel.gap) / 2 : parent.single
                    text: layer.hasPrevious ? layer.tabState._episodeNumberCaption(layer.index - 1) : ""
                    iconBefore: "arrow_back"
                    onActivated: layer.tabState._playPreviousEpisode()
                }
                EndedAction {
                    sizeFactor: layer.sizeFactor
                    accent: layer.accent
                    tabState: layer.tabState
                    objectName: "watch-ended-next"
                    visible: layer.hasNext
                    width: parent.both ? (column.width - panel.gap) / 2 : parent.single
                    text: layer.hasNext ? layer.tabState._episodeNumberCaption(layer.index + 1) : ""
                    iconAfter: "arrow_forward"
                    onActivated: layer.tabState._playNextEpisode()
                }
            }
        }
    }
}
