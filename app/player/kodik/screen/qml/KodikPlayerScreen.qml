pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Player.Kodik

// The voice-over player screen: the page's web view (scaled by the video
// scale mode) or its load-error view, with the app's controls over it. The
// state does the work, keys included; the view shows it and hands over
// focus, metrics and lifecycle.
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

    // The focus nodes the state names.
    readonly property var focusLabels: ["kodikPlayerClose", "kodikPlayerSurface", "kodikPlaylistSearch",
        "kodikPlayerRetry", "kodikTvPreviousEpisode", "kodikTvRewind10", "kodikTvPlayPause", "kodikTvForward10",
        "kodikTvNextEpisode", "kodikTvQuality", "kodikTvSpeed", "kodikTvScale"]

    function focusNode(label) {
        if (label === "kodikPlayerRetry" && retry.visible) retry.forceActiveFocus();
        else if (label === "kodikPlayerClose" && closeButton.visible) closeButton.forceActiveFocus();
        else if (label === "kodikPlayerSurface") surfaceFocus.forceActiveFocus();
        else if (label === "kodikPlaylistSearch") episodePanel.focusSearch();
        else {
            for (const button of tvPanel.buttons) {
                if (button.objectName === label && button.focusable) {
                    button.forceActiveFocus()
                    return
                }
            }
        }
    }
    // The label of the focused node, or "" when none of them has focus.
    function focusedLabel() {
        for (let item = screen.Window.activeFocusItem; item && item !== screen; item = item.parent) {
            if (screen.focusLabels.indexOf(item.objectName) >= 0) return item.objectName
        }
        return ""
    }
    // Takes the screen's route off the navigator when it is on top.
    function popOwnRoute() {
        const view = screen.StackView.view
        if (view && view.currentItem === screen && view.depth > 1) {
            view.pop()
            return true
        }
        screen.closeRequested()
        return false
    }

    Keys.onPressed: (event) => {
        event.accepted = playerState.handleKey(event.key, event.text, event.isAutoRepeat, screen.focusedLabel())
    }
    // The back keys close from anywhere on the screen, repeats included:
    // also while the page's web view holds the keyboard, whose keys never
    // reach the handler above. An open picker keeps Escape for itself, and
    // a screen covered by another one leaves the keys to that one.
    Shortcut {
        sequences: ["Esc", "Back"]
        autoRepeat: true
        enabled: playerState.sheet.length === 0
                 && (!screen.StackView.view || screen.StackView.status === StackView.Active)
        onActivated: playerState.requestClose()
    }
    // The top bar's cards would run themselves on the play/pause key.
    KodikPlayPauseKeys {
        id: playPauseKeys
        screenState: playerState
        focusedLabel: screen.focusedLabel
    }
    StackView.onRemoved: playerState.onWillPop()
    // Off the navigator (popped or replaced): it keeps the item through its
    // exit transition and until every other transition has ended, so the
    // page and its renderer go now, not with the item.
    StackView.onStatusChanged: {
        const view = screen.StackView.view
        const status = screen.StackView.status
        if (view && status !== StackView.Active && status !== StackView.Activating
                && !view.find((item) => item === screen))
            playerState.dispose()
    }

    Component.onCompleted: {
        playerState.configure(screen.arguments);
        playerState.setPopRoute(function() { return screen.popOwnRoute() });
        playerState.setViewportSize(screen.width, screen.height);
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
    // A new catalogue handed in later; the same one is ignored by the state.
    onArgumentsChanged: playerState.configure(screen.arguments)
    onWidthChanged: {
        playerState.setViewportSize(screen.width, screen.height)
        playerState.windowMetricsChanged()
    }
    onHeightChanged: {
        playerState.setViewportSize(screen.width, screen.height)
        playerState.windowMetricsChanged()
    }
    // The window's metrics change without its size too: full screen or
    // maximised at the same size, a move to a monitor of another scale.
    Connections {
        target: screen.Window.window
        function onVisibilityChanged() { playerState.windowMetricsChanged() }
        function onScreenChanged() { playerState.windowMetricsChanged() }
    }

    // The pointer anywhere wakes the overlay; the cursor hides with it.
    HoverHandler {
        id: pointer
        // Where the pointer last was: the window repeats its hover report at a
        // resting pointer whenever something under it redraws, which is no move.
        property point lastScenePosition: Qt.point(-1, -1)
        cursorShape: !playerState.tv && !screen.overlayShown && !screen.panelVisible ? Qt.BlankCursor : Qt.ArrowCursor
        onPointChanged: {
            const at = pointer.point.scenePosition
            const last = pointer.lastScenePosition
            if (!pointer.hovered || (at.x === last.x && at.y === last.y)) return
            pointer.lastScenePosition = at
            playerState.wakeOverlay()
        }
    }

    // The surface: a scale in a clipping box; input maps through the scale.
    Item {
        id: box
        objectName: "kodikPlayerSurfaceBox"
        anchors.fill: parent
        anchors.leftMargin: playerState.playerLeftInset(screen.width, 0, screen.panelVisible)
        clip: true
        visible: !playerState.pageFailed

        readonly property bool scaledMode: !playerState.iframeFocusMode && playerState.scaleMode !== KodikPlayerScreenState.ScaleNormal
        readonly property real stretch: playerState.tv ? 1.1 : 1.04
        readonly property real zoom: playerState.tv ? 1.08 : playerState.zoomScale(box.width, box.height)

        FocusScope {
            id: surfaceFocus
            objectName: "kodikPlayerSurface"
            anchors.fill: parent
            activeFocusOnTab: playerState.tv
            onActiveFocusChanged: if (surfaceFocus.activeFocus && playerState.tv) playerState.pressFocusFrame()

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
            // A click or tap on the page wakes the controls off TV. Above the
            // page, with a passive grab only: the page gets the press as well.
            Item {
                objectName: "kodikPlayerSurfaceRelease"
                anchors.fill: parent
                enabled: !playerState.tv
                PointHandler {
                    id: surfaceRelease
                    onActiveChanged: if (!surfaceRelease.active) playerState.wakeOverlay()
                }
            }
        }
    }

    // No web view yet.
    AppBusyIndicator {
        objectName: "kodikPlayerSpinner"
        anchors.centerIn: parent
        visible: !playerState.pageFailed && !playerState.hasWebView
        running: visible
        color: "white"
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

    // The overlay, bottom first: episode panel, bottom bar, floating tools,
    // TV panel, top bar, navigator and seek badge; outside the player
    // frame's focus mode only.
    readonly property bool overlayShown: !playerState.iframeFocusMode
                                         && (playerState.controlsVisible || playerState.pageFailed)
    readonly property bool desktop: screen.FormFactor.isDesktop
    readonly property bool tablet: screen.FormFactor.isTablet
    readonly property bool compact: playerState.compactMode
    // 0 bottom bar, 1 floating, 2 hidden (also without a web view yet).
    readonly property int toolsPlacement: playerState.hasWebView
                                        ? playerState.toolsPlacement(screen.desktop, screen.width) : 2
    readonly property bool shortViewport: playerState.shortViewport(screen.width, screen.height, 0, 0)
    readonly property bool sidePanel: !playerState.iframeFocusMode
                                      && playerState.hasSidePanel(screen.width, screen.height, 0, 0)
    readonly property bool panelVisible: screen.sidePanel && playerState.episodeListOpen
                                         && (screen.overlayShown || playerState.pointerOverEpisodePanel
                                             || episodePanel.searchFocused)
    readonly property bool navigator: playerState.showsNavigator(screen.width, screen.height, 0, 0)
                                      && !playerState.iframeFocusMode
    readonly property real buttonSide: playerState.tv ? 48 : screen.desktop ? 38 : screen.tablet ? 37 : 36

    // The drag strip of the compact window: moves it, a double click
    // maximises or restores it.
    Item {
        id: dragStrip
        objectName: "kodikPlayerDragStrip"
        visible: screen.compact && !playerState.iframeFocusMode
        x: 0
        y: 0
        width: Math.max(0, screen.width - 62)
        height: 52
        HoverHandler { cursorShape: Qt.SizeAllCursor }
        DragHandler {
            target: null
            onActiveChanged: if (active && screen.Window.window
                                 && screen.Window.window.visibility !== Window.FullScreen)
                                 screen.Window.window.startSystemMove()
        }
        TapHandler {
            onDoubleTapped: {
                const w = screen.Window.window
                if (!w) return
                w.visibility = w.visibility === Window.Maximized ? Window.Windowed : Window.Maximized
            }
        }
    }

    KodikEpisodePanel {
        id: episodePanel
        screenState: playerState
        visible: screen.sidePanel && playerState.hasTranslation
        x: 10
        y: 8
        height: screen.height - 8 - 76
        screenWidth: screen.width
        tv: playerState.tv
        shown: screen.panelVisible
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

    // A previous or next episode button of the top bar and the navigator.
    component StepButton: FocusableTapCard {
        id: stepButton
        property int step: 1
        required property KodikPlayerScreenState player
        required property real side
        // Items that see the keys before the card's own select keys.
        property var keyForwards: []
        readonly property bool active: !stepButton.player.switching && stepButton.player.hasWebView
                                       && stepButton.player.canStepEpisode(stepButton.step)
        width: stepButton.side
        height: stepButton.side
        borderRadius: 12
        tapAction: stepButton.active ? function() { stepButton.player.pressStep(stepButton.step) } : null
        Keys.forwardTo: stepButton.keyForwards
        Accessible.role: Accessible.Button
        Accessible.name: stepButton.step < 1 ? qsTr("Предыдущая серия") : qsTr("Следующая серия")
        Rectangle { anchors.fill: parent; radius: 12; color: Qt.rgba(0, 0, 0, 0.55) }
        AppIcon {
            anchors.centerIn: parent
            name: stepButton.step < 1 ? "skip_previous" : "skip_next"
            size: 20
            color: "white"
            opacity: stepButton.active ? 1 : 0.38
        }
        HoverHandler { cursorShape: stepButton.active ? Qt.PointingHandCursor : Qt.ArrowCursor }
    }

    // The top bar: the episode list toggle with the steps, picture in
    // picture, and the back button.
    Row {
        id: topBar
        objectName: "kodikPlayerTopBar"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: playerState.tv ? 18 : 6
        anchors.rightMargin: playerState.tv ? 24 : 6
        spacing: 8
        visible: !playerState.iframeFocusMode
        enabled: screen.overlayShown
        opacity: screen.overlayShown ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 160 } }
        transform: Translate {
            x: screen.overlayShown ? 0 : topBar.width * 0.14
            y: screen.overlayShown ? 0 : -topBar.height * 0.18
            Behavior on x { NumberAnimation { duration: 180; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1, 1, 1] } }
            Behavior on y { NumberAnimation { duration: 180; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1, 1, 1] } }
        }
        readonly property bool withList: !playerState.tv && !screen.compact && screen.sidePanel

        KodikEpisodeListToggle {
            screenState: playerState
            visible: topBar.withList
        }
        StepButton {
            objectName: "kodikPlayerTopPrevious"
            player: playerState
            side: screen.buttonSide
            keyForwards: [playPauseKeys]
            step: -1
            visible: topBar.withList && !playerState.episodeListOpen
        }
        StepButton {
            objectName: "kodikPlayerTopNext"
            player: playerState
            side: screen.buttonSide
            keyForwards: [playPauseKeys]
            step: 1
            visible: topBar.withList && !playerState.episodeListOpen
        }
        FocusableTapCard {
            id: compactButton
            objectName: "kodikPlayerCompactMode"
            visible: playerState.hasWebView
            width: screen.buttonSide
            height: screen.buttonSide
            borderRadius: 12
            tapAction: function() { playerState.pressCompactMode() }
            Keys.forwardTo: [playPauseKeys]
            Accessible.role: Accessible.Button
            Accessible.name: screen.compact ? qsTr("Вернуть обычный размер") : qsTr("Картинка в картинке")
            ToolTip.visible: compactButton.hovered
            ToolTip.text: compactButton.Accessible.name
            ToolTip.delay: 500
            Rectangle { anchors.fill: parent; radius: 12; color: Qt.rgba(0, 0, 0, 0.55) }
            AppIcon {
                anchors.centerIn: parent
                name: screen.compact ? "open_in_full" : "picture_in_picture_alt"
                size: 20
                color: screen.compact ? AppColors.primary : "white"
            }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }
        FocusableTapCard {
            id: closeButton
            objectName: "kodikPlayerClose"
            readonly property bool iconOnly: !playerState.tv
                                             && (screen.shortViewport
                                                 || playerState.narrowPortrait(screen.width, screen.height))
            visible: !screen.compact
            width: playerState.backButtonWidth(closeButton.iconOnly, playerState.tv, screen.desktop, screen.tablet)
            height: playerState.tv ? 48 : screen.desktop ? 38 : screen.tablet ? 37 : 36
            borderRadius: 12
            focusScale: 1.08
            focusable: playerState.closeButtonFocusable
            tapAction: function() { playerState.requestClose() }
            Keys.forwardTo: [playPauseKeys]
            onActiveFocusChanged: playerState.closeButtonFocused = closeButton.activeFocus
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Назад")
            ToolTip.visible: closeButton.hovered
            ToolTip.text: qsTr("Назад")
            ToolTip.delay: 500
            Rectangle { anchors.fill: parent; radius: 12; color: Qt.rgba(0, 0, 0, 0.55) }
            Row {
                anchors.centerIn: parent
                spacing: 6
                AppIcon { name: "arrow_back"; size: playerState.tv ? 24 : 20; color: "white" }
                Text {
                    visible: !closeButton.iconOnly
                    width: Math.min(implicitWidth, closeButton.width - 44)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: "white"
                    font.pixelSize: playerState.tv ? 20 : 15
                    font.bold: true
                    text: qsTr("Назад")
                }
            }
        }
    }

    // The floating episode navigator: previous, the episode chip, next.
    Row {
        id: navigatorRow
        objectName: "kodikPlayerNavigator"
        readonly property real margin: playerState.tv ? 24 : 6
        visible: screen.navigator
        x: navigatorRow.margin
        y: playerState.tv ? 18 : 6
        spacing: playerState.tv ? 10 : 6
        enabled: screen.overlayShown
        opacity: screen.overlayShown ? 1 : 0
        scale: Math.min(1, (screen.width - 2 * navigatorRow.margin) / Math.max(1, navigatorRow.implicitWidth))
        transformOrigin: Item.TopLeft
        Behavior on opacity { NumberAnimation { duration: 160 } }
        transform: Translate {
            x: screen.overlayShown ? 0 : -navigatorRow.width * 0.14
            y: screen.overlayShown ? 0 : -navigatorRow.height * 0.18
            Behavior on x { NumberAnimation { duration: 180; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1, 1, 1] } }
            Behavior on y { NumberAnimation { duration: 180; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1, 1, 1] } }
        }

        StepButton {
            objectName: "kodikPlayerNavigatorPrevious"; player: playerState; side: screen.buttonSide; step: -1
            keyForwards: [playPauseKeys]
        }
        Rectangle {
            objectName: "kodikPlayerEpisodeChip"
            height: screen.buttonSide
            width: Math.max(playerState.tv ? 108 : 76,
                            Math.min(playerState.tv ? 180 : 118, chipText.implicitWidth + 24))
            radius: 12
            color: Qt.rgba(0, 0, 0, 0.62)
            Text {
                id: chipText
                objectName: "kodikPlayerEpisodeChipText"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 16)
                elide: Text.ElideRight
                maximumLineCount: 1
                color: "white"
                font.bold: true
                font.pixelSize: playerState.tv ? 20 : 15
                text: playerState.episodeLabel
            }
        }
        StepButton {
            objectName: "kodikPlayerNavigatorNext"; player: playerState; side: screen.buttonSide; step: 1
            keyForwards: [playPauseKeys]
        }
    }

    // The relative seek's running total.
    Rectangle {
        id: seekBadge
        objectName: "kodikPlayerSeekBadge"
        visible: playerState.seekBadgeText.length > 0 && !playerState.iframeFocusMode
        anchors.verticalCenter: parent.verticalCenter
        x: playerState.seekBadgeForward ? screen.width - 42 - width : 42
        width: badgeText.implicitWidth + 36
        height: badgeText.implicitHeight + 18
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.66)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.24)
        Text {
            id: badgeText
            anchors.centerIn: parent
            color: "white"
            font.bold: true
            font.pixelSize: 30
            text: playerState.seekBadgeText + " сек"
        }
    }

    // Darkens the page briefly while it re-lays itself out after a resize.
    Rectangle {
        objectName: "kodikPlayerResizeDim"
        anchors.fill: parent
        color: "black"
        opacity: playerState.resizeDim && !playerState.iframeFocusMode ? 0.22 : 0
        Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1, 1, 1] } }
    }

    // The speed and quality pickers, over everything else.
    KodikPlayerPickers {
        anchors.fill: parent
        screenState: playerState
    }
}
