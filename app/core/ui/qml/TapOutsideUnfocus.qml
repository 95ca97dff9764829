import QtQuick
import Quorvinel.Core.Ui

// Wraps a page: a tap that no control inside takes removes the focus from a
// text field (and so closes an on-screen keyboard); other focus stays.
Item {
    id: wrapper
    default property alias content: holder.data

    Item {
        id: holder
        anchors.fill: parent
    }

    // Watches the window: a scroll view inside accepts the press before any
    // handler of this item could see it.
    TapOutsideUnfocusWatcher {
        area: wrapper
    }
}
