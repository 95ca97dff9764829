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
    readonly property Item sheet: slot.made
    property Item made: null
    property bool making: false

    implicitHeight: slot.sheet ? slot.sheet.implicitHeight : 0

    // The sheet is made a slice each turn where the window builds views
    // between frames (at once where nothing does): made in one go, it held
    // the step that brought the comments near the visible area.
    function start() {
        if (slot.made || slot.making || slot.postId <= 0 || String(slot.sheetSource) === "") return
        const component = Qt.createComponent(slot.sheetSource)
        const incubator = component.status === Component.Ready
            ? component.incubateObject(slot, {
                  "width": slot.width,
                  "postId": slot.postId,
                  "initialCommentCount": slot.commentCount,
                  "composerFocusRequest": slot.focusRequest,
                  "hostFlickable": slot.hostFlickable
              }, Qt.Asynchronous)
            : null
        if (!incubator) {
            console.warn(component.errorString())
            return
        }
        const finish = function() {
            // Not made: the slot went meanwhile, and the sheet with it.
            const sheet = incubator.status === Component.Ready ? incubator.object as Item : null
            if (!sheet) return
            slot.making = false
            // The title may have moved on while the sheet was made.
            if (sheet["postId"] !== slot.postId) sheet["postId"] = slot.postId
            slot.made = sheet
        }
        if (incubator.status !== Component.Loading) {
            finish()
            return
        }
        slot.making = true
        incubator.onStatusChanged = function(status) {
            if (status !== Component.Loading) finish()
        }
    }
    // A title switch moves the sheet to the new post.
    onPostIdChanged: {
        const sheet = slot.made as QtObject
        if (sheet) sheet["postId"] = slot.postId
        else slot.start()
    }
    onSheetSourceChanged: slot.start()
    Component.onCompleted: slot.start()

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
