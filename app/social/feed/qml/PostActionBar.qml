import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Social.Feed

// Like, dislike, comments, views and visibility: in one row, or in two
// with a line between them when the chips do not fit (the card's layout
// says which).
Item {
    id: bar
    property var post: ({})
    property bool stacked: false
    property UserPostsFeedScreenState feedState: null
    readonly property string postKey: String(bar.post.id)
    objectName: (bar.stacked ? "friend-feed-action-bar-stacked-" : "friend-feed-action-bar-wide-") + bar.postKey
    implicitHeight: bar.stacked ? 85 : 39

    component LikeChip: PostActionChip {
        required property string kind
        readonly property real count: kind === "like" ? bar.post.likes : bar.post.dislikes
        objectName: "friend-feed-" + kind + "-" + bar.postKey
        icon: kind === "like" ? "thumb_up" : "thumb_down"
        text: count >= 1 ? String(count) : ""
        highlighted: bar.post.myReaction === kind
        busy: bar.post.reacting === true
        onTapped: if (bar.feedState) bar.feedState.react(bar.post.id, kind)
    }
    component CommentsChip: PostActionChip {
        objectName: "friend-feed-comments-" + bar.postKey
        icon: "mode_comment"
        text: bar.post.comments
        onTapped: if (bar.feedState) bar.feedState.openPost(bar.post.id, true)
    }
    component ViewsChip: PostActionChip {
        icon: "visibility"
        text: bar.post.views
        tooltip: bar.post.viewsTooltip
        tappable: false
    }
    component VisibilityChip: PostActionChip {
        icon: bar.post.visibilityIcon
        text: bar.post.visibilityLabel
        tooltip: bar.post.visibilityLabel
        tappable: false
    }

    // One row.
    Row {
        visible: !bar.stacked
        anchors.verticalCenter: parent.verticalCenter
        width: bar.width
        spacing: 8
        LikeChip { kind: "like" }
        LikeChip { kind: "dislike" }
        CommentsChip {}
    }
    Row {
        visible: !bar.stacked
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        spacing: 8
        ViewsChip { objectName: "friend-feed-views-wide-" + bar.postKey }
        VisibilityChip { objectName: "friend-feed-visibility-wide-" + bar.postKey }
    }

    // Two rows.
    Item {
        objectName: "friend-feed-action-primary-" + bar.postKey
        visible: bar.stacked
        width: bar.width
        height: 36
        Row {
            spacing: 8
            LikeChip { kind: "like" }
            LikeChip { kind: "dislike" }
        }
        CommentsChip { anchors.right: parent.right }
    }
    Rectangle {
        objectName: "friend-feed-action-divider-" + bar.postKey
        visible: bar.stacked
        y: 42
        width: bar.width
        height: 1
        color: AppColors.outlineVariant
    }
    Item {
        objectName: "friend-feed-action-metadata-" + bar.postKey
        visible: bar.stacked
        y: 49
        width: bar.width
        height: 36
        ViewsChip { objectName: "friend-feed-views-" + bar.postKey }
        VisibilityChip { objectName: "friend-feed-visibility-" + bar.postKey; anchors.right: parent.right }
    }
}
