import QtQuick

// The header's sign-in tile for a guest.
ScheduleHeaderIconButton {
    objectName: "schedule-sign-in"
    icon: "login"
    tooltip: qsTr("Войти")
}
