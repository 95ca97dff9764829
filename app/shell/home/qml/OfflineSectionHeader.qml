import QtQuick
import Quorvinel.Core.Ui

// A panel's heading row: the icon in the primary colour, the heading
// filling the row, then the trailing view when given.
Item {
    id: header
    property string icon: ""
    property string heading: ""
    default property alias trailing: trailingSlot.data
    implicitHeight: Math.max(32, trailingSlot.childrenRect.height)

    AppIcon {
        id: glyph
        anchors.verticalCenter: parent.verticalCenter
        name: header.icon
        size: 22
        color: AppColors.primaryText
    }
    Text {
        anchors.left: glyph.right
        anchors.leftMargin: 10
        anchors.right: trailingSlot.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: header.heading
        color: AppColors.surfaceForeground
        font.pixelSize: 15
        font.weight: Font.Black
        maximumLineCount: 1
        elide: Text.ElideRight
    }
    Item {
        id: trailingSlot
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }
}
