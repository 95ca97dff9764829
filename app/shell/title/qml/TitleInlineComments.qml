import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// The comments under the description, built only once they come near the
// visible area, so opening a title loads none of them.
LazyRevealBuilder {
    id: comments
    objectName: "anime-details-inline-comments"
    property real commentCount: 0
    property color accentColor: "#4A90FF"

    placeholderHeight: 140
    revealMargin: 320
    builder: Component {
        TitleInlineCommentsPreview {}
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
}
