import QtQuick
import QtQuick.Templates as T

// The bare button views draw themselves: Enter presses it as Space does. A
// view's own Keys.onReturnPressed comes first and keeps the key.
T.AbstractButton {
    id: control
    Keys.onPressed: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && !event.isAutoRepeat
                && control.enabled) {
            event.accepted = true;
            if (control.checkable && !(control.checked && control.autoExclusive))
                control.toggle();
            control.clicked();
        }
    }
}
