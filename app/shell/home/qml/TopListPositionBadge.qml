import QtQuick
import Quorvinel.Core.Ui

// "#N" over "место" in the entry's palette.
Rectangle {
    id: badge
    property int position: 0
    property color badgeColor: AppColors.primaryContainer
    property color textColor: AppColors.primary
    property color borderTone: AppColors.outlineVariant

    objectName: "topListPositionBadge"
    width: 52
    height: 68
    radius: 16
    color: badge.badgeColor
    border.width: 1
    border.color: Qt.rgba(badge.borderTone.r, badge.borderTone.g, badge.borderTone.b, badge.borderTone.a * 0.8)

    Column {
        anchors.centerIn: parent
        spacing: 4
        Text {
            objectName: "topListPositionText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("#" + badge.position)
            color: badge.textColor
            font.pixelSize: 18
            font.weight: Font.Black
            lineHeight: 1.0
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("место")
            color: Qt.rgba(badge.textColor.r, badge.textColor.g, badge.textColor.b, 0.9)
            font.pixelSize: 11
            font.weight: Font.Bold
        }
    }
}
