import QtQuick
import Quorvinel.Core.Ui

// An overview tab with nothing to show yet: the icon in a circle, a title
// and a short text, centred.
Item {
    id: empty
    property string icon
    property string title
    property string text
    Column {
        anchors.centerIn: parent
        width: Math.min(empty.width - 32, 420)
        spacing: 10
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 52
            height: 52
            radius: 26
            color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.14)
            AppIcon { anchors.centerIn: parent; name: empty.icon; size: 26; color: AppColors.primaryText }
        }
        Text {
            objectName: "emptyPanelTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: empty.title
            color: AppColors.surfaceForeground
            font.pixelSize: 16
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "emptyPanelText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: empty.text
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 13
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
        }
    }
}
