import QtQuick
import Quorvinel.Core.Images
import Quorvinel.Core.Ui

// A rounded, outlined surface with tap and long-press actions; 8 spare at
// the sides and 4 above and below.
Item {
    id: card
    default property alias content: inner.data
    readonly property bool dark: AppColors.dark
    signal tapped()
    signal longPressed()

    implicitWidth: inner.childrenRect.width + 16
    implicitHeight: inner.childrenRect.height + 8

    Rectangle {
        id: surface
        objectName: "tappableCardSurface"
        x: 8
        y: 4
        width: card.width - 16
        height: card.height - 8
        radius: 18
        antialiasing: true
        color: Qt.alpha(AppColors.surface, card.dark ? 0.38 : 0.78)
        border.width: 1
        border.color: Qt.alpha(AppColors.outlineVariant, card.dark ? 0.24 : 0.42)
        // A plain clip would cut the child's corners square.
        RoundedClip {
            anchors.fill: parent
            radius: surface.radius
            Item {
                id: inner
                anchors.fill: parent
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: AppColors.surfaceForeground
            opacity: mouse.pressed ? 0.1 : (mouse.containsMouse ? 0.04 : 0)
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: surface
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: card.tapped()
        // A press whose release is still queued was a click.
        onPressAndHold: PointerHold.released() ? card.tapped() : card.longPressed()
    }
}
