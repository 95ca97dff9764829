import QtQuick
import Quorvinel.Core.Ui

// A thin bar with fully rounded ends; `value` is clamped to 0..1.
Rectangle {
    id: bar
    property real value: 0
    property color fill: AppColors.primary
    readonly property real shown: isFinite(bar.value) ? Math.max(0, Math.min(1, bar.value)) : 0

    implicitHeight: 7
    radius: height / 2
    color: Qt.alpha(AppColors.surfaceForeground, 0.09)
    Rectangle {
        objectName: "daily-wheel-progress-fill"
        width: parent.width * bar.shown
        height: parent.height
        radius: parent.radius
        color: bar.fill
        visible: bar.shown > 0
    }
}
