import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile

// One counter of the TV profile header: an icon circle, the label over the
// value; smaller sizes on narrow tiles.
Rectangle {
    id: tile
    property string icon: "visibility"
    property string label: ""
    property string value: ""
    readonly property string size: ProfileTvRules.counterTileSize(tile.width)
    readonly property real circle: size === "compact" ? 40 : (size === "medium" ? 48 : 56)

    implicitHeight: circle + 28
    radius: 18
    color: Qt.rgba(AppColors.surfaceNeutral.r, AppColors.surfaceNeutral.g, AppColors.surfaceNeutral.b, 0.55)

    Row {
        anchors.verticalCenter: parent.verticalCenter
        x: 14
        spacing: tile.size === "compact" ? 8 : 12
        Rectangle {
            width: tile.circle
            height: tile.circle
            radius: width / 2
            color: Qt.alpha(AppColors.primary, 0.16)
            AppIcon {
                anchors.centerIn: parent
                name: tile.icon
                size: tile.circle * 0.5
                color: AppColors.primary
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: tile.width - tile.circle - 28 - (tile.size === "compact" ? 8 : 12)
            Text {
                width: parent.width
                text: qsTr(tile.label)
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: tile.size === "compact" ? 13 : (tile.size === "medium" ? 15 : 17)
                color: AppColors.surfaceForegroundVariant
            }
            Text {
                objectName: "profileTvCounterValue"
                width: parent.width
                text: tile.value
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: tile.size === "compact" ? 18 : (tile.size === "medium" ? 22 : 26)
                font.weight: Font.Black
                color: AppColors.surfaceForeground
            }
        }
    }
}
