pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Social.Post

// The editor's pictures: the picked ones as tiles, or the edited post's own.
Column {
    id: block
    objectName: "userPostEditorImages"
    required property UserPostEditorState editor
    spacing: 10

    Item {
        width: block.width
        height: pickButton.implicitHeight
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Изображения")
            color: AppColors.surfaceForeground
            font.bold: true
        }
        Button {
            id: pickButton
            objectName: "userPostEditorPickImages"
            anchors.right: parent.right
            text: block.editor.showsCurrentMedia ? qsTr("Заменить") : qsTr("Добавить")
            icon.name: block.editor.showsCurrentMedia ? "collections" : "image"
            enabled: !block.editor.submitting
            onClicked: block.editor.pickImages()
        }
    }

    Text {
        visible: block.editor.pickedImages.length > 0
        text: block.editor.isEdit ? qsTr("Новые изображения заменят текущие.") : qsTr("Выбранные изображения для поста")
        color: AppColors.surfaceForegroundVariant
    }
    Flow {
        width: block.width
        spacing: 10
        visible: block.editor.pickedImages.length > 0
        Repeater {
            model: block.editor.pickedImages
            delegate: Item {
                id: tile
                required property var modelData
                required property int index
                objectName: "userPostEditorPicked-" + index
                width: block.editor.previewTileWidth(block.width)
                height: 132
                RoundedClip {
                    anchors.fill: parent
                    radius: 18
                    Image {
                        anchors.fill: parent
                        source: tile.modelData.source
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                    }
                }
                RoundButton {
                    anchors { top: parent.top; right: parent.right; margins: 8 }
                    visible: !block.editor.submitting
                    width: 30
                    height: 30
                    background: Rectangle { radius: 15; color: Qt.rgba(0, 0, 0, 0.45) }
                    contentItem: AppIcon { name: "close"; size: 18; color: "white" }
                    onClicked: block.editor.removePickedImage(tile.index)
                }
            }
        }
    }

    Flow {
        width: block.width
        spacing: 10
        visible: block.editor.pickedImages.length === 0 && block.editor.showsCurrentMedia
        Repeater {
            model: block.editor.showsCurrentMedia ? block.editor.currentMedia : []
            // The post's own pictures come from the service: through the
            // app's picture view (mirrors, cache, a broken picture on failure).
            delegate: RoundedClip {
                id: currentTile
                required property string modelData
                required property int index
                objectName: "userPostEditorCurrent-" + currentTile.index
                width: (block.width - 16) / 2
                height: 132
                radius: 18
                AppImage {
                    id: currentPicture
                    objectName: "userPostEditorCurrentPicture-" + currentTile.index
                    anchors.fill: parent
                    source: currentTile.modelData
                    fillMode: Image.PreserveAspectCrop
                }
                AppIcon {
                    anchors.centerIn: parent
                    visible: currentPicture.failed
                    name: "broken_image"
                    size: 32
                    color: AppColors.surfaceForegroundVariant
                }
            }
        }
    }
    Text {
        visible: block.editor.pickedImages.length === 0 && block.editor.showsCurrentMedia
        width: block.width
        wrapMode: Text.Wrap
        text: qsTr("Текущие изображения сохранятся, если не выбрать новые.")
        color: AppColors.surfaceForegroundVariant
    }
    Button {
        objectName: "userPostEditorDropMedia"
        visible: block.editor.pickedImages.length === 0 && block.editor.showsCurrentMedia && block.editor.isEdit
        text: qsTr("Убрать")
        onClicked: block.editor.dropCurrentMedia()
    }
    Rectangle {
        visible: block.editor.pickedImages.length === 0 && !block.editor.showsCurrentMedia
        width: block.width
        height: 44
        radius: 12
        color: "transparent"
        border.color: AppColors.outlineVariant
        Text {
            anchors.centerIn: parent
            text: qsTr("Можно прикрепить до 3 изображений.")
            color: AppColors.surfaceForegroundVariant
        }
    }
}
