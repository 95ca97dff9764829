import QtQuick
import Quorvinel.Core

// A favourites body keyed by its tab: a change cross-fades the tab that
// goes out and the one that comes in over 180 ms, each on its own layer.
Item {
    id: layers
    property string tab: "anime"
    property Component anime: null
    property Component characters: null

    implicitHeight: layers.tab === "characters" ? charactersLayer.implicitHeight : animeLayer.implicitHeight

    component TabLayer: Loader {
        id: layer
        property string key
        property string shownTab
        readonly property bool shown: layer.shownTab === layer.key
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        opacity: layer.shown ? 1 : 0
        visible: layer.opacity > 0
        // The layer that went out lets its tiles go once it has faded.
        active: layer.shown || layer.opacity > 0
        Behavior on opacity {
            enabled: MotionPolicy.animationsEnabled
            NumberAnimation { duration: 180; easing.type: Easing.InOutQuad }
        }
    }

    TabLayer {
        id: animeLayer
        objectName: "profile-favorites-layer-anime"
        key: "anime"
        shownTab: layers.tab
        sourceComponent: layers.anime
    }
    TabLayer {
        id: charactersLayer
        objectName: "profile-favorites-layer-characters"
        key: "characters"
        shownTab: layers.tab
        sourceComponent: layers.characters
    }
}
