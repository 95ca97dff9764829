import QtQuick
import Quorvinel.Core.Ui

// The keyboard-focus mark of the app's controls: a 2 px accent outline just
// outside the shape it sits in, shown only for focus reached by the keyboard.
Rectangle {
    id: ring
    // Whether the control shows keyboard focus (its visualFocus).
    property bool shown: false
    // What the ring goes round: its parent or a sibling (a control's
    // background, so a view that draws its own ground keeps the mark).
    property Item shape: ring.parent
    anchors.fill: ring.shape
    anchors.margins: -3
    radius: {
        const rounded = ring.shape as Rectangle;
        return rounded ? rounded.radius - ring.anchors.margins : 6;
    }
    color: "transparent"
    border.width: 2
    border.color: AppColors.primaryText
    visible: ring.shown
}
