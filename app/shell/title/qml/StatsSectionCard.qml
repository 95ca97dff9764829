import QtQuick
import Quorvinel.Core.Ui

// A frosted card of the statistics tab: its icon and title, an optional
// right-hand item (`trailing`), and the content 12 px below.
Rectangle {
    id: card
    property string title
    property string icon
    property color textColor: "white"
    default property alias content: holder.data
    property alias trailing: trailingSlot.data
    // The tab's blurred backdrop behind the card (none: a plain card).
    property StillBlur frost: null

    implicitHeight: head.height + 12 + holder.childrenRect.height + 28
    radius: 20
    color: AppColors.dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(1, 1, 1, 0.72)
    border.width: 1
    border.color: AppColors.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0.07, 0.14, 0.23, 0.08)

    FrostGround {
        objectName: "anime-stats-frost"
        z: -1
        anchors.fill: parent
        blur: card.frost
        radius: card.radius
    }
    Item {
        id: head
        x: 14
        y: 14
        width: card.width - 28
        height: 28
        Row {
            spacing: 8
            anchors.verticalCenter: parent.verticalCenter
            AppIcon {
                name: card.icon
                size: 20
                color: "#63B3FF"
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: card.title
                color: card.textColor
                font.pixelSize: 16
                font.weight: Font.Bold
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        Item {
            id: trailingSlot
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: childrenRect.width
            height: childrenRect.height
        }
    }
    Item {
        id: holder
        x: 14
        y: head.y + head.height + 12
        width: card.width - 28
        height: childrenRect.height
    }
}
