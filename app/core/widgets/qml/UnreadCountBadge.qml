import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets

// The red counter pill: the count, "99+" above 99; nothing at 0 or below.
Rectangle {
    id: badge
    property int count: 0
    readonly property string label: AppWidgets.unreadCountBadgeText(badge.count)

    visible: badge.label !== ""
    width: Math.max(16, countText.implicitWidth + 8)
    height: Math.max(16, countText.implicitHeight + 4)
    radius: badge.height / 2
    color: "#E53935"
    border.width: 1.2
    border.color: AppColors.pageBackground

    Text {
        id: countText
        objectName: "unreadCountBadgeText"
        anchors.centerIn: parent
        textFormat: Text.PlainText
        text: badge.label
        color: "#FFFFFF"
        font.pixelSize: 9
        font.weight: Font.Black
        lineHeight: 1
    }
}
