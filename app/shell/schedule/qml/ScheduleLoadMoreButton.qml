import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Schedule

// "Показать ещё · 10 / 37"; disabled while loading or without an action.
FocusableTapCard {
    id: button
    objectName: "schedule-load-more-action"
    property real loaded: 0
    property real total: 0
    property bool loading: false
    property var action: null
    readonly property bool enabledButton: !button.loading && typeof button.action === "function"

    implicitWidth: Math.max(220, Math.min(360, row.implicitWidth + 40))
    implicitHeight: 44
    borderRadius: 14
    tapAction: button.enabledButton ? button.action : null
    opacity: button.enabledButton ? 1.0 : 0.6

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.14)
        border.width: 1
        border.color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.4)
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        BusyIndicator {
            visible: button.loading
            running: button.loading
            width: 17
            height: 17
        }
        AppIcon {
            visible: !button.loading
            name: "expand_more"
            size: 17
            color: AppColors.primaryText
        }
        Text {
            objectName: "schedule-load-more-progress"
            text: ScheduleRules.loadMoreLabel(button.loaded, button.total)
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.weight: Font.Bold
            color: AppColors.primaryText
        }
    }
}
