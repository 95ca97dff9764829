import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// "Из моих списков": an accessible toggle; presses wait while the page or the ids load.
FocusableTapCard {
    id: filter
    objectName: "schedule-my-lists-filter"
    property bool active: false
    property bool loading: false
    property var count: undefined
    property bool ready: true
    property bool compact: false
    property var setAction: null
    readonly property bool enabledFilter: filter.ready && !filter.loading

    implicitHeight: filter.compact ? 44 : 52
    borderRadius: filter.compact ? 12 : 16
    focusScale: 1.01
    tapAction: filter.enabledFilter ? function() {
        if (typeof filter.setAction === "function")
            filter.setAction(!filter.active);
    } : null

    // A toggle button; while it waits it is disabled, so a screen reader
    // does not offer a press that does nothing.
    enabled: filter.enabledFilter
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Из моих списков")
    Accessible.checkable: true
    Accessible.checked: filter.active

    Rectangle {
        objectName: filter.active ? "schedule-my-lists-filter-active" : "schedule-my-lists-filter-inactive"
        anchors.fill: parent
        radius: filter.borderRadius
        color: filter.active ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.16)
                             : AppColors.card
        border.width: 1
        border.color: filter.active ? AppColors.primary : AppColors.outlineVariant
        opacity: filter.enabledFilter ? 1.0 : 0.7
        Behavior on color { ColorAnimation { duration: 180 } }

        Row {
            anchors.left: parent.left
            anchors.leftMargin: filter.compact ? 10 : 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 9
            BusyIndicator {
                visible: filter.loading
                width: 20
                height: 20
                running: filter.loading
            }
            AppIcon {
                visible: !filter.loading
                name: filter.active ? "playlist_add_check_circle" : "playlist_add_check"
                size: 20
                color: filter.active ? AppColors.primaryText : AppColors.surfaceForeground
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, filter.width - 110)
                text: qsTr("Из моих списков")
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.weight: Font.Bold
                elide: Text.ElideRight
                color: filter.active ? AppColors.primaryText : AppColors.surfaceForeground
            }
            Rectangle {
                visible: filter.count !== undefined && filter.count !== null
                anchors.verticalCenter: parent.verticalCenter
                width: countText.implicitWidth + 14
                height: 22
                radius: 11
                color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.2)
                Text {
                    id: countText
                    anchors.centerIn: parent
                    text: filter.count === undefined || filter.count === null ? "" : String(filter.count)
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.weight: Font.Bold
                    color: AppColors.primaryText
                }
            }
        }
    }
}
