pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Player.Kodik

// The TV quality dialog: tiles of 132 × 62, 10 apart; the first one ("Авто")
// takes focus when the dialog opens, whatever is selected.
Item {
    id: dialog
    objectName: "kodikTvQualityDialog"
    required property KodikPlayerScreenState screenState

    anchors.fill: parent
    anchors.leftMargin: 74
    anchors.rightMargin: 74
    anchors.topMargin: 54
    anchors.bottomMargin: 54

    // Tiles a row in the grid, and the tile a remote's up or down goes to:
    // the one above or below, on a shorter last row the last tile.
    readonly property int columns: Math.max(1, Math.floor((grid.width + grid.spacing) / (132 + grid.spacing)))
    function tileBy(index, rows) {
        const count = tiles.count
        const row = Math.floor(index / dialog.columns) + rows
        if (row < 0 || row > Math.floor((count - 1) / dialog.columns)) return null
        return tiles.itemAt(Math.min(index + rows * dialog.columns, count - 1))
    }

    function focusFirst() {
        const first = tiles.itemAt(0)
        if (first) first.forceActiveFocus()
    }
    Component.onCompleted: dialog.focusFirst()

    Rectangle {
        id: card
        objectName: "kodikTvQualityCard"
        anchors.centerIn: parent
        width: Math.min(720, dialog.width)
        height: Math.min(dialog.height, content.height + 48)
        radius: 26
        color: "#161a22"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.1)

        // The card's own ground: a press on it is the dialog's, not the
        // scrim's beneath it that dismisses.
        TapHandler {
            objectName: "kodikTvQualityCardGround"
            property string sharesPressBecause: "it acts on no press; the tiles do"
        }

        Column {
            id: content
            x: 24
            y: 24
            width: card.width - 48
            spacing: 18
            Row {
                spacing: 14
                Rectangle {
                    width: 52
                    height: 52
                    radius: 14
                    color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.3)
                    AppIcon { anchors.centerIn: parent; name: "high_quality"; size: 28; color: "white" }
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    Text { color: "white"; font.pixelSize: 24; font.bold: true; text: qsTr("Качество Kodik") }
                    Text { color: "#b8c4d6"; font.pixelSize: 16; text: qsTr("Выбор работает пультом и мышкой") }
                }
            }
            Flow {
                id: grid
                width: parent.width
                spacing: 10
                Repeater {
                    id: tiles
                    model: dialog.screenState.qualityOptions
                    delegate: FocusableTapCard {
                        id: tile
                        required property string modelData
                        required property int index
                        objectName: "kodikTvQualityTile_" + tile.modelData
                        // The dialog goes first when it closes.
                        readonly property bool selected: dialog !== null
                            && dialog.screenState.sameQuality(tile.modelData, dialog.screenState.sheetQuality)
                        width: 132
                        height: 62
                        focusScale: 1.01
                        borderRadius: 16
                        tapAction: function() { dialog.screenState.closeSheet(tile.modelData) }
                        KeyNavigation.right: tiles.itemAt(tile.index + 1)
                        KeyNavigation.left: tiles.itemAt(tile.index - 1)
                        KeyNavigation.up: dialog.tileBy(tile.index, -1)
                        KeyNavigation.down: dialog.tileBy(tile.index, 1)
                        Rectangle {
                            anchors.fill: parent
                            radius: 16
                            z: -1
                            color: tile.selected ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.5)
                                                 : Qt.rgba(1, 1, 1, 0.08)
                        }
                        Row {
                            anchors.centerIn: parent
                            spacing: 6
                            AppIcon { visible: tile.selected; name: "check"; size: 20; color: "white" }
                            Text { color: "white"; font.pixelSize: 18; text: tile.modelData }
                        }
                    }
                }
            }
        }
    }
}
