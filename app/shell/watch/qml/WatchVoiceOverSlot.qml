import QtQuick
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
    function load() {
        const source = "" + slot.tabState.voiceOverPanelSource;
        if (!loader.active || source === "" || ("" + loader.source) !== "")
            return;
        loader.setSource(source, {
            "animeId": slot.tabState.animeId,
            "titleText": slot.titleText,
            "episodeCount": slot.episodeCount,
            "compact": slot.compact
        });
    }
}
