pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui

// A card with a heading over one horizontal row of filter chips.
Rectangle {
    id: section
    property string heading: ""
    property var chips: []
    signal chosen(int index)

    implicitHeight: column.implicitHeight
    radius: FormFactor.tvScaledAt(FormFactor.tvUiScale, 18, 22, 14)
    color: AppColors.card
    border.width: 1
    border.color: Qt.rgba(AppColors.outline.r, AppColors.outline.g, AppColors.outline.b, 0.3)

    Column {
        id: column
        width: section.width
        padding: FormFactor.tvScaledAt(FormFactor.tvUiScale, 16, 20, 12)
        spacing: 10
        Text {
            text: section.heading
            color: AppColors.surfaceForeground
            font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 18, 22, 15)
            font.weight: Font.Black
        }
        ListView {
            id: row
            objectName: "tvFilterRow"
            width: column.width - 2 * column.padding
            height: FormFactor.tvScaledAt(FormFactor.tvUiScale, 52, 60, 42)
            orientation: ListView.Horizontal
            spacing: 10
            clip: true
            keyNavigationEnabled: true
            model: section.chips
            delegate: Item {
                id: cell
                required property int index
                required property var modelData
                width: chip.implicitWidth
                height: row.height
                TvFilterChip {
                    id: chip
                    anchors.centerIn: parent
                    focus: cell.ListView.isCurrentItem
                    label: cell.modelData.label
                    selected: cell.modelData.selected
                    onChosen: {
                        row.currentIndex = cell.index;
                        section.chosen(cell.index);
                    }
                }
            }
        }
    }
}
