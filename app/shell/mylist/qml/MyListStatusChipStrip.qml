pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.MyList

// The six status chips in a scrolling row; the selected one is brought to the middle.
Rectangle {
    id: strip
    objectName: "my-list-chip-strip"
    property var tabs: []
    property int selectedIndex: 0
    signal chipTapped(int index)

    implicitHeight: 58
    radius: 18
    color: AppColors.card

    function reveal(index, animated) {
        const chip = chips.itemAt(index);
        if (!chip)
            return;
        const target = Math.max(0, Math.min(row.width - flick.width, chip.x + chip.width / 2 - flick.width / 2));
        scrollAnimation.stop();
        if (animated) {
            scrollAnimation.to = target;
            scrollAnimation.start();
        } else {
            flick.contentX = target;
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.margins: 8
        contentWidth: row.width
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        clip: true
        NumberAnimation {
            id: scrollAnimation
            target: flick
            property: "contentX"
            duration: 260
            easing.type: Easing.OutCubic
        }
        Row {
            id: row
            spacing: 8
            anchors.verticalCenter: parent.verticalCenter
            Repeater {
                id: chips
                model: strip.tabs
                delegate: MyListStatusChip {
                    required property var modelData
                    required property int index
                    key: "my-list-chip-" + modelData.code
                    label: modelData.label
                    selected: index === strip.selectedIndex
                    onTapped: strip.chipTapped(index)
                }
            }
        }
    }
}
