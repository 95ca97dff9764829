pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home
import Quorvinel.Tv

// The Top-100 preview: ten ranked tiles in a row and the chip that opens
// the whole list.
TvSectionPanel {
    id: section
    required property TvHomeScreenState homeState
    readonly property var items: section.homeState.topItems
    readonly property bool spinner: section.homeState.topLoading && section.items.length === 0
    readonly property bool failed: section.homeState.topError !== "" && section.items.length === 0
    readonly property real itemWidth: FormFactor.tvScaledAt(FormFactor.tvUiScale, 330, 360, 264)
    readonly property real rowHeight: FormFactor.tvScaledAt(FormFactor.tvUiScale, 260, 304, 224)

    objectName: "tvHomeTopSection"
    icon: "workspace_premium"
    title: section.failed ? qsTr("Топ-100 временно недоступен") : qsTr("Топ-100")
    subtitle: section.failed ? section.homeState.topError
              : (section.spinner ? qsTr("Готовим TV-подборку лучших тайтлов…")
                                 : qsTr("Подборка тайтлов, которые чаще всего смотрят на Quorvinel."))

    function control(name) {
        if (name === "tvHomeTopSection")
            return section;
        if (name === "tvHomeTopHundred")
            return openAllButton;
        if (name.startsWith("tvHomeTopPreview"))
            return repeater.itemAt(parseInt(name.substring(16)));
        return null;
    }
    function showItem(item) {
        const x = item.mapToItem(row.contentItem, 0, 0).x;
        const room = Math.max(0, row.width - item.width);
        row.contentX = Math.max(0, Math.min(x - 0.12 * room, row.contentWidth - row.width));
    }

    trailing: FocusableTapCard {
            id: openAllButton
            objectName: "tvHomeTopHundred"
            visible: section.items.length > 0
            width: chip.implicitWidth
            height: chip.implicitHeight
            focusScale: 1.03
            tapAction: function() { section.homeState.openTopHundredPage(); }
            focusedAction: function() { section.homeState.ensureVisibleRequested("tvHomeTopSection", 0.06, 220); }
            Keys.onPressed: (event) => {
                if (section.homeState.onTopHundredKey(event.key))
                    event.accepted = true;
            }
            TvHeaderActionChip { id: chip; label: qsTr("Открыть весь рейтинг") }
        }

    BusyIndicator {
        visible: section.spinner
        running: visible
    }

    FocusableTapCard {
        objectName: "tvHomeTopRetry"
        visible: section.failed
        width: retryRow.implicitWidth + 32
        height: 48
        tapAction: function() { section.homeState.retryTopPreview(); }
        Row {
            id: retryRow
            anchors.centerIn: parent
            spacing: 8
            AppIcon { name: "refresh"; size: 20; color: AppColors.primaryText; anchors.verticalCenter: parent.verticalCenter }
            Text { text: qsTr("Повторить"); font.weight: Font.Bold; color: AppColors.primaryText; anchors.verticalCenter: parent.verticalCenter }
        }
    }

    Flickable {
        id: row
        visible: section.items.length > 0
        width: parent.width
        height: visible ? section.rowHeight : 0
        contentWidth: tiles.width
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        clip: true
        Behavior on contentX { NumberAnimation { duration: 180; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.215, 0.61, 0.355, 1, 1, 1] } }
        Row {
            id: tiles
            spacing: 14
            Repeater {
                id: repeater
                model: section.items
                CatalogAnimeTile {
                    id: cell
                    required property var modelData
                    required property int index
                    objectName: "tvHomeTopPreview" + cell.index
                    width: section.itemWidth
                    height: section.rowHeight
                    anime: cell.modelData
                    tapAction: function() { section.homeState.openTopItem(cell.index); }
                    focusedAction: function() {
                        section.homeState.topItemFocused(cell.index);
                        section.showItem(cell);
                    }
                    Keys.onPressed: (event) => {
                        if (section.homeState.onTopItemKey(cell.index, event.key)) {
                            event.accepted = true;
                        } else if (event.key === Qt.Key_Right && cell.index + 1 < repeater.count) {
                            repeater.itemAt(cell.index + 1).forceActiveFocus();
                            event.accepted = true;
                        } else if (event.key === Qt.Key_Left && cell.index > 0) {
                            repeater.itemAt(cell.index - 1).forceActiveFocus();
                            event.accepted = true;
                        }
                    }
                    Rectangle {
                        x: 18
                        y: 18
                        width: rank.implicitWidth + 20
                        height: rank.implicitHeight + 8
                        radius: height / 2
                        color: Qt.rgba(0, 0, 0, 0.72)
                        border.width: 1
                        border.color: Qt.rgba(1, 1, 1, 0.16)
                        Text {
                            id: rank
                            objectName: "tvHomeTopRank"
                            anchors.centerIn: parent
                            text: "#" + (cell.index + 1)
                            color: "white"
                            font.weight: Font.Black
                            font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 18, 20, 15)
                        }
                    }
                }
            }
        }
    }
}
