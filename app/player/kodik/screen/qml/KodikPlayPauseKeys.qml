import QtQuick
import Quorvinel.Player.Kodik

// The play/pause media key for the screen's key handler ahead of a focused
// control: the app's focusable cards run themselves on that key, while on
// this screen it toggles playback wherever the focus is. Controls list it in
// their Keys.forwardTo; every other key goes on to the control.
Item {
    id: keys
    required property KodikPlayerScreenState screenState
    // The debug label of the focused node, as the key handler wants it.
    property var focusedLabel: function() { return "" }

    width: 0
    height: 0
    Keys.onPressed: (event) => {
        if (event.key !== Qt.Key_MediaTogglePlayPause) {
            event.accepted = false
            return
        }
        event.accepted = keys.screenState.handleKey(event.key, event.text, event.isAutoRepeat, keys.focusedLabel())
    }
}
