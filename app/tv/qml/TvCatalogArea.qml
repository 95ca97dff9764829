pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home
import Quorvinel.Tv

// Outside home mode: a spinner while the first page loads, the grid of
// titles with "Показать ещё", or the error card with "Повторить".
Item {
    id: area
    required property TvHomeScreenState homeState
    // Scrolls a control into sight at an alignment.
    property var ensureVisible: null
    readonly property var items: area.homeState.catalogItems
    readonly property bool spinner: area.homeState.catalogLoading && area.items.length === 0
    readonly property bool failed: area.homeState.catalogError !== "" && area.items.length === 0
    readonly property int columns: Math.max(1, FormFactor.tvGridColumns(area.width))
    readonly property real spacing: FormFactor.tvGridSpacingAt(FormFactor.tvUiScale, area.columns)
    readonly property real tileWidth: (area.width - (area.columns - 1) * area.spacing) / area.columns
    readonly property real tileHeight: area.tileWidth / FormFactor.tvGridTileRatio(area.columns)

    objectName: "tvHomeCatalogArea"
    implicitHeight: area.spinner ? 120 : (area.failed ? errorPanel.implicitHeight : grid.height + moreHolder.height)

    onColumnsChanged: area.homeState.reportGridColumns(area.columns)
    Component.onCompleted: area.homeState.reportGridColumns(area.columns)

    function tile(index) {
        return repeater.itemAt(index);
    }
    function focusedIndex() {
        for (let i = 0; i < repeater.count; ++i) {
            const t = repeater.itemAt(i);
            if (t && t.activeFocus)
                return i;
        }
        return -1;
    }

    BusyIndicator {
        visible: area.spinner
        running: visible
        anchors.horizontalCenter: parent.horizontalCenter
        y: 20
    }

    TvMessagePanel {
        id: errorPanel
        objectName: "tvHomeCatalogError"
        visible: area.failed
        width: area.width
        heading: qsTr("Не удалось загрузить {title}").replace("{title}", area.homeState.sectionTitle)
        body: area.homeState.catalogError
        FocusableTapCard {
            objectName: "tvHomeCatalogRetry"
            width: retryRow.implicitWidth + 32
            height: 48
            tapAction: function() { area.homeState.retryCatalog(); }
            Row {
                id: retryRow
                anchors.centerIn: parent
                spacing: 8
                AppIcon { name: "refresh"; size: 20; color: AppColors.primaryText; anchors.verticalCenter: parent.verticalCenter }
                Text { text: qsTr("Повторить"); font.weight: Font.Bold; color: AppColors.primaryText; anchors.verticalCenter: parent.verticalCenter }
            }
        }
    }

    Grid {
        id: grid
        visible: !area.spinner && !area.failed
        width: area.width
        columns: area.columns
        spacing: area.spacing
        Repeater {
            id: repeater
            model: grid.visible ? area.items : []
            CatalogAnimeTile {
                id: tile
                required property var modelData
                required property int index
                objectName: "tvHomeCatalogItem" + tile.index
                width: area.tileWidth
                height: area.tileHeight
                anime: tile.modelData
                tapAction: function() { area.homeState.openCatalogTitle(tile.index); }
                focusedAction: function() {
                    area.homeState.catalogItemFocused(tile.index);
                    if (area.ensureVisible)
                        area.ensureVisible(tile, 0.18, 180);
                }
            }
        }
    }

    Item {
        id: moreHolder
        visible: grid.visible && area.homeState.catalogHasMore
        y: grid.height + area.spacing
        width: area.width
        height: visible ? moreButton.height + area.spacing : 0
        FocusableTapCard {
            id: moreButton
            objectName: "tvHomeShowMore"
            width: moreRow.implicitWidth + 40
            height: FormFactor.tvScaledAt(FormFactor.tvUiScale, 52, 60, 44)
            tapAction: function() { area.homeState.loadMoreCatalog(); }
            Rectangle {
                anchors.fill: parent
                radius: 18
                color: AppColors.surface
                border.width: 1.2
                border.color: AppColors.outlineVariant
            }
            Row {
                id: moreRow
                anchors.centerIn: parent
                spacing: 8
                AppIcon {
                    visible: !area.homeState.catalogLoadingMore
                    name: "expand_more"
                    size: 22
                    color: AppColors.surfaceForeground
                    anchors.verticalCenter: parent.verticalCenter
                }
                BusyIndicator {
                    visible: area.homeState.catalogLoadingMore
                    running: visible
                    width: 22
                    height: 22
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    text: qsTr("Показать ещё")
                    font.weight: Font.Bold
                    font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 17, 19, 14)
                    color: AppColors.surfaceForeground
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }
}
