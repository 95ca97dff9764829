import QtQuick
import Quorvinel.Player

// What an inline preview draws its player's frames with.
LibmpvVideoView {
    objectName: "libmpvPreviewSurface"
}
