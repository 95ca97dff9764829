pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// The chip row of a theme or genre card; a wheel turn scrolls it sideways
// while it can move that way, else the page scrolls.
Item {
    id: row
    property string keyPrefix
    property var items: []
    property color accentColor: "#4A90FF"
    property bool compact: false
    property real textScale: 1
    signal categorySelected(real categoryId, string name)

    readonly property alias list: list
    readonly property real maxExtent: list.originX + Math.max(0, list.contentWidth - list.width)
    readonly property var flags: TitleMediaRules.scrollFlags(list.originX, row.maxExtent, list.contentX)

    // Moves by one arrow step (+1 forward, −1 back).
    function scrollBy(direction) {
        step.stop();
        step.to = TitleMediaRules.arrowTarget(list.contentX, list.width, direction, list.originX, row.maxExtent);
        step.start();
    }

    implicitHeight: (row.compact ? 36 : 38) + Math.min(Math.max(row.textScale - 1, 0), 1) * 10
    clip: true

    ListView {
        id: list
        objectName: row.keyPrefix
        anchors.fill: parent
        orientation: ListView.Horizontal
        spacing: row.compact ? 6 : 8
        boundsBehavior: Flickable.StopAtBounds
        // Rows fed anew by each state change keep the row's scroll place.
        model: InPlaceListModel { values: row.items }
        delegate: AnimeTaxonomyChip {
            required property var modelData
            required property int index
            objectName: row.keyPrefix + "-pill-" + index
            height: list.height
            chipData: modelData
            accentColor: row.accentColor
            compact: row.compact
            onTapped: (categoryId, name) => row.categorySelected(categoryId, name)
            // A chip Tab reaches is scrolled into view.
            onActiveFocusChanged: {
                if (activeFocus)
                    list.positionViewAtIndex(index, ListView.Contain);
            }
        }
    }
    TaxonomyWheelArea {
        objectName: row.keyPrefix + "-wheel"
        anchors.fill: parent
        flickable: list
    }
    NumberAnimation {
        id: step
        target: list
        property: "contentX"
        duration: 220
        easing.type: Easing.Bezier
        easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
    }
}
