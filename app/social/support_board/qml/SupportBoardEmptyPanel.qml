import QtQuick
import Quorvinel.Core.Ui

// A quiet box with an icon and a text, for a tab with nothing in it.
Rectangle {
    id: box
    property string icon
    property string text
    implicitHeight: column.implicitHeight + 40
    radius: 18
    color: Qt.alpha(AppColors.surfaceNeutral, 0.5)
    border.width: 1
    border.color: Qt.alpha(AppColors.outlineVariant, 0.6)
    Column {
        id: column
        y: 20
        width: box.width
        spacing: 10
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: box.icon
            size: 32
            color: AppColors.surfaceForegroundVariant
        }
        Text {
            objectName: "supportBoardEmptyText"
            x: 16
            width: box.width - 32
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: qsTr(box.text)
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 14
        }
    }
}
