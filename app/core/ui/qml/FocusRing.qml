import QtQuick
import Quorvinel.Core.Ui

// The keyboard-focus mark of the app's controls: a 2 px accent outline just
// outside the shape it sits in, shown only for focus reached by the keyboard.
Rectangle {
    id: ring
    // Whether the control shows keyboard focus (its visualFocus).
    property bool shown: false
    anchors.fill: parent
    anchors.margins: -3
    radius: {
        const shape = ring.parent as Rectangle;
        return shape ? shape.radius - ring.anchors.margins : 6;
    }
    color: "transparent"
    border.width: 2
    border.color: AppColors.primaryText
    visible: ring.shown
}
