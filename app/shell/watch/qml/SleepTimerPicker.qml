pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Watch

// The sleep timer's choices: "Выкл.", the minute rows and, when the time
// left in the video was known as it opened, the end of the video. The rows
// are taken once when the picker is made; it does not refresh while open.
// A tap closes the picker, then applies the choice.
Rectangle {
    id: picker
    objectName: "sleep-timer-picker"
    required property AnimeWatchTabState tabState
    property real screenWidth: width
    property real screenHeight: 800
    readonly property bool landscape: picker.screenWidth > picker.screenHeight
    readonly property bool compact: picker.screenWidth < 360 || picker.screenHeight < 700
    readonly property var rows: picker.tabState.sleepTimerPickerRows()
    readonly property real maxHeight: Math.max(280, Math.min(picker.screenHeight - 12,
        picker.screenHeight * (picker.landscape ? 0.88 : 0.68)))

    signal closeRequested()

    implicitHeight: Math.min(picker.maxHeight, content.implicitHeight + 24)
    // On its popup's ground.
    radius: 20
    color: "transparent"

    function choose(minutes) {
        picker.closeRequested()
        picker.tabState.chooseSleepTimer(minutes)
    }

    Rectangle {
        id: handle
        width: 40
        height: 4
        radius: 2
        anchors.top: parent.top
        anchors.topMargin: 10
        anchors.horizontalCenter: parent.horizontalCenter
        color: AppColors.outlineVariant
    }

    Flickable {
        anchors.top: handle.bottom
        anchors.topMargin: 10
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: content.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            width: parent.width

            Repeater {
                model: picker.rows
                delegate: Item {
                    id: choiceRow
                    required property var modelData
                    required property int index
                    objectName: "sleep-timer-row-" + choiceRow.modelData.minutes
                    width: content.width
                    height: picker.compact ? 48 : 54

                    Rectangle {
                        anchors.fill: parent
                        anchors.leftMargin: 8
                        anchors.rightMargin: 8
                        radius: 12
                        color: choiceRow.modelData.selected ? Qt.alpha(AppColors.primary, 0.14)
                                                           : (tap.containsMouse ? Qt.alpha(AppColors.surfaceForeground, 0.06)
                                                                                : "transparent")
                        Behavior on color { ColorAnimation { duration: 200 } }
                    }
                    Text {
                        anchors.left: parent.left
                        anchors.leftMargin: 24
                        anchors.right: tick.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: choiceRow.modelData.label
                        elide: Text.ElideRight
                        color: AppColors.surfaceForeground
                        font.pixelSize: picker.compact ? 17 : 16
                        font.weight: choiceRow.modelData.selected ? Font.DemiBold : Font.Normal
                    }
                    Text {
                        id: tick
                        anchors.right: parent.right
                        anchors.rightMargin: 24
                        anchors.verticalCenter: parent.verticalCenter
                        text: "\u2713"
                        color: AppColors.primaryText
                        font.pixelSize: 18
                        opacity: choiceRow.modelData.selected ? 1 : 0
                        Behavior on opacity { NumberAnimation { duration: 200 } }
                    }
                    MouseArea {
                        id: tap
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: picker.choose(choiceRow.modelData.minutes)
                    }
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: choiceRow.modelData.label
                    Accessible.checked: choiceRow.modelData.selected
                }
            }
        }
    }
}
