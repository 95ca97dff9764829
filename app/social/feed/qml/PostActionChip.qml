import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// One chip of the post card's action bar: an icon, an optional text, a
// highlighted state and an optional tooltip.
Rectangle {
    id: chip
    property string icon
    property string text
    property bool highlighted: false
    property bool busy: false
    property string tooltip
    property bool tappable: true
    // The post page draws its pills a little larger than the feed's card.
    property real iconSize: 18
    property real iconSpacing: 6
    signal tapped()

    implicitWidth: row.implicitWidth + 20
    implicitHeight: 32
    radius: 16
    color: chip.highlighted ? Qt.alpha(AppColors.primary, 0.18)
                            : (area.containsMouse && chip.tappable ? Qt.alpha(AppColors.surfaceForeground, 0.08)
                                                                   : Qt.alpha(AppColors.surfaceForeground, 0.04))
    opacity: chip.busy ? 0.6 : 1

    Row {
        id: row
        anchors.centerIn: parent
        spacing: chip.iconSpacing
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: chip.icon
            size: chip.iconSize
            color: chip.highlighted ? AppColors.primaryText : AppColors.surfaceForegroundVariant
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: chip.text.length > 0
            text: chip.text
            textFormat: Text.PlainText
            color: chip.highlighted ? AppColors.primaryText : AppColors.surfaceForeground
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: chip.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: if (chip.tappable) chip.tapped()
    }
    ToolTip.visible: chip.tooltip.length > 0 && area.containsMouse
    ToolTip.text: chip.tooltip
}
