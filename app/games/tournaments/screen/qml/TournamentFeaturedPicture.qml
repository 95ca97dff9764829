import QtQuick
import Quorvinel.Core.Images

// A featured tournament's top-entry picture: a packaged asset or a server
// picture, cover-filled; `shown` is false while there is none to show.
Item {
    id: picture
    property string kind: "none"
    property string source: ""
    property int decodeWidth: 1600
    property int decodeHeight: 0
    // The card and the backdrop keep the focal point right and up; the
    // leader's round avatar centres it.
    property bool centred: false
    readonly property bool shown: (picture.kind === "asset" && assetImage.status === Image.Ready)
                                  || (picture.kind === "network" && AppImages.resolveSource(picture.source) !== ""
                                      && !networkImage.failed)

    clip: true
    Image {
        id: assetImage
        anchors.fill: parent
        visible: picture.kind === "asset"
        source: picture.kind === "asset" ? picture.source : ""
        fillMode: Image.PreserveAspectCrop
        // The focal point right of the centre and a little above it.
        horizontalAlignment: picture.centred ? Image.AlignHCenter : Image.AlignRight
        verticalAlignment: picture.centred ? Image.AlignVCenter : Image.AlignTop
        sourceSize.width: picture.decodeWidth
        asynchronous: true
    }
    AppImage {
        id: networkImage
        anchors.fill: parent
        visible: picture.kind === "network"
        source: picture.kind === "network" ? picture.source : ""
        fillMode: Image.PreserveAspectCrop
        maxWidth: picture.decodeWidth
        loading: Component {
            Item {}
        }
        error: Component {
            Item {}
        }
    }
}
