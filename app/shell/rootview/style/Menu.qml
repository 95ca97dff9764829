import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Basic as Basic
import Quorvinel.Core.Ui

// A menu on the menus' ground with corners of 12 and an outline.
Basic.Menu {
    id: control
    // Takes the keys when it opens, so Escape closes it and Tab stays
    // inside; gives them back when it closes.
    focus: true
    readonly property PopupFocusReturn focusReturn: PopupFocusReturn { popup: control }
    topPadding: 6
    bottomPadding: 6

    delegate: MenuItem {}

    // Basic's list, with the app's scroll indicator.
    contentItem: ListView {
        implicitHeight: contentHeight
        model: control.contentModel
        interactive: Window.window
                     ? contentHeight + control.topPadding + control.bottomPadding > Window.window.height
                     : false
        clip: true
        currentIndex: control.currentIndex
        ScrollIndicator.vertical: ScrollIndicator {}
    }

    // Over the app backdrop the surface colour at 0.88 (dark) or 0.92
    // (light) over the backdrop's still, blurred picture.
    readonly property bool overBackdrop: control.AppScopes.hasAppBackdrop
    background: MenuGround { menuPopup: control }
}
