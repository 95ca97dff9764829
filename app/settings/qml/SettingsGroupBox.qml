import QtQuick
import Quorvinel.Core.Ui

// A framed surface for a section's controls: the children stacked at full width.
Item {
    id: box
    default property alias content: column.data
    implicitHeight: column.implicitHeight + 36

    SoftShadow {
        anchors.fill: parent
        color: AppColors.primary
        shadowOpacity: 0.04
        offsetY: 8
        blurRadius: 18
        cornerRadius: 28
    }
    Rectangle {
        anchors.fill: parent
        color: AppColors.card
        radius: 28
        border.width: 1
        border.color: AppColors.outlineVariant
        clip: true

        Column {
            id: column
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 18 }
            onChildrenChanged: {
                for (let i = 0; i < column.children.length; ++i)
                    column.children[i].width = Qt.binding(function() { return column.width; });
            }
        }
    }
}
