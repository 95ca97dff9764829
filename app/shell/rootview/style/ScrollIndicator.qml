import QtQuick
import QtQuick.Controls.Basic as Basic
import Quorvinel.Core.Ui

// A thin, round on-surface mark shown while the view moves.
Basic.ScrollIndicator {
    id: control
    padding: 2
    contentItem: Rectangle {
        implicitWidth: 4
        implicitHeight: 4
        radius: 2
        color: Qt.alpha(AppColors.surfaceForeground, 0.38)
        opacity: control.active ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 180 } }
    }
}
