import QtQuick
import Qt5Compat.GraphicalEffects
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Games.Tournaments

// One tournament of the list, tinted in its status colour, in one of three
// arrangements by its width and the text scale. Selected, hovered or
// focused, it lights up (180 ms); any tap opens the tournament.
Rectangle {
    // Its texts take the app's text scale themselves, within their caps.
    AppTextScale.factor: 1
    id: frame
    // tournamentCardModel
    property var card: ({})
    property bool selected: false
    // The platform text scale picks the arrangement (compact above 1.3).
    property real textScale: frame.AppScopes.layoutScope ? frame.AppScopes.layoutScope.textScale : 1
    signal open()

    property bool hovered: false
    property bool focusedCard: frame.activeFocus
    readonly property bool highlighted: frame.selected || frame.hovered || frame.focusedCard
    readonly property int cardId: frame.card.id !== undefined ? frame.card.id : 0
    readonly property color statusColor: TournamentViews.cardStatusColor(frame.card.status !== undefined ? frame.card.status : "",
                                                                         AppColors.dark, AppColors.primary)
    readonly property var layout: TournamentViews.cardLayout(frame.width, frame.textScale)
    readonly property string kind: frame.layout.kind
    readonly property color surfaceColor: AppColors.backdropAwareSurface(frame.AppScopes.hasAppBackdrop, AppColors.dark, 0.68, 0.84,
                                                                         AppColors.card)
    readonly property int motionMs: MotionPolicy.animationsEnabled ? 180 : 0

    objectName: "tournament-card-" + frame.cardId
    implicitHeight: frame.kind === "wide" ? frame.layout.height : arrangement.implicitHeight
    radius: 22
    activeFocusOnTab: true
    color: Qt.tint(frame.surfaceColor, Qt.alpha(frame.statusColor, frame.selected ? 0.12 : 0.05))
    Behavior on color {
        ColorAnimation { duration: frame.motionMs; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1] }
    }
    Keys.onReturnPressed: frame.open()
    Keys.onSpacePressed: frame.open()

    // The glow of a highlighted card, around it and below it.
    RectangularGlow {
        objectName: "tournament-card-glow-" + frame.cardId
        anchors.fill: parent
        z: -1
        glowRadius: 10
        spread: 0.05
        cornerRadius: frame.radius + glowRadius
        color: Qt.alpha(frame.statusColor, frame.selected ? 0.45 : 0.25)
        opacity: frame.highlighted ? 1 : 0
        Behavior on color {
            ColorAnimation { duration: frame.motionMs; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1] }
        }
        Behavior on opacity {
            NumberAnimation { duration: frame.motionMs; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1] }
        }
    }

    // On the frame itself, so the pointer over a tile is still over the card.
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
        onHoveredChanged: frame.hovered = hover.hovered
    }
    // A press on a tile is the tile's alone: it opens the tournament once.
    BackgroundTapHandler {
        id: tap
        objectName: "tournament-card-tap-" + frame.cardId
        onBackgroundTapped: frame.open()
    }

    // One arrangement at a time, so every key names one item; clipped to
    // the rounded frame.
    RoundedClip {
        objectName: "tournament-card-clip-" + frame.cardId
        width: frame.width
        height: arrangement.height
        radius: frame.radius
        Loader {
            id: arrangement
            width: frame.width
            height: frame.kind === "wide" ? frame.height : arrangement.implicitHeight
        }
        // The ink of a press on the card's own ground, inside its corners.
        Rectangle {
            objectName: "tournament-card-ink-" + frame.cardId
            anchors.fill: parent
            color: Qt.alpha(AppColors.surfaceForeground, 0.10)
            opacity: tap.pressed && !tap.pressOnControl ? 1 : 0
            visible: opacity > 0
            Behavior on opacity {
                NumberAnimation { duration: frame.motionMs; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1] }
            }
        }
    }
    // The border, drawn over the content it frames.
    Rectangle {
        objectName: "tournament-card-border-" + frame.cardId
        anchors.fill: parent
        radius: frame.radius
        color: "transparent"
        border.width: frame.highlighted ? (frame.selected ? 2 : 1.5) : 1
        border.color: frame.highlighted ? Qt.alpha(frame.statusColor, frame.selected ? 0.9 : 0.55)
                                        : (AppColors.dark ? "#24324D" : AppColors.outlineVariant)
        Behavior on border.color {
            ColorAnimation { duration: frame.motionMs; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1] }
        }
        Behavior on border.width {
            NumberAnimation { duration: frame.motionMs; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1] }
        }
    }
    property string loadedKind
    function loadArrangement() {
        const name = frame.kind === "wide" ? "TournamentCardWideBody.qml"
                   : frame.kind === "medium" ? "TournamentCardMediumBody.qml" : "TournamentCardCompactBody.qml";
        if (frame.loadedKind === frame.kind)
            return;
        frame.loadedKind = frame.kind;
        arrangement.setSource(Qt.resolvedUrl(name), {"host": frame});
    }
    onKindChanged: frame.loadArrangement()
    Component.onCompleted: frame.loadArrangement()
}
