pragma ComponentBehavior: Bound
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

    // The overlay: episode panel, bottom bar, floating tools, TV panel and
    // the top bar, present outside the player frame's focus mode.
    readonly property bool overlayShown: !playerState.iframeFocusMode
                                         && (playerState.controlsVisible || playerState.pageFailed)
    readonly property bool desktop: screen.FormFactor.isDesktop
    readonly property int toolsPlacement: playerState.hasWebView
                                        ? playerState.toolsPlacement(screen.desktop, screen.width) : 0
    readonly property bool sidePanel: !playerState.iframeFocusMode
                                      && playerState.hasSidePanel(screen.width, screen.height, 0, 0)

    KodikEpisodePanel {
        id: episodePanel
        screenState: playerState
        visible: screen.sidePanel && playerState.hasTranslation
        x: 10
        y: 8
        height: screen.height - 8 - 76
        screenWidth: screen.width
        tv: playerState.tv
        shown: playerState.episodeListOpen
               && (screen.overlayShown || playerState.pointerOverEpisodePanel || episodePanel.searchFocused)
    }

    KodikPlayerBottomBar {
        id: bottomBar
        screenState: playerState
        visible: !playerState.iframeFocusMode && !playerState.tv && playerState.hasWebView
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        screenWidth: screen.width
        shown: screen.overlayShown
    }

    KodikPlayerFloatingTools {
        screenState: playerState
        visible: screen.toolsPlacement === 1 && !playerState.iframeFocusMode
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 72
        shown: screen.overlayShown
    }

    KodikTvControlPanel {
        id: tvPanel
        screenState: playerState
        visible: playerState.tv && !playerState.iframeFocusMode && tvPanel.built
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 30
        shown: screen.overlayShown
    }

    // The top bar: the episode list toggle and the close button.
    Row {
        id: topBar
        objectName: "kodikPlayerTopBar"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: playerState.tv ? 18 : 6
        anchors.rightMargin: playerState.tv ? 24 : 6
        spacing: 8
        visible: !playerState.iframeFocusMode
        opacity: playerState.controlsVisible || playerState.pageFailed ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 160 } }

        KodikEpisodeListToggle {
            screenState: playerState
            visible: screen.sidePanel
        }
        FocusableTapCard {
            id: closeButton
            objectName: "kodikPlayerClose"
            padding: 6
            visible: playerState.controlsVisible || playerState.pageFailed
            focusable: playerState.closeButtonFocusable
            tapAction: function() { screen.closeRequested() }
            onActiveFocusChanged: playerState.closeButtonFocused = closeButton.activeFocus
            AppIcon { name: "close"; size: 26; color: "white" }
        }
    }

    // The pickers: a sheet over a scrim on phone, tablet and desktop, a
    // dialog on TV. A tap outside or Escape dismisses.
    Item {
        id: pickers
        objectName: "kodikPlayerPickers"
        anchors.fill: parent
        visible: playerState.sheet.length > 0
        onVisibleChanged: if (pickers.visible && playerState.sheet !== "tvQuality") pickers.forceActiveFocus()
        Keys.onEscapePressed: playerState.closeSheet(undefined)

        Rectangle {
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.45)
            TapHandler { onTapped: playerState.closeSheet(undefined) }
        }
        Loader {
            active: playerState.sheet === "speed"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 12
            width: Math.min(screen.width - 24, 560)
            sourceComponent: KodikPlayerSpeedSheet { screenState: playerState }
        }
        Loader {
            active: playerState.sheet === "quality"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 12
            width: Math.min(screen.width - 24, 620)
            sourceComponent: KodikPlayerQualitySheet { screenState: playerState }
        }
        Loader {
            active: playerState.sheet === "tvQuality"
            anchors.fill: parent
            sourceComponent: KodikTvQualityDialog { screenState: playerState }
        }
    }
}
