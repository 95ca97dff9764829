import QtQuick
import Quorvinel.Core.Ui

// A tap on an item's own ground: a press on a control inside the item (a
// button, a card, a chip with a tap of its own) is the control's alone, told
// at the press, since the control may be gone by the release. Qt Quick 6.4
// gives that press to both; an exclusive policy on the control does not hold
// inside a list (see PressControls).
TapHandler {
    id: handler
    // Whether the press that is down went down on a control.
    property bool pressOnControl: false
    // Read by the view tests' press check: the controls' presses stay theirs.
    readonly property bool leavesPressesOnControls: true
    signal backgroundTapped()

    onPressedChanged: {
        if (handler.pressed)
            handler.pressOnControl = PressControls.controlAt(handler.parent, handler.point.position.x,
                                                             handler.point.position.y)
    }
    onTapped: if (!handler.pressOnControl) handler.backgroundTapped()
}
