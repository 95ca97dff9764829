import QtQuick
import Quorvinel.Core.Images
import Quorvinel.Messages.Shared

// The picture of a message's image attachment: an evening chat temporary
// photo through its own view (memory only), any other from its address
// through the app's image view (cover, centred, low filter quality by
// default).
AppImage {
    id: view
    objectName: "LocalImageFileView"
    // A PmAttachment value or a bubble's attachment map.
    property var attachment: null
    readonly property bool eveningMedia: EveningMedia.isEveningMedia(view.attachment)

    source: view.attachment && !view.eveningMedia ? String(view.attachment.url).trim() : ""
    fillMode: Image.PreserveAspectCrop
    filterQuality: 0

    Loader {
        id: eveningLoader
        anchors.fill: parent
        active: view.eveningMedia
        sourceComponent: EveningPhotoView {}
    }
    Binding {
        target: eveningLoader.item
        property: "attachment"
        value: view.attachment
        when: eveningLoader.item !== null
    }
    Binding {
        target: eveningLoader.item
        property: "fillMode"
        value: view.fillMode
        when: eveningLoader.item !== null
    }
}
