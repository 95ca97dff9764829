import QtQuick
import Qt5Compat.GraphicalEffects
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// A block of the information tab: framed in a translucent card only over the
// app's backdrop picture; elsewhere the content stands on the page as it is,
// unless the block always wants its card (the phone page's sections), which
// then lies on an accent-tinted card of the theme. With an action the card
// is one button.
Item {
    id: card
    default property alias content: holder.data
    property real padding: 14
    property real leftPadding: card.padding
    property color accentColor: "#4A90FF"
    property bool alwaysCard: false
    property bool hasAction: false
    property real radius: 22
    signal tapped()
    readonly property bool backdrop: card.AppScopes.hasAppBackdrop
    readonly property bool framed: card.backdrop || card.alwaysCard
    readonly property real inset: card.framed ? card.padding : 0
    readonly property real leftInset: card.framed ? card.leftPadding : 0
    readonly property color surfaceBase: AppColors.surface.a <= 0.01 ? AppColors.card : AppColors.surface

    implicitHeight: holder.childrenRect.height + 2 * card.inset

    // The phone sections' card floats on a blurred shadow, 7 down, spread −6.
    RectangularGlow {
        objectName: "title-section-card-shadow"
        visible: card.alwaysCard
        x: 6
        y: 6 + 7
        width: Math.max(0, card.width - 12)
        height: Math.max(0, card.height - 12)
        glowRadius: card.backdrop ? 20 : 12
        spread: 0
        cornerRadius: Math.max(0, card.radius - 6) + glowRadius
        color: Qt.rgba(0, 0, 0, card.backdrop ? (AppColors.dark ? 0.22 : 0.08) : (AppColors.dark ? 0.12 : 0.05))
    }
    // Over the backdrop the other blocks' card lifts off the picture: a soft
    // shadow 10 down, spread −6, from the cached shadow images.
    SoftShadow {
        objectName: "title-section-card-backdrop-shadow"
        visible: card.backdrop && !card.alwaysCard
        x: 6
        y: 6
        width: Math.max(0, card.width - 12)
        height: Math.max(0, card.height - 12)
        cornerRadius: Math.max(0, card.radius - 6)
        shadowOpacity: AppColors.dark ? 0.26 : 0.10
        blurRadius: 22
        offsetY: 10
    }
    Rectangle {
        anchors.fill: parent
        visible: card.framed
        radius: card.radius
        color: !card.alwaysCard
               ? Qt.alpha(AppColors.surface, AppColors.dark ? 0.72 : 0.82)
               : (card.backdrop
                  ? AppColors.backdropAwareSurface(true, AppColors.dark, 0.62, 0.74, card.surfaceBase)
                  : Qt.tint(AppColors.card, Qt.alpha(card.accentColor, AppColors.dark ? 0.055 : 0.025)))
        border.width: 1
        border.color: !card.alwaysCard || card.backdrop
                      ? Qt.alpha(card.accentColor, AppColors.dark ? 0.24 : 0.18)
                      : Qt.alpha(AppColors.outline, AppColors.dark ? 0.62 : 0.76)
    }
    Item {
        id: holder
        x: card.leftInset
        y: card.inset
        width: card.width - card.leftInset - card.inset
        height: childrenRect.height
    }
    // A tap's ripple: a wave from the pressed point, clipped to the card's
    // corners; drawn only while it shows.
    RoundedClip {
        objectName: "title-section-card-ripple"
        anchors.fill: parent
        radius: card.radius
        visible: card.hasAction && wave.opacity > 0
        Rectangle {
            id: wave
            property real cx: 0
            property real cy: 0
            property real reach: 0
            x: wave.cx - wave.reach
            y: wave.cy - wave.reach
            width: 2 * wave.reach
            height: 2 * wave.reach
            radius: wave.reach
            color: Qt.alpha(card.accentColor, AppColors.dark ? 0.18 : 0.12)
            opacity: 0
        }
    }
    NumberAnimation {
        id: spread
        target: wave
        property: "reach"
        duration: 320
        easing.type: Easing.OutCubic
    }
    NumberAnimation {
        id: fade
        target: wave
        property: "opacity"
        to: 0
        duration: 240
        easing.type: Easing.OutQuad
    }
    MouseArea {
        anchors.fill: parent
        enabled: card.hasAction
        cursorShape: card.hasAction ? Qt.PointingHandCursor : Qt.ArrowCursor
        onPressed: mouse => {
            fade.stop();
            wave.cx = mouse.x;
            wave.cy = mouse.y;
            wave.reach = 0;
            wave.opacity = 1;
            spread.to = Math.hypot(Math.max(mouse.x, card.width - mouse.x), Math.max(mouse.y, card.height - mouse.y));
            spread.restart();
        }
        onReleased: fade.restart()
        onCanceled: fade.restart()
        onClicked: card.tapped()
    }
}
