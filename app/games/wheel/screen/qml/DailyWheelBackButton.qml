import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Games.Wheel

// The wheel page's back button: a 44 px target around a 34 px surface.
Item {
    id: button
    property color accent: AppColors.primary
    property var tapAction: null
    // Off while the page holds its motion: a press draws nothing.
    property bool feedback: true

    objectName: "daily-wheel-page-back"
    implicitWidth: 44
    implicitHeight: 44
    ToolTip.visible: tapArea.containsMouse
    ToolTip.text: qsTr("Назад")

    Rectangle {
        objectName: "daily-wheel-page-back-surface"
        anchors.centerIn: parent
        width: 34
        height: 34
        radius: 12
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.alpha(button.accent, AppColors.dark ? 0.26 : 0.16) }
            GradientStop { position: 1; color: Qt.alpha(AppColors.surface, AppColors.dark ? 0.2 : 0.5) }
        }
        border.width: 1
        border.color: Qt.alpha(button.accent, AppColors.dark ? 0.42 : 0.28)
        // A faint glow in the accent, stronger on a dark scheme.
        AppGlow {
            objectName: "daily-wheel-page-back-glow"
            z: -1
            anchors.fill: parent
            color: Qt.alpha(button.accent, AppColors.dark ? 0.24 : 0.12)
            glowRadius: 6
            cornerRadius: parent.radius
        }
        AppIcon {
            anchors.centerIn: parent
            name: "arrow_back"
            size: 19
            color: DailyWheelViews.mix(button.accent, AppColors.surfaceForeground, 0.42)
        }
    }
    Rectangle {
        objectName: "daily-wheel-page-back-tint"
        anchors.fill: parent
        radius: width / 2
        color: AppColors.surfaceForeground
        opacity: button.feedback && tapArea.pressed ? 0.1 : 0
    }
    MouseArea {
        id: tapArea
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            const tap = button.tapAction;
            if (tap)
                tap();
        }
    }
}
