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
    // The caller's contents for a loading picture and a failed one; they read
    // `resolvedSource` and `errorString` from this view.
    property Component placeholder: null
    property Component failure: null

    source: view.attachment && !view.eveningMedia ? String(view.attachment.url).trim() : ""
    fillMode: Image.PreserveAspectCrop
    filterQuality: 0
    loading: view.placeholder
    // An evening photo has no address here: the picture view would take it
    // for a failed one and put its broken-image mark under the photo's own
    // spinner and placeholders.
    error: view.eveningMedia ? nothing : view.failure

    Component {
        id: nothing
        Item {}
    }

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
    Binding {
        target: eveningLoader.item
        property: "placeholder"
        value: view.placeholder
        when: eveningLoader.item !== null
    }
}
