pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Watch

// Where the voice-over catalog panel goes: the panel the voice-over area
// registers, made with the title's values; empty until it is registered.
Item {
    id: slot
    objectName: "watch-voice-over-panel"
    required property AnimeWatchTabState tabState
    property string titleText
    property int episodeCount: 0
    property bool compact: false

    // Untyped: the registered panel's own properties and signal.
    property var loadedPanel: loader.item

    Loader {
        id: loader
        anchors.fill: parent
        active: slot.visible
        onActiveChanged: slot.load()
        Component.onCompleted: slot.load()
        onLoaded: {
            const panel = slot.loadedPanel;
            if (panel && panel.choiceMade)
                panel.choiceMade.connect(choice => slot.tabState.onVoiceOverChoice(choice));
        }
    }
    // Until the voice-over catalog registers its panel: the title's own
    // voice-over link, one row per episode of the list (one without a list).
    ListView {
        id: standIn
        objectName: "watch-voice-over-stand-in"
        anchors.fill: parent
        visible: ("" + slot.tabState.voiceOverPanelSource) === "" && slot.tabState.hasVoicePlayerLink
        clip: true
        spacing: 6
        model: Math.max(1, slot.episodeCount)
        delegate: Rectangle {
            id: entry
            required property int index
            objectName: "watch-voice-episode-" + (entry.index + 1)
            width: standIn.width
            height: 44
            radius: 10
            color: AppColors.card
            border.color: AppColors.outlineVariant
            border.width: 1
            Text {
                anchors.verticalCenter: parent.verticalCenter
                x: 14
                width: entry.width - 28
                text: qsTr("{number} серия").replace("{number}", entry.index + 1)
                color: AppColors.surfaceForeground
                font.pixelSize: 15
                elide: Text.ElideRight
            }
            TapHandler {
                onTapped: slot.tabState.onVoiceOverChoice({"episode": entry.index + 1, "season": 1})
            }
        }
    }
    function load() {
        const source = "" + slot.tabState.voiceOverPanelSource;
        if (!loader.active || source === "" || ("" + loader.source) !== "")
            return;
        loader.setSource(source, {
            "animeId": slot.tabState.animeId,
            "titleText": slot.titleText,
            "episodeCount": slot.episodeCount,
            "playerLink": slot.tabState.kodikUrl,
            "compact": slot.compact
        });
    }
}
