import QtQuick

// Holds the comments sheet of the page's hook; it is made once the title's
// id is known, so no page of another post is ever asked for.
Item {
    id: slot
    objectName: "anime-details-inline-comments-sheet"
    property real commentCount: 0
    property int focusRequest: 0
    property color accentColor: "#4A90FF"
    property url sheetSource
    property real postId: 0
    property Flickable hostFlickable: null
    readonly property Item sheet: loader.item as Item

    implicitHeight: slot.sheet ? slot.sheet.implicitHeight : 0

    function start() {
        if (loader.item || slot.postId <= 0 || String(slot.sheetSource) === "") return
        loader.setSource(slot.sheetSource, {
            "postId": slot.postId,
            "initialCommentCount": slot.commentCount,
            "composerFocusRequest": slot.focusRequest,
            "hostFlickable": slot.hostFlickable
        })
    }
    // A title switch moves the sheet to the new post.
    onPostIdChanged: {
        const sheet = loader.item as QtObject
        if (sheet) sheet["postId"] = slot.postId
        else slot.start()
    }
    onSheetSourceChanged: slot.start()
    Component.onCompleted: slot.start()

    Loader {
        id: loader
        width: slot.width
    }
    Binding {
        target: slot.sheet
        property: "width"
        value: slot.width
        when: slot.sheet !== null
    }
    Binding {
        target: slot.sheet
        property: "composerFocusRequest"
        value: slot.focusRequest
        when: slot.sheet !== null
    }
    Binding {
        target: slot.sheet
        property: "hostFlickable"
        value: slot.hostFlickable
        when: slot.sheet !== null
    }
}
