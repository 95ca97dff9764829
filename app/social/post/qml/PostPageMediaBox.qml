pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// The post page's pictures in a rounded box: the media column beside the
// text or the grid of the single column. A tap opens the viewer at the tile.
Rectangle {
    id: box
    // [{ index, x, y, width, height, more, contain }]
    property var tiles: []
    property var images: []
    signal tileTapped(int index)
    radius: 24
    color: Qt.alpha(AppColors.surfaceNeutral, 0.58)

    // The box's own corners: every tile is cut to them as well, so the
    // outer corners of the pictures round at 24, not at a tile's 14.
    RoundedClip {
        objectName: "user-post-media-box-clip"
        anchors.fill: parent
        radius: box.radius
        Repeater {
            model: box.tiles
            delegate: Rectangle {
                id: tile
                required property var modelData
                objectName: "user-post-media-tile-" + tile.modelData.index
                x: tile.modelData.x
                y: tile.modelData.y
                width: tile.modelData.width
                height: tile.modelData.height
                radius: box.tiles.length === 1 ? box.radius : 14
                color: "transparent"
                clip: true
                RoundedClip {
                    anchors.fill: parent
                    radius: parent.radius
                    AppImage {
                        id: picture
                        anchors.fill: parent
                        source: box.images[tile.modelData.index] || ""
                        fillMode: tile.modelData.contain ? Image.PreserveAspectFit : Image.PreserveAspectCrop
                    }
                    // Over the picture, rounded with it.
                    Rectangle {
                        objectName: "user-post-media-more"
                        anchors.fill: parent
                        visible: tile.modelData.more > 0
                        radius: tile.radius
                        color: Qt.rgba(0, 0, 0, 0.38)
                        Text {
                            anchors.centerIn: parent
                            text: "+" + tile.modelData.more
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 28
                            font.weight: Font.Black
                        }
                    }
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
                    cursorShape: Qt.PointingHandCursor
                    onClicked: box.tileTapped(tile.modelData.index)
                }
            }
        }
    }
}
