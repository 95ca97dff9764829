import QtQuick
import Quorvinel.Core.Images

// Builds `builder` only while the view is on screen within its margin, its
// tickers are enabled and the app is resumed; `placeholder` otherwise.
Item {
    id: gated
    property Component builder: null
    property Component placeholder: null
    property real visibilityMargin: 0
    property bool buildWhenHidden: false
    readonly property bool active: gateState.active

    VisibleOnlyState {
        id: gateState
        target: gated
        visibilityMargin: gated.visibilityMargin
        buildWhenHidden: gated.buildWhenHidden
    }

    Loader {
        objectName: "visibleOnlyContents"
        anchors.fill: parent
        sourceComponent: gateState.active ? gated.builder : gated.placeholder
    }
}
