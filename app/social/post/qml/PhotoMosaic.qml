pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Social.Post

// Up to five pictures of one item as rounded tiles arranged by their
// number; a tap opens the photo viewer at that picture.
Item {
    id: mosaic
    objectName: "photoMosaic"
    property var photoUrls: []
    property real itemId: 0
    // The viewer's title; its own when empty.
    property string title
    readonly property var photos: PhotoMosaicRules.normalize(mosaic.photoUrls)
    readonly property var tiles: PhotoMosaicRules.tiles(mosaic.photos.length, mosaic.width)
    implicitHeight: PhotoMosaicRules.height(mosaic.photos.length, mosaic.width)
    height: implicitHeight

    Repeater {
        model: mosaic.tiles
        delegate: PhotoTile {
            id: tile
            required property var modelData
            objectName: "photoMosaicTile-" + tile.modelData.index
            x: tile.modelData.x
            y: tile.modelData.y
            width: tile.modelData.width
            height: tile.modelData.height
            source: mosaic.photos[tile.modelData.index]
            onClicked: PhotoMosaicRules.open(mosaic, mosaic.photos, tile.modelData.index, mosaic.itemId, mosaic.title)
        }
    }
}
