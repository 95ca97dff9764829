pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import QtQuick.Window
import Quorvinel.Core.Ui
import Quorvinel.Core.MediaView
import Quorvinel.Games.Wheel

// The heroine of the spin multiplier standing in her box: a glow, the aura's
// back pass, her picture (bobbing with the ambient phase, cross-fading when
// the heroine changes), embers on handhelds and the aura's front pass. In
// low-resource mode with the ambient loop stopped, the picture alone.
Item {
    id: view
    required property DailyWheelSceneState scene
    property real ambientPhase: 0.25
    property real auraPhase: 0.28
    property bool auraFrozen: true
    property bool ambientRunning: false
    property bool lowResource: false
    property bool compact: false
    property int multiplier: 1

    readonly property var heroine: view.scene.heroineFor(view.multiplier)
    readonly property color accent: view.heroine.accent
    readonly property real bobBase: view.compact ? 22 : 40
    readonly property real drop: view.compact ? 8 : 12
    readonly property real sideInset: view.compact ? 12 : 22
    readonly property real bottomInset: view.compact ? 43 : 53
    readonly property bool pictureOnly: view.lowResource && !view.ambientRunning
    readonly property real bobAngle: 2 * Math.PI * view.ambientPhase
    readonly property int decodeWidth: view.scene.containDecodeWidth(view.lowResource ? 512 : 0,
                                                                      view.heroine.artWidth, view.heroine.artHeight,
                                                                      view.width - 2 * view.sideInset,
                                                                      view.height - view.bottomInset,
                                                                      Screen.devicePixelRatio)

    // What the picture slots show; the outgoing one only while it fades.
    property var shownHeroine: view.heroine
    property var outgoingHeroine: null
    property bool crossFading: crossFade.running

    clip: !view.pictureOnly

    onHeroineChanged: {
        if (view.shownHeroine !== null && view.shownHeroine.multiplier === view.heroine.multiplier)
            return;
        crossFade.stop();
        if (view.ambientRunning) {
            view.outgoingHeroine = view.shownHeroine;
            view.shownHeroine = view.heroine;
            crossFade.start();
        } else {
            view.outgoingHeroine = null;
            view.shownHeroine = view.heroine;
            incoming.opacity = 1;
            incoming.scale = 1;
        }
    }

    component HeroineFigure: Item {
        id: figure
        property var heroine: null
        property real bobAngle: 0
        property real bobBase: 0
        property bool running: false
        property bool compact: false
        property color accent: "#62DFFF"
        property int decodeWidth: 0
        readonly property bool missing: picture.failed
        objectName: figure.heroine ? "daily-wheel-heroine-" + figure.heroine.multiplier : ""
        transformOrigin: Item.Bottom
        Item {
            objectName: "daily-wheel-heroine-motion-transform"
            anchors.fill: parent
            transform: [
                Scale {
                    origin.x: figure.width / 2
                    origin.y: figure.height
                    xScale: figure.running ? 1 + 0.0045 * Math.sin(figure.bobAngle) : 1
                    yScale: figure.running ? 1 + 0.0045 * Math.sin(figure.bobAngle) : 1
                },
                Rotation {
                    origin.x: figure.width / 2
                    origin.y: figure.height
                    angle: figure.running ? 0.006 * Math.sin(figure.bobAngle + 0.85) * 180 / Math.PI : 0
                },
                Translate {
                    y: figure.bobBase + (figure.running ? (figure.compact ? 2.6 : 3.2) * Math.sin(figure.bobAngle) : 0)
                }
            ]
            AppAssetImage {
                id: picture
                objectName: figure.heroine ? "daily-wheel-heroine-picture" : ""
                anchors.fill: parent
                source: figure.heroine ? figure.heroine.asset : ""
                fillMode: Image.PreserveAspectFit
                verticalAlignment: Image.AlignBottom
                sourceWidth: figure.decodeWidth
            }
            AppIcon {
                objectName: "daily-wheel-heroine-missing"
                visible: figure.missing
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                name: "person"
                size: figure.compact ? 150 : 230
                color: Qt.alpha(figure.accent, 0.82)
            }
        }
    }

    Item {
        objectName: "daily-wheel-heroine-visual-drop"
        anchors.fill: parent
        transform: Translate { y: view.drop }

        // A soft radial glow: the accent at the middle, nothing at the rim; a
        // round gradient stretched to the glow's oval.
        Shape {
            id: glow
            objectName: "daily-wheel-heroine-glow"
            visible: !view.pictureOnly
            x: (parent.width - glow.width) / 2
            y: parent.height * 0.18
            width: parent.width * 0.78
            height: glow.width
            transform: Scale { yScale: glow.width > 0 ? view.height * 0.72 / glow.width : 1 }
            ShapePath {
                strokeWidth: -1
                strokeColor: "transparent"
                fillGradient: RadialGradient {
                    centerX: glow.width / 2
                    centerY: glow.width / 2
                    centerRadius: glow.width / 2
                    focalX: glow.width / 2
                    focalY: glow.width / 2
                    GradientStop { position: 0; color: Qt.alpha(view.accent, 0.24) }
                    GradientStop { position: 0.55; color: Qt.alpha(view.accent, 0.09) }
                    GradientStop { position: 1; color: Qt.alpha(view.accent, 0) }
                }
                startX: 0
                startY: 0
                PathLine { x: glow.width; y: 0 }
                PathLine { x: glow.width; y: glow.width }
                PathLine { x: 0; y: glow.width }
                PathLine { x: 0; y: 0 }
            }
        }
        HeroineAuraPainter {
            objectName: "daily-wheel-heroine-aura-back"
            visible: !view.pictureOnly
            anchors.fill: parent
            animation: view.auraPhase
            frozen: view.auraFrozen
            color: view.accent
            compact: view.compact
            lift: view.bobBase
            pass: HeroineAuraPainter.Back
        }

        // The heroine: the incoming picture over the outgoing one.
        Item {
            id: heroineSlot
            anchors { fill: parent; leftMargin: view.sideInset; rightMargin: view.sideInset; bottomMargin: view.bottomInset }
            HeroineFigure {
                id: outgoing
                anchors.fill: parent
                bobAngle: view.bobAngle
                bobBase: view.bobBase
                running: view.ambientRunning
                compact: view.compact
                accent: view.accent
                decodeWidth: view.decodeWidth
                heroine: view.outgoingHeroine
                visible: view.outgoingHeroine !== null && opacity > 0
                opacity: 0
            }
            HeroineFigure {
                id: incoming
                anchors.fill: parent
                bobAngle: view.bobAngle
                bobBase: view.bobBase
                running: view.ambientRunning
                compact: view.compact
                accent: view.accent
                decodeWidth: view.decodeWidth
                heroine: view.shownHeroine
            }
            ParallelAnimation {
                id: crossFade
                NumberAnimation {
                    target: incoming; properties: "opacity"; from: 0; to: 1; duration: 420
                    easing.type: Easing.BezierSpline; easing.bezierCurve: [0.175, 0.885, 0.32, 1.275, 1, 1]
                }
                NumberAnimation {
                    target: incoming; properties: "scale"; from: 0.88; to: 1; duration: 420
                    easing.type: Easing.BezierSpline; easing.bezierCurve: [0.175, 0.885, 0.32, 1.275, 1, 1]
                }
                NumberAnimation {
                    target: outgoing; properties: "opacity"; from: 1; to: 0; duration: 420
                    easing.type: Easing.BezierSpline; easing.bezierCurve: [0.55, 0.055, 0.675, 0.19, 1, 1]
                }
                NumberAnimation {
                    target: outgoing; properties: "scale"; from: 1; to: 0.88; duration: 420
                    easing.type: Easing.BezierSpline; easing.bezierCurve: [0.55, 0.055, 0.675, 0.19, 1, 1]
                }
            }
        }

        // The embers' own layer: the painter is its texture, and the holder
        // carries the key other code finds the layer by.
        Item {
            objectName: "daily-wheel-mobile-heroine-embers-boundary"
            visible: view.lowResource && view.ambientRunning
            anchors.fill: parent
            enabled: false
            HeroineEmbersPainter {
                objectName: "daily-wheel-mobile-heroine-embers"
                anchors.fill: parent
                animation: view.ambientPhase
                animated: view.ambientRunning
                color: view.accent
                compact: view.compact
                lift: view.bobBase
            }
        }
        HeroineAuraPainter {
            objectName: "daily-wheel-heroine-aura-front"
            visible: !view.pictureOnly
            anchors.fill: parent
            animation: view.auraPhase
            frozen: view.auraFrozen
            color: view.accent
            compact: view.compact
            lift: view.bobBase
            pass: HeroineAuraPainter.Front
        }
    }
}
