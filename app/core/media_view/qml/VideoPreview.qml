import QtQuick
import Quorvinel.Core.MediaView

// A clip shown in place of its still picture: muted, looping, playing while
// on screen.
InlineVideoPreview {
    muted: true
    volume: 0
    autoplay: true
    looping: true
}
