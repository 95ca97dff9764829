import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell

// The daily wheel embedded in place of the body column on roomy layouts:
// the wheel's own view when it is registered, else its stand-in; either
// closes through the root's close callback.
Rectangle {
    id: wheel
    property url wheelUrl
    signal closeTapped()

    color: AppColors.pageBackground
    DailyWheelScreenHolder {
        anchors.fill: parent
        wheelUrl: wheel.wheelUrl
        onCloseRequested: wheel.closeTapped()
    }
}
