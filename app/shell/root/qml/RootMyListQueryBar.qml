import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// Stands in for the my-list query bar: the root's query and sort mode.
Row {
    id: bar
    property string query
    property int sortMode: 0
    signal queryEdited(string query)
    signal sortModeEdited(int mode)

    spacing: 8
    TextField {
        objectName: "myListQueryField"
        width: Math.max(120, bar.width - sortButton.width - bar.spacing)
        text: bar.query
        onTextEdited: bar.queryEdited(text)
    }
    Button {
        id: sortButton
        objectName: "myListSortButton"
        contentItem: AppIcon {
            name: bar.sortMode === 0 ? "south" : "north"
            size: 18
            color: AppColors.primary
        }
        onClicked: bar.sortModeEdited(bar.sortMode === 0 ? 1 : 0)
    }
}
