pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// A downloaded title's actions; each row closes the sheet first.
OfflineBottomSheet {
    id: sheet
    objectName: "downloaded-title-actions-sheet"
    required property CatalogScreenState screenState
    property var animeId: 0
    signal detailsRequested(var animeId)
    signal addToPlaylistRequested(var animeId)

    function show(id) {
        sheet.animeId = id;
        sheet.open();
    }

    Column {
        width: parent.width
        Repeater {
            model: [
                { key: "episodes", icon: "folder_open", text: qsTr("Открыть серии") },
                { key: "playlist", icon: "playlist_add", text: qsTr("Добавить в плейлист") },
                { key: "delete", icon: "delete_outline", text: qsTr("Удалить с устройства") }
            ]
            delegate: ItemDelegate {
                id: row
                required property var modelData
                objectName: "downloaded-title-action-" + row.modelData.key
                width: parent.width
                height: 52
                contentItem: Row {
                    spacing: 14
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: row.modelData.icon
                        size: 22
                        color: row.modelData.key === "delete" ? AppColors.error : AppColors.surfaceForeground
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.text
                        color: row.modelData.key === "delete" ? AppColors.error : AppColors.surfaceForeground
                        font.pixelSize: 15
                    }
                }
                onClicked: {
                    const id = sheet.animeId;
                    sheet.close();
                    if (row.modelData.key === "episodes")
                        sheet.detailsRequested(id);
                    else if (row.modelData.key === "playlist")
                        sheet.addToPlaylistRequested(id);
                    else
                        sheet.screenState.deleteDownloadedTitleFromView(id);
                }
            }
        }
    }
}
