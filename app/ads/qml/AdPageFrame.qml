import QtQuick
import QtQuick.Controls
import Quorvinel.Ads

// What every ad page does: starts its state once shown, closes with true by
// its button, Escape or the remote's Back once allowed, leaves without a
// value by the system's back (the mouse's back button) once allowed, and
// hands the focus to the close button when the countdown ends.
FocusScope {
    id: frame
    required property AdScreenState adState
    property Item closeButton: null
    property bool finished: false
    signal closed(var result)

    function close() {
        if (!frame.adState.requestClose())
            return;
        frame.finish(true);
    }
    function systemBack() {
        if (!frame.adState.systemBackAllowed())
            return;
        frame.finish(undefined);
    }
    function finish(result) {
        if (frame.finished)
            return;
        frame.finished = true;
        frame.adState.leave();
        // Off the stack before the result goes out: what it starts may push
        // its own page at once (the voice-over player), which a pop after
        // would take instead of this one.
        const view = frame.StackView.view;
        if (view && view.currentItem === frame)
            view.pop();
        frame.closed(result);
    }

    focus: true
    Keys.onEscapePressed: function(event) { event.accepted = true; frame.close(); }
    Keys.onBackPressed: function(event) { event.accepted = true; frame.close(); }

    Connections {
        target: frame.adState
        function onFocusCloseButton() { focusTimer.restart(); }
    }
    // After the frame that made the page closable.
    Timer {
        id: focusTimer
        interval: 0
        onTriggered: {
            if (!frame.finished && frame.closeButton && frame.closeButton.enabled && frame.visible)
                frame.closeButton.forceActiveFocus();
        }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.BackButton
        z: 100
        onClicked: frame.systemBack()
    }

    Component.onCompleted: {
        frame.adState.view = frame;
        frame.adState.start();
        frame.forceActiveFocus();
    }
    Component.onDestruction: frame.adState.leave()
}
