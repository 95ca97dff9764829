import QtQuick
import Quorvinel.Core.MediaView

// The frame of a preview's player, drawn by the player area's video view;
// it covers or fits the box as `fillMode` says, aligned like a picture.
Item {
    id: frame
    property QtObject controller: null
    property size videoSize: Qt.size(0, 0)
    property int fillMode: Image.PreserveAspectCrop
    property real alignmentX: 0
    property real alignmentY: 0
    readonly property rect videoRect: PreviewVideoSurfaces.frameRect(frame.videoSize, Qt.size(frame.width, frame.height),
                                                                     frame.fillMode, frame.alignmentX, frame.alignmentY)
    clip: true

    Loader {
        id: surface
        objectName: "previewVideoSurface"
        x: frame.videoRect.x
        y: frame.videoRect.y
        width: frame.videoRect.width
        height: frame.videoRect.height
        active: frame.controller !== null && PreviewVideoSurfaces.available
        source: PreviewVideoSurfaces.surfaceSource
    }
    Binding {
        target: surface.item
        property: "controller"
        value: frame.controller
        when: surface.item !== null
    }
}
