import QtQuick
import Quorvinel.Core.Ui

// The back arrow and its label on a faint tinted tile.
Rectangle {
    id: tile
    property string label: ""

    implicitWidth: row.implicitWidth + 36
    implicitHeight: 56
    radius: 20
    color: Qt.alpha(AppColors.surfaceNeutral, 0.22)
    border.width: 1.4
    border.color: Qt.alpha(AppColors.outline, 0.62)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 10
        AppIcon {
            name: "arrow_back"
            size: 24
            color: AppColors.surfaceForeground
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: qsTr(tile.label)
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 18
            font.weight: 900
            maximumLineCount: 1
            elide: Text.ElideRight
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
