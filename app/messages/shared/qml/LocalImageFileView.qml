import QtQuick
import Quorvinel.Core.Images

// The picture of a message's image attachment, from its address through
// the app's image view (cover, centred, low filter quality by default).
AppImage {
    id: view
    objectName: "LocalImageFileView"
    // A PmAttachment value (url is read).
    property var attachment: null

    source: view.attachment ? String(view.attachment.url).trim() : ""
    fillMode: Image.PreserveAspectCrop
    filterQuality: 0
}
