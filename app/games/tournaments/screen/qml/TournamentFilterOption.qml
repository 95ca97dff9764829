import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui

// One filter choice: a round icon badge, the label with its subtitle, and
// the indicator (cross-fading 160 ms); a selected tile is tinted (180 ms).
Rectangle {
    id: option
    property string icon
    property string label
    property string subtitle
    property bool selected: false
    signal chosen()
    readonly property int tileMs: MotionPolicy.animationsEnabled ? 180 : 0
    readonly property int indicatorMs: MotionPolicy.animationsEnabled ? 160 : 0

    implicitHeight: 52
    radius: 14
    color: option.selected ? Qt.alpha(AppColors.primary, 0.14) : (AppColors.dark ? "#111A2E" : AppColors.card)
    border.color: option.selected ? Qt.alpha(AppColors.primary, 0.5) : (AppColors.dark ? "#24324D" : AppColors.outlineVariant)
    Behavior on color {
        ColorAnimation { duration: option.tileMs; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1] }
    }

    Rectangle {
        id: badge
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 32
        height: 32
        radius: 16
        color: Qt.alpha(AppColors.primary, option.selected ? 0.22 : 0.1)
        AppIcon {
            anchors.centerIn: parent
            name: option.icon
            size: 18
            color: AppColors.primaryText
        }
    }
    Column {
        x: badge.x + badge.width + 10
        width: option.width - x - 40
        anchors.verticalCenter: parent.verticalCenter
        Text {
            objectName: "tournament-filter-label"
            width: parent.width
            text: option.label
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: AppColors.surfaceForeground
        }
        Text {
            visible: option.subtitle !== ""
            width: parent.width
            text: option.subtitle
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font.pixelSize: 11
            color: AppColors.surfaceForegroundVariant
        }
    }
    Item {
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        Rectangle {
            objectName: "selected"
            anchors.fill: parent
            radius: 10
            color: AppColors.primary
            opacity: option.selected ? 1 : 0
            visible: opacity > 0
            Behavior on opacity {
                NumberAnimation { duration: option.indicatorMs }
            }
            AppIcon {
                anchors.centerIn: parent
                name: "check"
                size: 14
                color: AppColors.primaryForeground
            }
        }
        Rectangle {
            objectName: "empty"
            anchors.fill: parent
            radius: 10
            color: "transparent"
            border.width: 2
            border.color: AppColors.surfaceForegroundVariant
            opacity: option.selected ? 0 : 1
            visible: opacity > 0
            Behavior on opacity {
                NumberAnimation { duration: option.indicatorMs }
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: option.chosen()
    }
}
