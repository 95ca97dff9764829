pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Settings

// A schematic of the home layout mode: two description rows, three list
// rows, or one row of grid tiles.
Rectangle {
    id: preview
    required property SettingsScreenState settings
    property string mode
    readonly property var shape: preview.settings.layoutPreviewShape(preview.mode)
    objectName: "settings-layout-preview"
    implicitHeight: content.implicitHeight + 24
    radius: 20
    color: Qt.alpha(AppColors.primary, 0.05)
    border.width: 1
    border.color: AppColors.outlineVariant

    component Bar: Rectangle {
        height: 8
        radius: 4
        color: Qt.alpha(AppColors.primary, 0.18)
    }

    Item {
        id: content
        x: 12
        y: 12
        // A schematic, not a full-size page: at most a phone's width.
        width: Math.min(preview.width - 24, 360)
        implicitHeight: preview.shape.kind === "grid" ? grid.height : rows.implicitHeight

        Column {
            id: rows
            visible: preview.shape.kind !== "grid"
            width: parent.width
            spacing: 10
            Repeater {
                model: preview.shape.kind === "description" ? 2 : (preview.shape.kind === "list" ? 3 : 0)
                delegate: Row {
                    id: line
                    required property int index
                    readonly property bool described: preview.shape.kind === "description"
                    width: rows.width
                    spacing: 10
                    Rectangle {
                        width: line.described ? 56 : 44
                        height: line.described ? 78 : 58
                        radius: 10
                        color: Qt.alpha(AppColors.primary, 0.16)
                    }
                    Column {
                        width: line.width - (line.described ? 66 : 54)
                        spacing: 7
                        anchors.verticalCenter: parent.verticalCenter
                        Repeater {
                            model: line.described ? [-1, 140, -1, -1, 180] : [-1, 120]
                            delegate: Bar {
                                required property var modelData
                                required property int index
                                width: modelData < 0 ? parent.width : Math.min(parent.width, modelData)
                                opacity: 1 - index * 0.14
                            }
                        }
                    }
                }
            }
        }
        Row {
            id: grid
            objectName: "settings-layout-preview-grid"
            visible: preview.shape.kind === "grid"
            spacing: preview.shape.gap
            readonly property real tileWidth: preview.shape.columns > 0
                                              ? (content.width - (preview.shape.columns - 1) * preview.shape.gap) / preview.shape.columns : 0
            height: preview.shape.aspect > 0 ? grid.tileWidth / preview.shape.aspect : 0
            Repeater {
                model: preview.shape.kind === "grid" ? preview.shape.columns : 0
                delegate: Rectangle {
                    id: tile
                    required property int index
                    width: grid.tileWidth
                    height: grid.height
                    radius: 10
                    color: Qt.alpha(AppColors.primary, preview.settings.layoutPreviewTileAlpha(tile.index))
                    Bar {
                        x: 8
                        y: tile.height - 16
                        width: tile.width * 0.55
                        height: 6
                        color: Qt.alpha(AppColors.primary, 0.45)
                    }
                }
            }
        }
    }
}
