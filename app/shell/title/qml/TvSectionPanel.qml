import QtQuick
import Quorvinel.Core.Ui

// A full-width rounded panel of the TV title page: an optional headline
// title, 18 px above the content.
Rectangle {
    id: panel
    property string title: ""
    default property alias content: holder.data

    implicitHeight: column.implicitHeight + 48
    radius: 32
    color: AppColors.surface
    border.width: 1
    border.color: Qt.alpha(AppColors.outline, 0.32)

    Column {
        id: column
        x: 24
        y: 24
        width: panel.width - 48
        spacing: 18
        Text {
            visible: panel.title !== ""
            width: parent.width
            text: qsTr(panel.title)
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 28
            font.weight: 900
            elide: Text.ElideRight
        }
        Item {
            id: holder
            width: parent.width
            height: holder.childrenRect.height
        }
    }
}
