pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Games.Wheel

// The prize history of the selected section: its rows, then more on request.
Column {
    id: history
    required property DailyWheelScreenState wheel

    objectName: "daily-wheel-history"
    spacing: 10
    Rectangle {
        id: decorHeader
        objectName: "daily-wheel-decor-filter"
        visible: history.wheel.historySection === 2
        width: history.width
        height: Math.max(42, decorTexts.implicitHeight) + 24
        radius: 16
        color: AppColors.card
        readonly property var filters: [
            { label: qsTr("Всё оформление"), icon: "style" },
            { label: qsTr("Фото"), icon: "face_retouching_natural" },
            { label: qsTr("Рамки"), icon: "auto_awesome" },
            { label: qsTr("Шапки"), icon: "panorama" },
            { label: qsTr("Фоны"), icon: "wallpaper" }
        ]
        Rectangle {
            id: decorIcon
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 38
            height: 38
            radius: 19
            color: Qt.alpha(AppColors.primary, 0.14)
            AppIcon { anchors.centerIn: parent; name: "style"; size: 21; color: AppColors.primaryText }
        }
        Column {
            id: decorTexts
            anchors { left: decorIcon.right; leftMargin: 10; right: decorChip.left; rightMargin: 10; verticalCenter: parent.verticalCenter }
            Text {
                text: qsTr("Оформление")
                textFormat: Text.PlainText
                font.pixelSize: 15
                font.weight: Font.Black
                color: AppColors.surfaceForeground
            }
            Text {
                width: parent.width
                text: qsTr("Выбрано: ") + (decorHeader.filters[history.wheel.decorFilter] || decorHeader.filters[0]).label
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 12
                color: AppColors.surfaceForegroundVariant
            }
        }
        DailyWheelMenuChip {
            id: decorChip
            anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
            entries: decorHeader.filters
            current: Math.max(0, Math.min(4, history.wheel.decorFilter))
            entryIconSize: 19
            onPicked: function(index) { history.wheel.selectDecorFilter(index); }
        }
    }
    // The first page of an empty list on its way.
    Item {
        objectName: "daily-wheel-history-progress"
        visible: history.wheel.historyRows.length === 0 && history.wheel.historyPageLoading
        width: history.width
        height: firstPageBusy.height + 48
        BusyIndicator {
            id: firstPageBusy
            anchors.centerIn: parent
            running: parent.visible
        }
    }
    DailyWheelEmptyNote {
        objectName: "daily-wheel-history-empty"
        width: history.width
        visible: history.wheel.historyRows.length === 0 && !history.wheel.historyPageLoading
        text: "В этом разделе пока пусто. Первая прокрутка появится здесь сразу после карусели."
    }
    Repeater {
        model: history.wheel.historyRows
        delegate: DailyWheelHistoryRow {
            id: historyRow
            required property var modelData
            width: history.width
            record: historyRow.modelData
        }
    }
    Item {
        visible: history.wheel.historyHasMore && history.wheel.historyRows.length > 0
        width: history.width
        height: more.implicitHeight
        Button {
            id: more
            objectName: "daily-wheel-history-more"
            readonly property bool loading: history.wheel.historyPageLoading
            anchors.horizontalCenter: parent.horizontalCenter
            enabled: !more.loading
            text: more.loading ? qsTr("Загружаем...") : qsTr("Показать ещё 10")
            icon.name: more.loading ? "" : "expand_more"
            contentItem: Row {
                spacing: 8
                BusyIndicator {
                    objectName: "daily-wheel-history-more-busy"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: more.loading
                    running: visible
                    width: 16
                    height: 16
                }
                AppIconLabel {
                    anchors.verticalCenter: parent.verticalCenter
                    icon: more.icon
                    text: more.text
                    font: more.font
                    // The filled button's label colour.
                    color: more.enabled ? AppColors.primaryForeground : Qt.alpha(AppColors.surfaceForeground, 0.38)
                }
            }
            onClicked: history.wheel.loadMoreHistory()
        }
    }
}
