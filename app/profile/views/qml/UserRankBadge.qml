import QtQuick
import Quorvinel.Core.Ui

// A small card of a user's rank: its label over its name.
Rectangle {
    id: badge
    property string label
    property string rankName
    property bool commentVariant: false

    implicitWidth: Math.min(badge.commentVariant ? 198 : 320, column.implicitWidth + 24)
    implicitHeight: column.implicitHeight + 12
    radius: 12
    border.width: 1
    border.color: AppColors.outlineVariant
    color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.12)
    Column {
        id: column
        x: 12
        y: 6
        Text {
            visible: badge.label.length > 0
            text: qsTr(badge.label)
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 11
        }
        Text {
            text: qsTr(badge.rankName)
            color: AppColors.surfaceForeground
            font.pixelSize: 13
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            width: Math.min(implicitWidth, badge.implicitWidth - 24)
        }
    }
}
