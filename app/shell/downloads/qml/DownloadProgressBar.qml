import QtQuick
import Quorvinel.Core.Ui

// A 6 high bar with fully rounded ends; the value is clamped to 0..1.
Rectangle {
    id: bar
    property real value: 0
    readonly property real clamped: Math.max(0, Math.min(1, isFinite(bar.value) ? bar.value : 0))
    implicitHeight: 6
    radius: height / 2
    color: Qt.alpha(AppColors.primary, 0.16)
    Rectangle {
        objectName: "download-progress-fill"
        height: parent.height
        width: parent.width * bar.clamped
        radius: height / 2
        color: AppColors.primary
        Behavior on width { NumberAnimation { duration: 160 } }
    }
}
