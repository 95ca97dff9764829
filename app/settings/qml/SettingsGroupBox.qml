import QtQuick
import Quorvinel.Core.Images
import Quorvinel.Core.Ui

// A framed surface for a section's controls: the children stacked at full width.
Item {
    id: box
    default property alias content: column.data
    readonly property real radius: 28
    implicitHeight: column.implicitHeight + 36

    SoftShadow {
        anchors.fill: parent
        color: AppColors.primary
        shadowOpacity: 0.04
        offsetY: 8
        blurRadius: 18
        cornerRadius: box.radius
    }
    Rectangle {
        anchors.fill: parent
        color: AppColors.card
        radius: box.radius
    }
    // An item's clip cuts only its bounding box: a row's ink or picture at
    // the edge would stand out of the rounded corners.
    RoundedClip {
        anchors.fill: parent
        radius: box.radius

        Column {
            id: column
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 18 }
            onChildrenChanged: {
                for (let i = 0; i < column.children.length; ++i)
                    column.children[i].width = Qt.binding(function() { return column.width; });
            }
        }
    }
    // The outline above the content, so nothing covers it.
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        radius: box.radius
        border.width: 1
        border.color: AppColors.outlineVariant
    }
}
