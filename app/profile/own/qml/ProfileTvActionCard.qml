import QtQuick
import QtQuick.Window
import Quorvinel.Core.Ui
import Quorvinel.Profile

// A full-width action of the TV profile: an icon (a spinner while busy) and
// its label; compact on screens up to 1280 px.
Rectangle {
    id: card
    property string icon: "settings"
    property string label: ""
    property bool busy: false
    property color tint: AppColors.primary
    property color labelColor: AppColors.surfaceForeground
    property real screenWidth: Screen.width
    readonly property bool compact: ProfileTvRules.actionCardCompact(card.screenWidth)
    readonly property real circle: compact ? 44 : 56

    implicitHeight: circle + (compact ? 28 : 36)
    radius: 22
    color: AppColors.card
    border.width: 1
    border.color: Qt.rgba(AppColors.outline.r, AppColors.outline.g, AppColors.outline.b, 0.3)

    Row {
        anchors.verticalCenter: parent.verticalCenter
        x: card.compact ? 16 : 22
        spacing: card.compact ? 12 : 16
        Rectangle {
            width: card.circle
            height: card.circle
            radius: width / 2
            color: Qt.alpha(card.tint, 0.16)
            AppBusyIndicator {
                objectName: "profileTvActionSpinner"
                anchors.centerIn: parent
                visible: card.busy
                running: card.busy
                width: card.circle * 0.55
                height: width
            }
            AppIcon {
                anchors.centerIn: parent
                visible: !card.busy
                name: card.icon
                size: card.circle * 0.5
                color: card.tint
            }
        }
        Text {
            objectName: "profileTvActionLabel"
            anchors.verticalCenter: parent.verticalCenter
            width: card.width - card.circle - (card.compact ? 44 : 60)
            text: qsTr(card.label)
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: card.compact ? 18 : 22
            font.weight: Font.Bold
            color: card.labelColor
        }
    }
}
