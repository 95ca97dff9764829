pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// The card's pictures in their tiles, with the "+N" veil over the fourth
// when there are more. The block is rounded as a whole: the tiles, their
// broken-picture marks and the veil are square inside one rounded clip, so
// only the block's outer corners are round.
Item {
    id: block
    // [{ index, x, y, width, height, more }]
    property var tiles: []
    property var images: []
    // The post page opens the viewer from a tile; the feed's tiles do nothing.
    property bool tappable: false
    readonly property real cornerRadius: 24
    signal tileTapped(int index)

    RoundedClip {
        objectName: "post-image-block-clip"
        anchors.fill: parent
        radius: block.cornerRadius

        Repeater {
            model: block.tiles
            delegate: Rectangle {
                id: tile
                required property var modelData
                x: tile.modelData.x
                y: tile.modelData.y
                width: tile.modelData.width
                height: tile.modelData.height
                color: AppColors.surfaceNeutral
                AppImage {
                    id: picture
                    objectName: "post-image-tile"
                    anchors.fill: parent
                    source: block.images[tile.modelData.index]
                    fillMode: Image.PreserveAspectCrop
                }
                AppIcon {
                    anchors.centerIn: parent
                    visible: picture.failed
                    name: "broken_image"
                    size: 32
                    color: AppColors.surfaceForegroundVariant
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: block.tappable
                    cursorShape: block.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: block.tileTapped(tile.modelData.index)
                }
                Rectangle {
                    objectName: "post-image-more"
                    anchors.fill: parent
                    visible: tile.modelData.more > 0
                    color: Qt.rgba(0, 0, 0, 0.38)
                    Text {
                        anchors.centerIn: parent
                        text: "+" + tile.modelData.more
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 28
                        font.bold: true
                    }
                }
            }
        }
    }
}
