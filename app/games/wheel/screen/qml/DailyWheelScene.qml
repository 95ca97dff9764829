pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Games.Wheel

// The wheel's stage: the hall, the atmosphere, the arena, the prize cards
// round the heroine, the showcase, the step buttons, the phone recent dock,
// the control dock and the reaction card, in that order on a #040817 ground.
// The screen hands it every value and operation; the scene state keeps only
// the reaction's life, the show-all view and the parallax.
FocusScope {
    id: stage
    // --- inputs, as the screen hands them ---
    // The user's text scale; the stage caps it at 2.
    property real systemTextScale: 1
    readonly property real textScale: Math.min(2, stage.systemTextScale > 0 ? stage.systemTextScale : 1)
    property var cards: []
    property real trackOffset: 0
    property real cardPitch: 128
    property int landedIndex: -1
    property bool spinning: false
    property bool landed: false
    property bool paused: false
    property bool animationsEnabled: true
    property var setAnimationsAction: null
    property string actionSemanticsLabel
    property bool canSpin: false
    property var spinAction: null
    property var browseTickAction: null
    property int chosenCount: 1
    property var offeredCounts: []
    property var countSelectedAction: null
    // id, count, wins, text; null without a reaction.
    property var reaction: null
    property var dismissReactionAction: null
    property var recentWins: []
    property real highlightedWinId: 0
    property var allWinsAction: null
    property var winTapAction: null
    property string decorShowcaseKey
    property Component decorShowcaseBuilder: null

    readonly property alias sceneState: sceneState
    readonly property var layout: sceneState.layoutFor(stage.width, stage.height)
    readonly property bool handheld: FormFactor.isPhone || FormFactor.isTablet
    readonly property bool lowCost: sceneState.lowCost
    readonly property bool lowResource: stage.handheld || stage.lowCost
    readonly property bool systemReduced: sceneState.systemReduced
    readonly property bool motionAllowed: sceneState.motionAllowed
    readonly property bool motionEnabled: stage.animationsEnabled && stage.motionAllowed
    readonly property bool motionReduced: sceneState.motionReduced
    readonly property bool hasReaction: stage.reaction !== null && stage.reaction !== undefined
    readonly property bool auraFrozen: !(stage.animationsEnabled && !stage.systemReduced && !stage.lowCost
                                         && !stage.spinning && !stage.hasReaction && !sceneState.browsing)
    readonly property bool ambientRunning: !stage.systemReduced && stage.motionEnabled && !stage.lowCost
                                           && !sceneState.showAllOpen
    readonly property bool effectsPresent: (!stage.handheld && !stage.lowCost)
                                           || (stage.animationsEnabled && !stage.systemReduced && stage.motionAllowed
                                               && !stage.lowCost)
    readonly property bool browsingAllowed: sceneState.browsingAllowed
    readonly property bool canAct: stage.motionAllowed && !stage.hasReaction && stage.canSpin && !stage.spinning
                                   && stage.spinAction !== null
    readonly property bool phoneRecentDock: stage.recentWins.length > 0 && stage.layout.smallPortrait
    readonly property int multiplier: stage.hasReaction ? (stage.reaction.count || 1) : stage.chosenCount
    readonly property real heroineLeft: stage.layout.centerX - stage.layout.heroineWidth / 2
    readonly property var reactionHeroine: sceneState.heroineFor(stage.hasReaction ? (stage.reaction.count || 1) : 1)

    clip: true
    Component.onCompleted: sceneFocus.forceActiveFocus()

    // Prize pictures move only while the stage ticks and the page allows
    // motion: the wheel's switch on and the platform not asking for less.
    readonly property bool pictureMotion: stage.motionAllowed && stage.animationsEnabled && !stage.systemReduced
    // How the stage's views picture a prize (DailyWheelPrizeBadge).
    readonly property var prizeBadgeBuilder: ({ spinning: stage.spinning, motionAllowed: stage.pictureMotion })

    DailyWheelSceneState {
        id: sceneState
        reactionId: stage.hasReaction ? (stage.reaction.id || "") : ""
        reactionWinCount: stage.hasReaction ? (stage.reaction.wins || []).length : 0
        reactionCount: stage.hasReaction ? (stage.reaction.count || 1) : 1
        canDismiss: stage.dismissReactionAction !== null
        trackOffset: stage.trackOffset
        cardCount: stage.cards.length
        spinning: stage.spinning
        landed: stage.landed
        paused: stage.paused
        animationsEnabled: stage.animationsEnabled
        handheld: stage.handheld
        tickersEnabled: stage.TickerScope.enabled
        wideLayout: stage.layout.wideLayout
        stageItem: stage
        onBrowseTick: function(index) {
            const tick = stage.browseTickAction;
            if (tick)
                tick(index);
        }
        onDismissRequested: {
            // The page keeps a stage per layout on the one reaction; the
            // hidden one's life must not end what the shown one holds open.
            if (!stage.visible)
                return;
            const dismiss = stage.dismissReactionAction;
            if (dismiss)
                dismiss();
        }
        onShowAllRequested: function(dialog, sheetStart) { stage.openAllWinsView(dialog, sheetStart); }
        onFocusReturnRequested: function(toReactionAll) { stage.returnFocusLater(toReactionAll); }
    }

    function openAllWinsView(dialog, sheetStart) {
        if (dialog) {
            allWinsDialog.open();
        } else {
            allWinsSheet.sheetStart = sheetStart;
            allWinsSheet.open();
        }
    }
    function returnFocusLater(toReactionAll) {
        focusReturn.toReactionAll = toReactionAll;
        focusReturn.restart();
    }
    // After the next frame, once the view has closed.
    Timer {
        id: focusReturn
        property bool toReactionAll: false
        interval: 0
        onTriggered: {
            const toReactionAll = focusReturn.toReactionAll;
            if (!stage.visible)
                return;
            if (toReactionAll && reactionPanel.visible && reactionPanel.allWinsControl.visible)
                reactionPanel.allWinsControl.forceActiveFocus();
            else
                sceneFocus.forceActiveFocus();
        }
    }

    // The ground (rounded on desktops, outside low-cost mode), its content
    // clipped to the rounded shape.
    RoundedClip {
        id: surface
        objectName: "daily-wheel-stage-ground"
        anchors.fill: parent
        radius: stage.handheld || stage.lowCost ? 0 : (stage.layout.wideLayout ? 30 : 24)

        Rectangle {
            anchors.fill: parent
            color: "#040817"
        }

        // 1. The hall.
        DailyWheelStageBackdrop {
            id: backdrop
            anchors.fill: parent
            scene: sceneState
            wideLayout: stage.layout.wideLayout
            lowResource: stage.lowResource
            parallax: sceneState.parallax
            largeStage: stage.layout.largeStage
        }
        // 2. Atmosphere.
        WheelAtmospherePainter {
            objectName: "daily-wheel-atmosphere-effects"
            visible: stage.effectsPresent
            anchors.fill: parent
            animation: sceneState.auraPhase
            frozen: stage.motionReduced
            enabled: false
        }
        // 3.–5. Locators.
        Item {
            objectName: "daily-wheel-stage-center"
            x: stage.layout.centerX - 1
            y: stage.layout.centerY - 1
            width: 2
            height: 2
            enabled: false
        }
        Item {
            objectName: "daily-wheel-arena-geometry"
            x: stage.layout.arenaX - stage.layout.arenaRx
            y: stage.layout.arenaY - stage.layout.arenaRy
            width: 2 * stage.layout.arenaRx
            height: 2 * stage.layout.arenaRy
            enabled: false
        }
        Item {
            objectName: "daily-wheel-card-orbit-geometry"
            x: stage.layout.orbitX - stage.layout.orbitRx
            y: stage.layout.orbitY - stage.layout.orbitRy
            width: 2 * stage.layout.orbitRx
            height: 2 * stage.layout.orbitRy
            enabled: false
        }
        // 6. The runic arena.
        RunicArenaPainter {
            objectName: "daily-wheel-runic-arena-effects"
            visible: stage.effectsPresent
            anchors.fill: parent
            animation: sceneState.auraPhase
            frozen: stage.motionReduced
            center: Qt.point(stage.layout.arenaX, stage.layout.arenaY)
            radiusX: stage.layout.arenaRx
            radiusY: stage.layout.arenaRy
            enabled: false
        }
        // 7. The heroine inside the prize orbit: back cards behind her,
        // front cards over her.
        DailyWheelPrizeOrbit {
            anchors.fill: parent
            cards: stage.cards
            trackOffset: sceneState.trackMirror
            pitch: stage.cardPitch
            browseOffset: sceneState.browseOffset
            landedIndex: stage.landedIndex
            landed: stage.landed
            compact: stage.layout.compact
            lowResource: stage.lowResource
            spinning: stage.spinning
            motionAllowed: stage.pictureMotion
            textScale: stage.textScale
            centerX: stage.layout.centerX
            centerY: stage.layout.heroineTop + 0.7 * stage.layout.heroineHeight
            heroineWidth: stage.layout.heroineWidth
            heroineHeight: stage.layout.heroineHeight
            orbitX: stage.layout.orbitX
            orbitY: stage.layout.orbitY
            orbitRx: stage.layout.orbitRx
            orbitRy: stage.layout.orbitRy
            DailyWheelHeroineView {
                objectName: "daily-wheel-heroine-raster-boundary"
                anchors.fill: parent
                scene: sceneState
                ambientPhase: sceneState.ambientPhase
                auraPhase: sceneState.auraPhase
                auraFrozen: stage.auraFrozen
                ambientRunning: stage.ambientRunning
                lowResource: stage.lowResource
                compact: stage.layout.compact
                multiplier: stage.multiplier
            }
        }
        // 8. The decoration showcase.
        DailyWheelDecorShowcase {
            objectName: "daily-wheel-profile-decor-showcase-slot"
            visible: stage.handheld && stage.decorShowcaseBuilder !== null
            x: stage.layout.showcaseLeft
            y: stage.layout.showcaseTop
            width: stage.layout.showcaseSize
            height: stage.layout.showcaseSize
            enabled: false
            identity: stage.decorShowcaseKey.length > 0 ? stage.decorShowcaseKey : "active-profile-decor"
            ambientPhase: sceneState.ambientPhase
            ambientRunning: stage.ambientRunning && visible
            visual: visible ? stage.decorShowcaseBuilder : null
        }
        // 9. Step buttons.
        DailyWheelCarouselStepButton {
            visible: stage.layout.wideWidth && stage.cards.length >= 2
            x: stage.layout.wideLayout ? 24 : 8
            y: stage.layout.centerY - 24
            icon: "chevron_left"
            enabled: stage.browsingAllowed
            motionReduced: stage.motionReduced
            tapAction: function() { sceneState.browseBy(-1); }
        }
        DailyWheelCarouselStepButton {
            visible: stage.layout.wideWidth && stage.cards.length >= 2
            x: stage.width - width - (stage.layout.wideLayout ? 24 : 8)
            y: stage.layout.centerY - 24
            icon: "chevron_right"
            enabled: stage.browsingAllowed
            motionReduced: stage.motionReduced
            tapAction: function() { sceneState.browseBy(1); }
        }
        // 10. The phone recent dock.
        Item {
            objectName: "daily-wheel-mobile-elevated-recent-dock"
            visible: stage.phoneRecentDock
            x: (stage.width - stage.layout.dockWidth) / 2
            y: 14
            width: stage.layout.dockWidth
            height: 78
            DailyWheelElevatedRecentSurface {
                anchors.fill: parent
                recentWins: stage.recentWins.slice(0, 3)
                highlightedWinId: stage.highlightedWinId
                motionReduced: stage.motionReduced
                allWinsAction: stage.allWinsAction
                winTapAction: stage.winTapAction
                prizeBadgeBuilder: stage.prizeBadgeBuilder
                textScale: stage.textScale
            }
        }
        // 11. The control dock.
        Item {
            id: dockHost
            objectName: "daily-wheel-action-dock"
            x: (stage.width - stage.layout.dockWidth) / 2
            y: stage.height - stage.layout.dockLift - 78
            width: stage.layout.dockWidth
            height: 78
            readonly property string dockKey: stage.layout.compact ? "daily-wheel-mobile-control-dock"
                                                                   : "daily-wheel-desktop-control-dock"
            // Each form has a dock of its own: a switch of the key builds it afresh.
            Repeater {
                model: [dockHost.dockKey]
                delegate: Item {
                    id: dockItem
                    required property string modelData
                    objectName: dockItem.modelData
                    width: dockHost.width
                    height: dockHost.height
                    DailyWheelControlDock {
                        objectName: "daily-wheel-control-dock"
                        anchors.fill: parent
                        textScale: stage.textScale
                        scene: sceneState
                        pulse: sceneState.pulsePhase
                        motionReduced: stage.motionReduced
                        flat: stage.lowResource
                        compact: stage.layout.compact
                        animationsOn: stage.animationsEnabled && !stage.systemReduced
                        systemDisabled: stage.systemReduced
                        switchInteractive: !stage.systemReduced
                        setAnimationsAction: stage.setAnimationsAction
                        actionLabel: sceneState.actionLabel
                        actionSemanticsLabel: stage.actionSemanticsLabel
                        spinning: stage.spinning
                        canAct: stage.canAct
                        spinAction: stage.spinAction
                        chosenCount: stage.chosenCount
                        offeredCounts: stage.offeredCounts
                        countMenuAllowed: stage.browsingAllowed && stage.countSelectedAction !== null
                        countSelectedAction: stage.countSelectedAction
                        recentWins: stage.phoneRecentDock ? [] : stage.recentWins.slice(0, 3)
                        highlightedWinId: stage.highlightedWinId
                        allWinsAction: stage.allWinsAction
                        winTapAction: stage.winTapAction
                        prizeBadgeBuilder: stage.prizeBadgeBuilder
                        blurSource: backdrop.picture
                    }
                }
            }
        }
        // 12. The reaction card.
        DailyWheelReactionCardLayout {
            anchors.fill: parent
            visible: stage.hasReaction
            cardLeft: stage.layout.cardLeft
            cardWidth: stage.layout.cardWidth
            cardTop: stage.layout.cardTop
            margin: stage.layout.cardMargin
            bottomLimit: stage.layout.cardBottomLimit
            DailyWheelReactionPanel {
                id: reactionPanel
                textScale: stage.textScale
                visible: stage.hasReaction
                reaction: stage.hasReaction ? stage.reaction : ({})
                stacked: !stage.layout.cardBeside
                heroine: stage.reactionHeroine
                tailSide: stage.layout.cardBeside ? SpeechTailPainter.Left : SpeechTailPainter.None
                motionReduced: stage.motionReduced
                epoch: sceneState.reactionEpoch
                spinning: stage.spinning
                motionAllowed: stage.motionAllowed
                prizeBadgeBuilder: stage.prizeBadgeBuilder
                blurSource: backdrop.picture
                showAllAction: sceneState.showAllOffered ? function() { sceneState.openShowAll(sceneState.reactionId, stage.Window.width); } : null
                dismissNowAction: stage.dismissReactionAction !== null ? function() { sceneState.dismissNow(); } : null
            }
        }
    }

    // The stage's focus node and its keys.
    Item {
        id: sceneFocus
        objectName: "dailyWheelGameScene"
        anchors.fill: parent
        focus: true
        activeFocusOnTab: true
        Keys.onPressed: function(event) {
            if (sceneState.showAllOpen)
                return;
            if (event.key === Qt.Key_Escape && stage.hasReaction) {
                sceneState.dismissNow();
                event.accepted = true;
            } else if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                       && stage.canAct) {
                const spin = stage.spinAction;
                spin();
                event.accepted = true;
            } else if (event.key === Qt.Key_Left && stage.browsingAllowed) {
                sceneState.browseBy(-1);
                event.accepted = true;
            } else if (event.key === Qt.Key_Right && stage.browsingAllowed) {
                sceneState.browseBy(1);
                event.accepted = true;
            }
        }
    }

    // Browsing: horizontal drags turn the orbit, scrolls over the stage are
    // the stage's own (the page does not scroll under it), a press focuses it.
    DragHandler {
        id: drag
        objectName: "daily-wheel-orbit-drag"
        target: null
        yAxis.enabled: false
        enabled: stage.cards.length >= 2
        property real lastX: 0
        onActiveChanged: {
            if (drag.active) {
                drag.lastX = drag.translation.x;
            } else if (drag.wasCancelled) {
                drag.wasCancelled = false;
                sceneState.dragCancel();
            } else {
                sceneState.dragEnd(drag.centroid.velocity.x);
            }
        }
        property bool wasCancelled: false
        onCanceled: drag.wasCancelled = true
        onTranslationChanged: {
            if (!drag.active)
                return;
            const delta = drag.translation.x - drag.lastX;
            drag.lastX = drag.translation.x;
            sceneState.dragUpdate(delta);
        }
    }
    WheelHandler {
        objectName: "daily-wheel-orbit-wheel"
        target: null
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        onWheel: function(event) {
            event.accepted = sceneState.scrollBy(-event.angleDelta.x / 8, -event.angleDelta.y / 8);
        }
    }
    TapHandler {
        property string sharesPressBecause: "it only moves the keyboard focus into the scene, whichever control the press is for"
        gesturePolicy: TapHandler.DragThreshold
        onPressedChanged: if (pressed) sceneFocus.forceActiveFocus()
    }

    // Pointer parallax.
    // The grab hand over the stage where a drag turns the orbit, else the
    // arrow. A drag handler's own shape would show only while the drag runs,
    // and the window takes a changed shape of the same handler only when the
    // pointer enters anew: switching the handler off lets the next move show
    // the arrow.
    HoverHandler {
        objectName: "daily-wheel-stage-grab"
        enabled: stage.browsingAllowed && stage.cards.length >= 2
        cursorShape: Qt.OpenHandCursor
    }
    HoverHandler {
        id: hover
        onPointChanged: sceneState.pointerMoved(hover.point.position.x, hover.point.position.y, stage.width, stage.height,
                                                stage.animationsEnabled, stage.handheld || stage.lowCost)
        onHoveredChanged: if (!hover.hovered) sceneState.pointerLeft()
    }

    // All wins of one spin: a dialog on wide screens, a bottom sheet otherwise.
    DailyWheelAllWinsDialogFrame {
        id: allWinsDialog
        reaction: stage.hasReaction ? stage.reaction : ({})
        prizeBadgeBuilder: stage.prizeBadgeBuilder
        systemTextScale: stage.systemTextScale
        touchFeedback: stage.AppTouchFeedback.shown
        onClosed: sceneState.showAllClosed()
    }
    DailyWheelAllWinsSheet {
        id: allWinsSheet
        reaction: stage.hasReaction ? stage.reaction : ({})
        prizeBadgeBuilder: stage.prizeBadgeBuilder
        systemTextScale: stage.systemTextScale
        screenHeight: stage.Window.height > 0 ? stage.Window.height : stage.height
        touchFeedback: stage.AppTouchFeedback.shown
        onClosed: sceneState.showAllClosed()
    }
}
