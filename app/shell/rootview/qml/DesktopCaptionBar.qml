import QtQuick
import QtQuick.Window
import Quorvinel.Core.Widgets
import Quorvinel.Shell.RootView

// The window's own buttons, the system title bar being hidden: minimise,
// maximise or restore, close. The maximise button follows the window's
// state however it changed (keyboard, snapping); pressed while the window
// is full screen it leaves full screen first. Closing goes through the
// window's close prevention (to the tray).
Row {
    id: bar
    objectName: "desktopCaptionBar"
    readonly property bool maximised: bar.Window.visibility === Window.Maximized
    // They stand in for the system's title bar: an open sheet or dialog does not cover them.
    readonly property ModalBarrierGap barrierGap: ModalBarrierGap { target: bar }

    // Whether the window was maximised when it last stood outside full
    // screen: full screen hides the state beneath it.
    property bool maximisedBeneath: bar.maximised
    Connections {
        target: bar.Window.window
        function onVisibilityChanged(visibility) {
            if (visibility !== Window.FullScreen && visibility !== Window.Hidden)
                bar.maximisedBeneath = visibility === Window.Maximized;
        }
    }

    function toggleMaximised() {
        const win = bar.Window.window;
        if (!win)
            return;
        const wasMaximised = win.visibility === Window.FullScreen ? bar.maximisedBeneath : bar.maximised;
        // showNormal() also leaves full screen.
        if (wasMaximised)
            win.showNormal();
        else
            win.showMaximized();
    }

    WindowCaptionButton {
        objectName: "desktopCaptionBarMinimize"
        icon: "remove"
        label: qsTr("Свернуть")
        onActivated: {
            const win = bar.Window.window;
            if (win)
                win.showMinimized();
        }
    }
    WindowCaptionButton {
        objectName: "desktopCaptionBarMaximize"
        icon: bar.maximised ? "filter_none" : "crop_square"
        label: bar.maximised ? qsTr("Оконный режим") : qsTr("На весь экран окна")
        onActivated: bar.toggleMaximised()
    }
    WindowCaptionButton {
        objectName: "desktopCaptionBarClose"
        icon: "close"
        close: true
        label: qsTr("Закрыть")
        onActivated: {
            const win = bar.Window.window;
            if (win)
                win.close();
        }
    }
}
