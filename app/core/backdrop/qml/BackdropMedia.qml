import QtQuick
import Quorvinel.Core.MediaView
import Quorvinel.Core.Backdrop

// A backdrop layer's picture or clip of the account's own: the layer's
// path, the previous one or the current one.
AppMediaView {
    id: media
    required property AppBackdropFrameState frameState
    required property bool previous
    // The picture or the clip has come in.
    signal shown()

    source: media.previous ? media.frameState.previousPath : media.frameState.picturePath
    fillMode: Image.PreserveAspectCrop
    alignmentX: media.frameState.centred ? 0 : -1
    filterQuality: 0
    decodeHeight: media.frameState.decodeHeight
    looping: true
    // Never while a player has media full screen, also when it took
    // it after the clip started.
    autoplay: media.frameState.clipMayPlay
    muted: !media.frameState.soundEnabled
    volume: 0.5
    onReadyChanged: if (media.ready) media.shown()
}
