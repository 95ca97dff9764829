import QtQuick
import Quorvinel.Core.Ui

// A block of the information tab: framed in a translucent card only over the
// app's backdrop picture; elsewhere the content stands on the page as it is.
Item {
    id: card
    default property alias content: holder.data
    property real padding: 14
    property color accentColor: "#4A90FF"
    readonly property bool framed: card.AppScopes.hasAppBackdrop
    readonly property real inset: card.framed ? card.padding : 0

    implicitHeight: holder.childrenRect.height + 2 * card.inset

    Rectangle {
        anchors.fill: parent
        visible: card.framed
        radius: 22
        color: Qt.alpha(AppColors.surface, AppColors.dark ? 0.72 : 0.82)
        border.width: 1
        border.color: Qt.alpha(card.accentColor, AppColors.dark ? 0.24 : 0.18)
    }
    Item {
        id: holder
        x: card.inset
        y: card.inset
        width: card.width - 2 * card.inset
        height: childrenRect.height
    }
}
