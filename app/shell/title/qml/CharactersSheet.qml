pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// The bottom sheet "Все персонажи": every character with its favourite star,
// then the characters' honours. It keeps its own favourite and busy sets.
Item {
    id: sheet
    objectName: "modern-mobile-anime-characters-sheet"
    property AnimeDetailsPageState pageState: null
    property var entries: []
    property color accentColor: "#4A90FF"
    property var honours: []
    property var favoriteIds: []
    property var busyIds: []
    property real screenHeight: 800
    property real textScale: 1
    signal closeRequested()
    signal honourRequested(var honour)

    readonly property var lockedIds: sheet.pageState ? sheet.pageState.levelLockedCharacterIndexes : []
    readonly property int columns: TitleMediaRules.charactersSheetColumns(grid.width)
    readonly property real cellWidth: (grid.width - (sheet.columns - 1) * 10) / sheet.columns

    function toggleFavorite(index) {
        toggles.toggle(index);
    }

    Component.onCompleted: toggles.begin(sheet.favoriteIds, sheet.busyIds)

    height: TitleMediaRules.charactersSheetHeight(sheet.screenHeight)
    clip: true

    // Its outline, rounded at the top only: the lower corners lie below the
    // sheet. The popup holding it gives the ground.
    Rectangle {
        width: parent.width
        height: parent.height + 26
        radius: 26
        color: "transparent"
        border.width: 1
        border.color: Qt.alpha(sheet.accentColor, AppColors.dark ? 0.38 : 0.24)
    }

    CharacterFavoriteToggles {
        id: toggles
        pageState: sheet.pageState
    }
    Rectangle {
        id: handle
        y: 10
        anchors.horizontalCenter: parent.horizontalCenter
        width: 42
        height: 4
        radius: 2
        color: Qt.alpha(AppColors.surfaceForeground, 0.32)
    }
    Item {
        id: header
        y: handle.y + handle.height + 10
        x: 16
        width: parent.width - 16 - 8
        height: titleColumn.implicitHeight + 18
        Column {
            id: titleColumn
            width: parent.width - closeButton.width
            spacing: 2
            Text {
                text: qsTr("Все персонажи")
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.pixelSize: 18
                font.weight: Font.Black
            }
            Text {
                text: String(sheet.entries.length)
                textFormat: Text.PlainText
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 12
            }
        }
        ToolButton {
            id: closeButton
            objectName: "modern-mobile-anime-characters-sheet-close"
            anchors.right: parent.right
            anchors.top: parent.top
            ToolTip.text: qsTr("Закрыть")
            ToolTip.visible: hovered
            contentItem: AppIcon {
                name: "close"
                size: 22
                color: AppColors.surfaceForeground
            }
            onClicked: sheet.closeRequested()
        }
    }
    Rectangle {
        id: divider
        y: header.y + header.height
        width: parent.width
        height: 1
        color: AppColors.outlineVariant
    }
    Flickable {
        objectName: "modern-mobile-anime-characters-grid"
        y: divider.y + 1
        width: parent.width
        height: parent.height - y
        contentWidth: width
        contentHeight: body.height + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: body
            width: parent.width
            Grid {
                id: grid
                x: 14
                topPadding: 14
                bottomPadding: 10
                width: sheet.width - 28
                columns: sheet.columns
                rowSpacing: 12
                columnSpacing: 10
                Repeater {
                    model: sheet.entries
                    delegate: Item {
                        id: gridCell
                        required property var modelData
                        required property int index
                        objectName: "modern-mobile-anime-character-grid-item-" + index
                        width: sheet.cellWidth
                        height: sheet.cellWidth / TitleMediaRules.charactersSheetCellAspect(sheet.textScale)
                        CharacterGridTile {
                            anchors.fill: parent
                            index: gridCell.index
                            character: gridCell.modelData
                            displayName: gridCell.modelData.displayName || ""
                            characterId: gridCell.modelData.index
                            accentColor: sheet.accentColor
                            honours: sheet.honours
                            characters: sheet.entries
                            favorite: toggles.favoriteIds.indexOf(gridCell.modelData.index) >= 0
                            favoritePending: toggles.busyIds.indexOf(gridCell.modelData.index) >= 0
                            locked: sheet.lockedIds.indexOf(gridCell.modelData.index) >= 0
                            onFavoriteToggled: id => sheet.toggleFavorite(id)
                        }
                    }
                }
            }
            Item {
                visible: sheet.honours.length > 0
                width: sheet.width
                height: visible ? honoursPanel.height + 14 : 0
                CharacterHonoursGrid {
                    id: honoursPanel
                    objectName: "modern-mobile-anime-character-honors"
                    x: 14
                    y: 10
                    width: parent.width - 28
                    honours: sheet.honours
                    accentColor: sheet.accentColor
                    compact: false
                    severalColumns: false
                    textScale: sheet.textScale
                    // The owner closes the sheet first, then opens the honour.
                    onHonourTapped: honour => sheet.honourRequested(honour)
                }
            }
        }
    }
}
