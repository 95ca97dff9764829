pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// A playlist's titles in a bottom sheet (at most 72 % of the screen): a row
// opens its title, a cross removes it; the header deletes the playlist.
Popup {
    id: sheet
    objectName: "offline-playlist-sheet"
    property CatalogScreenState screenState: null
    property string playlistId: ""
    property string playlistTitle: ""
    readonly property var rows: sheet.screenState && sheet.visible ? sheet.screenState.playlistGroupsValue(sheet.playlistId) : []
    readonly property real screenWidth: sheet.parent ? sheet.parent.width : 0
    readonly property real screenHeight: sheet.parent ? sheet.parent.height : 0

    function show(id, title) {
        sheet.playlistId = id;
        sheet.playlistTitle = title;
        sheet.open();
    }

    parent: T.Overlay.overlay
    modal: true
    dim: true
    padding: 16
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(sheet.screenWidth, 640)
    height: Math.min(sheet.screenHeight * 0.72, content.implicitHeight + 32)
    x: (sheet.screenWidth - sheet.width) / 2
    y: sheet.screenHeight - sheet.height

    Connections {
        target: sheet.screenState
        function onOfflinePlaylistSheetCloseRequested() { sheet.close(); }
    }

    background: SheetGround {
        sheetPopup: sheet
        radius: 24
        plainColor: AppColors.dialog
    }
    Column {
        id: content
        width: parent.width
        spacing: 8
        Item {
            width: parent.width
            height: 40
            Text {
                anchors.left: parent.left
                anchors.right: deleteButton.left
                anchors.verticalCenter: parent.verticalCenter
                text: sheet.playlistTitle
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.pixelSize: 17
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
            ToolButton {
                id: deleteButton
                objectName: "offline-playlist-delete"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                ToolTip.visible: deleteButton.hovered
                ToolTip.text: qsTr("Удалить плейлист")
                contentItem: AppIcon { name: "delete"; size: 22; color: AppColors.surfaceForeground }
                onClicked: sheet.screenState.deleteOfflinePlaylistFromView(sheet.playlistId)
            }
        }
        Text {
            objectName: "offline-playlist-empty"
            visible: sheet.rows.length === 0
            width: parent.width
            text: qsTr("В этом плейлисте пока нет скачанных тайтлов.")
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
        AppListView {
            id: titles
            objectName: "offline-playlist-titles"
            visible: sheet.rows.length > 0
            width: parent.width
            // The sheet stops at 72 % of the screen (less its padding and
            // header); a longer playlist scrolls inside it.
            height: Math.min(titles.contentHeight, Math.max(60, sheet.screenHeight * 0.72 - 32 - 48))
            model: sheet.rows
            delegate: Item {
                id: row
                required property var modelData
                required property int index
                width: ListView.view.width
                height: 60
                Rectangle {
                    objectName: "offline-playlist-divider"
                    visible: row.index > 0
                    width: parent.width
                    height: 1
                    color: AppColors.outlineVariant
                }
                PosterThumbnail {
                    id: poster
                    anchors.verticalCenter: parent.verticalCenter
                    width: 58
                    height: 44
                    source: row.modelData.poster
                }
                Column {
                    anchors.left: poster.right
                    anchors.leftMargin: 12
                    anchors.right: remove.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        width: parent.width
                        text: row.modelData.title
                        textFormat: Text.PlainText
                        color: AppColors.surfaceForeground
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                    Text {
                        text: row.modelData.episodesText
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 12
                    }
                }
                TapHandler {
                    onTapped: {
                        sheet.close();
                        sheet.screenState.openDownloadedTitleFromView(row.modelData.animeId, -1);
                    }
                }
                ToolButton {
                    id: remove
                    objectName: "offline-playlist-remove-" + row.modelData.animeId
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    ToolTip.visible: remove.hovered
                    ToolTip.text: qsTr("Убрать из плейлиста")
                    contentItem: AppIcon { name: "close"; size: 20; color: AppColors.surfaceForeground }
                    onClicked: sheet.screenState.removeTitleFromOfflinePlaylistFromView(row.modelData.animeId,
                                                                                       sheet.playlistId)
                }
            }
        }
    }
}
