pragma ComponentBehavior: Bound
import QtQuick

// The character pager's dots: the current one wide.
Row {
    id: dots
    objectName: "modern-mobile-anime-character-dots"
    property int count: 0
    property int currentIndex: 0
    property color accentColor: "#4A90FF"

    Accessible.name: (dots.currentIndex + 1) + "/" + dots.count
    Repeater {
        model: dots.count
        delegate: Item {
            id: slot
            required property int index
            width: dot.width + 4
            height: 5
            Rectangle {
                id: dot
                objectName: "modern-mobile-anime-character-dot-" + slot.index
                x: 2
                width: slot.index === dots.currentIndex ? 13 : 5
                height: 5
                radius: 2.5
                color: slot.index === dots.currentIndex ? dots.accentColor : Qt.alpha(dots.accentColor, 0.28)
                Behavior on width { NumberAnimation { duration: 180 } }
                Behavior on color { ColorAnimation { duration: 180 } }
            }
        }
    }
}
