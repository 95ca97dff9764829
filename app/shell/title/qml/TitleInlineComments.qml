import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// The comments under the description, built only once they come near the
// visible area, so opening a title loads none of them. The comments sheet
// comes from a later area through the page's hook; without it the page's
// own preview stands in.
LazyRevealBuilder {
    id: comments
    objectName: "anime-details-inline-comments"
    property real commentCount: 0
    // Raised by the page's way to the comments: a new positive value focuses their input.
    property int focusRequest: 0
    property color accentColor: "#4A90FF"
    property url sheetSource
    property real postId: 0
    property Flickable hostFlickable: null
    readonly property bool hasSheet: String(comments.sheetSource) !== ""

    placeholderHeight: 140
    revealMargin: 320
    builder: comments.hasSheet ? slotComponent : previewComponent

    Component {
        id: previewComponent
        TitleInlineCommentsPreview {}
    }
    Component {
        id: slotComponent
        TitleInlineCommentsSlot {}
    }

    Binding {
        target: comments.content
        property: "commentCount"
        value: comments.commentCount
        when: comments.content !== null
    }
    Binding {
        target: comments.content
        property: "accentColor"
        value: comments.accentColor
        when: comments.content !== null
    }
    Binding {
        target: comments.content
        property: "hostFlickable"
        value: comments.hostFlickable
        when: comments.content !== null && comments.hasSheet
    }
    Binding {
        target: comments.content
        property: "focusRequest"
        value: comments.focusRequest
        when: comments.content !== null && comments.hasSheet
    }
    Binding {
        target: comments.content
        property: "postId"
        value: comments.postId
        when: comments.content !== null && comments.hasSheet
    }
    Binding {
        target: comments.content
        property: "sheetSource"
        value: comments.sheetSource
        when: comments.content !== null && comments.hasSheet
    }
}
