import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Player.Kodik

// The voice-over player screen: the page's web view (scaled by the video
// scale mode), the close button and the load-error view. The state does the
// work; the view shows it and hands over focus, metrics and lifecycle.
Rectangle {
    id: screen
    objectName: "kodikPlayerScreen"
    color: "black"
    focus: true

    // The screen's arguments (see KodikPlayerScreenState.configure).
    property var arguments: ({})
    readonly property KodikPlayerScreenState screenState: playerState

    signal closeRequested()

    KodikPlayerScreenState {
        id: playerState
        onFocusRequested: function(label) { screen.focusNode(label) }
    }

    function focusNode(label) {
        if (label === "kodikPlayerRetry" && retry.visible) retry.forceActiveFocus();
        else if (label === "kodikPlayerClose" && closeButton.visible) closeButton.forceActiveFocus();
        else if (label === "kodikPlayerSurface") surfaceFocus.forceActiveFocus();
    }

    Component.onCompleted: {
        playerState.configure(screen.arguments);
        playerState.setSurface(scaled);
        playerState.mount(screen.FormFactor.isTv);
        firstFrame.start();
    }
    // After the first frame (the next turn of the event loop).
    Timer {
        id: firstFrame
        interval: 0
        onTriggered: playerState.firstFrame()
    }
    Component.onDestruction: playerState.dispose()
    onWidthChanged: playerState.windowMetricsChanged()
    onHeightChanged: playerState.windowMetricsChanged()

    // The surface: a scale in a clipping box; input maps through the scale.
    Item {
        id: box
        objectName: "kodikPlayerSurfaceBox"
        anchors.fill: parent
        clip: true
        visible: !playerState.pageFailed
        opacity: playerState.resizeDim ? 0.6 : 1

        readonly property bool scaledMode: !playerState.iframeFocusMode && playerState.scaleMode !== KodikPlayerScreenState.ScaleNormal
        readonly property real stretch: playerState.tv ? 1.1 : 1.04
        readonly property real zoom: playerState.tv ? 1.08 : playerState.zoomScale(box.width, box.height)

        FocusScope {
            id: surfaceFocus
            objectName: "kodikPlayerSurface"
            anchors.fill: parent
            activeFocusOnTab: true

            Item {
                id: scaled
                objectName: "kodik-windows-webview-surface-" + playerState.layoutRevision
                anchors.fill: parent
                transform: Scale {
                    origin.x: scaled.width / 2
                    origin.y: scaled.height / 2
                    xScale: !box.scaledMode ? 1
                        : playerState.scaleMode === KodikPlayerScreenState.ScaleStretch ? box.stretch : box.zoom
                    yScale: !box.scaledMode || playerState.scaleMode === KodikPlayerScreenState.ScaleStretch ? 1 : box.zoom
                }
            }
        }
    }

    // The load-error view.
    Column {
        id: errorView
        objectName: "kodikPlayerLoadError"
        anchors.centerIn: parent
        width: Math.min(screen.width - 48, 560)
        spacing: 14
        visible: playerState.pageFailed

        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "error_outline"
            size: 48
            color: "#ff8a80"
        }
        Text {
            width: errorView.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: "white"
            font.pixelSize: playerState.tv ? 26 : 20
            font.bold: true
            text: qsTr("Не удалось открыть плеер озвучек")
        }
        Text {
            width: errorView.width
            visible: playerState.pageError.length > 0
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: "#cccccc"
            font.pixelSize: 14
            text: playerState.pageErrorText
        }
        FocusableTapCard {
            id: retry
            objectName: "kodikPlayerRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            padding: 12
            focusScale: 1.03
            tapAction: function() { playerState.retry() }
            Row {
                spacing: 8
                AppIcon { name: "refresh"; size: 20; color: "white" }
                Text {
                    color: "white"
                    font.pixelSize: 16
                    text: qsTr("Повторить")
                }
            }
        }
    }

    // The close button.
    FocusableTapCard {
        id: closeButton
        objectName: "kodikPlayerClose"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.margins: 16
        padding: 8
        visible: playerState.controlsVisible
        focusable: playerState.closeButtonFocusable
        tapAction: function() { screen.closeRequested() }
        onActiveFocusChanged: playerState.closeButtonFocused = closeButton.activeFocus
        AppIcon { name: "close"; size: 26; color: "white" }
    }
}
