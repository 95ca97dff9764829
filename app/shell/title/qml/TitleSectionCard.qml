import QtQuick
import Quorvinel.Core.Ui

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

    // The phone sections' card floats on a soft shadow, spread −6.
    SoftShadow {
        objectName: "title-section-card-shadow"
        visible: card.alwaysCard
        anchors.fill: parent
        anchors.margins: 6
        cornerRadius: Math.max(0, card.radius - 6)
        offsetY: 7
        blurRadius: card.backdrop ? 20 : 12
        shadowOpacity: card.backdrop ? (AppColors.dark ? 0.22 : 0.08) : (AppColors.dark ? 0.12 : 0.05)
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
    MouseArea {
        anchors.fill: parent
        enabled: card.hasAction
        cursorShape: card.hasAction ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: card.tapped()
    }
}
