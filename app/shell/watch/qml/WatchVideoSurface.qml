pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Player
import Quorvinel.Shell.Watch

// The internal player's picture: the controller's video fitted whole and
// centred on black (on the full-screen page with fill on, the platform
// player's picture covers the area instead), clipped to its bounds. The
// view under a key made afresh when the key changes, so a host or surface
// generation never shares a native view.
Rectangle {
    id: surface
    objectName: "watch-player-video"
    required property AnimeWatchTabState tabState
    property bool fullscreenPage: false
    // Read again whenever the player area is rebuilt or the controller changes.
    // The state goes first when the tab is torn down.
    readonly property int revision: surface.tabState ? surface.tabState.playerViewRevision : -1
    readonly property QtObject playerController: surface.tabState ? surface.tabState.playerController : null
    readonly property var surfaceSetup: surface.tabState && surface.revision >= 0 && surface.playerController !== undefined
                                ? surface.tabState.videoSurface(surface.fullscreenPage)
                                : ({ kind: "empty", key: "", ratio: 16 / 9, cover: false, width: 1, height: 1,
                                     masked: false })
    readonly property real ratio: surface.surfaceSetup.ratio > 0 ? surface.surfaceSetup.ratio : 16 / 9
    readonly property bool cover: surface.surfaceSetup.cover
    color: "black"
    clip: true

    Repeater {
        model: surface.surfaceSetup.kind === "empty" ? [] : [surface.surfaceSetup.key]
        delegate: Item {
            id: box
            required property string modelData
            objectName: box.modelData
            readonly property real coverScale: Math.max(surface.width / surface.surfaceSetup.width,
                                                        surface.height / surface.surfaceSetup.height)
            anchors.centerIn: parent
            width: surface.cover ? surface.surfaceSetup.width * box.coverScale
                                 : Math.min(surface.width, surface.height * surface.ratio)
            height: surface.cover ? surface.surfaceSetup.height * box.coverScale : box.width / surface.ratio

            LibmpvVideoView {
                anchors.fill: parent
                visible: !surface.surfaceSetup.masked
                controller: surface.playerController
            }
        }
    }
}
