import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Schedule

// "0 / 5" under an empty day, or a progress circle while the next page loads.
Item {
    id: count
    property real loaded: 0
    property real total: 0
    property bool loading: false

    implicitHeight: 24
    BusyIndicator {
        anchors.centerIn: parent
        visible: count.loading
        running: count.loading
        width: 22
        height: 22
    }
    Text {
        objectName: "schedule-pagination-count"
        anchors.centerIn: parent
        visible: !count.loading
        text: ScheduleRules.paginationText(count.loaded, count.total)
        textFormat: Text.PlainText
        font.pixelSize: 13
        color: AppColors.surfaceForegroundVariant
    }
}
