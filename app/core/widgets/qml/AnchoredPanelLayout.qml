import QtQuick
import Quorvinel.Core.Widgets

// Fills an area and places one panel, at most 300 wide, beside an anchor
// rectangle (to its right, else its left, else centred on it), its top level
// with the anchor's as far as the padded edges allow.
Item {
    id: area
    property Item panel: null
    property rect anchorRect: Qt.rect(0, 0, 0, 0)
    property real padLeft: 0
    property real padTop: 0
    property real padRight: 0
    property real padBottom: 0
    readonly property var placement: LayoutDelegates.anchoredPanel(area.anchorRect, area.padLeft, area.padTop,
                                                                    area.padRight, area.padBottom, area.width,
                                                                    area.height,
                                                                    area.panel ? area.panel.implicitWidth : 0,
                                                                    area.panel ? area.panel.implicitHeight : 0)

    onPanelChanged: {
        if (area.panel)
            area.panel.parent = area;
    }
    Binding { target: area.panel; when: area.panel !== null; property: "x"; value: area.placement.x }
    Binding { target: area.panel; when: area.panel !== null; property: "y"; value: area.placement.y }
    Binding {
        target: area.panel
        when: area.panel !== null
        property: "width"
        value: Math.min(area.panel ? area.panel.implicitWidth : 0, area.placement.maxWidth)
    }
}
