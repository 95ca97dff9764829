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
            { label: qsTr("Фото"), icon: "face" },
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
            onPicked: function(index) { history.wheel.selectDecorFilter(index); }
        }
    }
    DailyWheelEmptyNote {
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
    Button {
        objectName: "daily-wheel-history-more"
        visible: history.wheel.historyHasMore && history.wheel.historyRows.length > 0
        enabled: !history.wheel.historyPageLoading
        text: history.wheel.historyPageLoading ? qsTr("Загружаем...") : qsTr("Показать ещё 10")
        onClicked: history.wheel.loadMoreHistory()
    }
}
