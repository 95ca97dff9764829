import QtQuick
import Quorvinel.Core.Ui

// Back, the shown day (opens the picker), forward.
Rectangle {
    id: navigator
    objectName: "schedule-day-navigator"
    property string dayLabel
    property bool canGoBack: false
    property bool canGoForward: false
    property var openPickerAction: null
    property var previousAction: null
    property var nextAction: null

    implicitHeight: 48
    radius: 14
    color: AppColors.card
    border.width: 1
    border.color: AppColors.outlineVariant

    ScheduleStepButton {
        id: back
        objectName: "schedule-day-back"
        anchors.left: parent.left
        anchors.leftMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        icon: "chevron_left"
        enabledStep: navigator.canGoBack
        action: navigator.previousAction
    }
    FocusableTapCard {
        id: middle
        objectName: "schedule-day-picker-open"
        anchors.left: back.right
        anchors.right: forward.left
        anchors.margins: 4
        height: 40
        anchors.verticalCenter: parent.verticalCenter
        borderRadius: 10
        focusScale: 1.03
        tapAction: navigator.openPickerAction
        Row {
            anchors.centerIn: parent
            spacing: 4
            Text {
                width: Math.min(implicitWidth, middle.width - 32)
                text: navigator.dayLabel
                textFormat: Text.PlainText
                font.pixelSize: 15
                font.weight: Font.Bold
                elide: Text.ElideRight
                color: AppColors.surfaceForeground
            }
            AppIcon {
                name: "arrow_drop_down"
                size: 20
                color: AppColors.surfaceForegroundVariant
            }
        }
    }
    ScheduleStepButton {
        id: forward
        objectName: "schedule-day-forward"
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        icon: "chevron_right"
        enabledStep: navigator.canGoForward
        action: navigator.nextAction
    }
}
