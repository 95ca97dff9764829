pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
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
    // The month's and the days' names in the app's language, not the system's.
    readonly property var calendarLocale: Qt.locale(AppSettings.localeCode === "uk" ? "uk_UA"
                                                    : AppSettings.localeCode === "en" ? "en_GB" : "ru_RU")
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
                objectName: "pollDeadlinePreviousMonth"
                icon.name: "chevron_left"
                display: AbstractButton.IconOnly
                Accessible.name: qsTr("Назад")
                onClicked: { if (grid.month === 0) { grid.month = 11; grid.year -= 1; } else grid.month -= 1; }
            }
            Text {
                objectName: "pollDeadlineMonthTitle"
                width: 200
                horizontalAlignment: Text.AlignHCenter
                anchors.verticalCenter: parent.verticalCenter
                // The month's own name in the app's language, capitalised as a heading.
                readonly property string month: picker.calendarLocale.standaloneMonthName(grid.month, Locale.LongFormat)
                text: month.charAt(0).toUpperCase() + month.slice(1) + " " + grid.year
                color: AppColors.surfaceForeground
            }
            ToolButton {
                objectName: "pollDeadlineNextMonth"
                icon.name: "chevron_right"
                display: AbstractButton.IconOnly
                Accessible.name: qsTr("Вперёд")
                onClicked: { if (grid.month === 11) { grid.month = 0; grid.year += 1; } else grid.month += 1; }
            }
        }
        DayOfWeekRow {
            id: weekdays
            objectName: "pollDeadlineWeekdays"
            visible: !picker.timeStep
            width: 288
        }
        // (Bound by name: the lint has no type for the controls' locale.)
        Binding { target: weekdays; property: "locale"; value: picker.calendarLocale }
        Binding { target: grid; property: "locale"; value: picker.calendarLocale }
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
                opacity: model.month === grid.month ? 1 : 0
                text: model.day
                // A day out of range in the disabled ink of the app's controls.
                color: !selectable ? Qt.alpha(AppColors.surfaceForeground, 0.38)
                       : model.date.toDateString() === picker.chosen.toDateString() ? AppColors.primaryText
                       : AppColors.surfaceForeground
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
