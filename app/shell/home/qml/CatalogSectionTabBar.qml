import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// The row of section chips; the selected one is filled.
ListView {
    id: bar
    objectName: "homeSectionTabBar"
    // [{key, label, icon, kind, categoryId}]
    property var tabs: []
    property string currentKey

    signal tabTapped(string key)

    function reveal(key) {
        for (let i = 0; i < bar.tabs.length; ++i) {
            if (bar.tabs[i].key === key) {
                bar.positionViewAtIndex(i, ListView.Contain);
                return;
            }
        }
    }

    orientation: ListView.Horizontal
    implicitHeight: 52
    spacing: 8
    leftMargin: 12
    rightMargin: 12
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: bar.tabs

    delegate: Rectangle {
        id: chip
        required property var modelData
        readonly property CatalogSectionTabBar tabBar: chip.ListView.view as CatalogSectionTabBar
        readonly property bool selected: chip.tabBar !== null && chip.modelData.key === chip.tabBar.currentKey
        objectName: "anime-home-section-tab-" + chip.modelData.key
        y: 8
        height: 36
        width: chipRow.implicitWidth + 28
        radius: 18
        color: chip.selected ? AppColors.primary : Qt.alpha(AppColors.surface, 0.8)
        border.width: chip.selected ? 0 : 1
        border.color: AppColors.outlineVariant

        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 6
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: chip.modelData.icon
                size: 18
                color: chip.selected ? AppColors.primaryForeground : AppColors.surfaceForegroundVariant
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.modelData.label
                color: chip.selected ? AppColors.primaryForeground : AppColors.surfaceForeground
                font.pixelSize: 14
                font.weight: chip.selected ? Font.Bold : Font.Medium
            }
        }
        signal chipTapped()
        onChipTapped: {
            if (chip.tabBar)
                chip.tabBar.tabTapped(chip.modelData.key);
        }
        TapHandler {
            onTapped: chip.chipTapped()
        }
    }
}
