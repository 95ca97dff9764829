pragma ComponentBehavior: Bound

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
    property color accentColor: "#4A90FF"
    property url sheetSource
    property int postId: 0
    property Flickable hostFlickable: null
    readonly property bool hasSheet: String(comments.sheetSource) !== ""

    placeholderHeight: 140
    revealMargin: 320
    builder: comments.hasSheet ? sheetComponent : previewComponent

    Component {
        id: previewComponent
        TitleInlineCommentsPreview {
            commentCount: comments.commentCount
            accentColor: comments.accentColor
        }
    }
    Component {
        id: sheetComponent
        Loader {
            id: slot
            objectName: "anime-details-inline-comments-sheet"
            width: comments.width
            height: slot.item ? (slot.item as Item).implicitHeight : 0
            Component.onCompleted: slot.setSource(comments.sheetSource, {
                "postId": comments.postId,
                "initialCommentCount": comments.commentCount,
                "hostFlickable": comments.hostFlickable
            })
            Binding {
                target: slot.item
                property: "postId"
                value: comments.postId
                when: slot.item !== null
            }
            Binding {
                target: slot.item
                property: "width"
                value: slot.width
                when: slot.item !== null
            }
        }
    }
}
