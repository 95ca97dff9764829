import QtQuick
import Quorvinel.Core.Ui

// An icon and bold text in the secondary text colour.
Row {
    id: item
    property string icon
    property string text
    spacing: 4
    AppIcon {
        name: item.icon
        size: 16
        color: AppColors.surfaceForegroundVariant
        anchors.verticalCenter: parent.verticalCenter
    }
    Text {
        text: item.text
        textFormat: Text.PlainText
        font.pixelSize: 12
        font.weight: Font.Bold
        color: AppColors.surfaceForegroundVariant
        anchors.verticalCenter: parent.verticalCenter
    }
}
