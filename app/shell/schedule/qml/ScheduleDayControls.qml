import QtQuick

// The phone and tablet row: the day navigator and the Chinese switch.
Item {
    id: controls
    property alias dayLabel: navigator.dayLabel
    property alias canGoBack: navigator.canGoBack
    property alias canGoForward: navigator.canGoForward
    property alias openPickerAction: navigator.openPickerAction
    property alias previousAction: navigator.previousAction
    property alias nextAction: navigator.nextAction
    property alias showChinese: chinese.showChinese
    property alias setChineseAction: chinese.setAction

    implicitHeight: 48

    ScheduleDayNavigator {
        id: navigator
        anchors.left: parent.left
        anchors.right: chinese.left
        anchors.rightMargin: 10
        height: 48
    }
    ScheduleChineseToggle {
        id: chinese
        anchors.right: parent.right
        width: implicitWidth
    }
}
