pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The poll deadline: a date from today to the last date, then the hour and
// minute. The range comes from the editor.
Popup {
    id: picker
    objectName: "pollDeadlinePicker"
    signal picked(date date, int hour, int minute)
    property date firstDate: new Date()
    property date lastDate: new Date()
    property date chosen: new Date()
    property bool timeStep: false
    modal: true
    anchors.centerIn: Overlay.overlay
    width: 320
    padding: 16

    function openFrom(start: date, last: date) {
        picker.firstDate = new Date();
        picker.lastDate = last;
        picker.chosen = start;
        grid.month = start.getMonth();
        grid.year = start.getFullYear();
        hours.currentIndex = start.getHours();
        minutes.currentIndex = start.getMinutes();
        picker.timeStep = false;
        picker.open();
    }
    function sameOrAfter(a: date, b: date): bool {
        return new Date(a.getFullYear(), a.getMonth(), a.getDate()) >= new Date(b.getFullYear(), b.getMonth(), b.getDate());
    }

    Column {
        spacing: 10
        Row {
            visible: !picker.timeStep
            spacing: 8
            ToolButton {
                text: "‹"
                onClicked: { if (grid.month === 0) { grid.month = 11; grid.year -= 1; } else grid.month -= 1; }
            }
            Text {
                width: 200
                horizontalAlignment: Text.AlignHCenter
                anchors.verticalCenter: parent.verticalCenter
                text: grid.title
                color: AppColors.surfaceForeground
            }
            ToolButton {
                text: "›"
                onClicked: { if (grid.month === 11) { grid.month = 0; grid.year += 1; } else grid.month += 1; }
            }
        }
        DayOfWeekRow {
            visible: !picker.timeStep
            width: 288
        }
        MonthGrid {
            id: grid
            objectName: "pollDeadlineMonth"
            visible: !picker.timeStep
            width: 288
            delegate: Text {
                required property var model
                readonly property bool selectable: picker.sameOrAfter(model.date, picker.firstDate)
                                                   && picker.sameOrAfter(picker.lastDate, model.date)
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                opacity: model.month === grid.month ? (selectable ? 1 : 0.3) : 0
                text: model.day
                color: model.date.toDateString() === picker.chosen.toDateString() ? AppColors.primaryText : AppColors.surfaceForeground
                font.bold: model.date.toDateString() === picker.chosen.toDateString()
            }
            onClicked: day => {
                if (picker.sameOrAfter(day, picker.firstDate) && picker.sameOrAfter(picker.lastDate, day)) {
                    picker.chosen = day;
                    picker.timeStep = true;
                }
            }
        }
        Row {
            visible: picker.timeStep
            spacing: 12
            anchors.horizontalCenter: parent.horizontalCenter
            Tumbler { id: hours; objectName: "pollDeadlineHours"; model: 24 }
            Text { anchors.verticalCenter: parent.verticalCenter; text: ":"; color: AppColors.surfaceForeground }
            Tumbler { id: minutes; objectName: "pollDeadlineMinutes"; model: 60 }
        }
        Button {
            visible: picker.timeStep
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Готово")
            onClicked: {
                picker.picked(picker.chosen, hours.currentIndex, minutes.currentIndex);
                picker.close();
            }
        }
    }
}
