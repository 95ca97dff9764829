import QtQuick
import Quorvinel.Core.Ui

// A primary-tinted action of the TV title page inside its focusable panel:
// selecting it runs the activate action, gaining focus the focus action.
FocusableTapCard {
    id: tile
    property string iconName: ""
    property string label: ""
    property var activateAction: null
    property var focusAction: null

    borderRadius: 22
    focusScale: 1.03
    focusable: true
    tapAction: tile.activateAction
    focusedAction: tile.focusAction
    implicitWidth: body.implicitWidth
    implicitHeight: body.implicitHeight

    Rectangle {
        id: body
        implicitWidth: row.implicitWidth + 36
        implicitHeight: 56
        width: tile.width
        height: tile.height
        radius: 20
        color: Qt.alpha(AppColors.primary, 0.16)
        border.width: 1.6
        border.color: Qt.alpha(AppColors.primary, 0.78)
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 10
            AppIcon {
                name: tile.iconName
                size: 24
                color: AppColors.primaryText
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
}
