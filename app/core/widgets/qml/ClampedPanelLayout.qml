import QtQuick
import Quorvinel.Core.Widgets

// Fills an area and places one panel of fixed width near a preferred point,
// kept inside the area and between the top and bottom limits.
Item {
    id: area
    property Item panel: null
    property real preferredLeft: 0
    property real panelWidth: 0
    property real preferredTop: 0
    property real topLimit: 0
    property real bottomLimit: 0
    readonly property var placement: LayoutDelegates.clampedPanel(area.preferredLeft, area.panelWidth,
                                                                   area.preferredTop, area.topLimit, area.bottomLimit,
                                                                   area.width, area.height,
                                                                   area.panel ? area.panel.implicitHeight : 0)

    onPanelChanged: {
        if (area.panel)
            area.panel.parent = area;
    }
    Binding { target: area.panel; when: area.panel !== null; property: "x"; value: area.placement.x }
    Binding { target: area.panel; when: area.panel !== null; property: "y"; value: area.placement.y }
    Binding { target: area.panel; when: area.panel !== null; property: "width"; value: Math.max(0, area.panelWidth) }
    Binding {
        target: area.panel
        when: area.panel !== null
        property: "height"
        value: Math.min(area.panel ? area.panel.implicitHeight : 0, area.placement.maxHeight)
    }
}
