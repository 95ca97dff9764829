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
        property var chipPost: ({})
        property UserPostsFeedScreenState chipState: null
        required property string kind
        readonly property real count: kind === "like" ? chipPost.likes : chipPost.dislikes
        objectName: "friend-feed-" + kind + "-" + String(chipPost.id)
        readonly property bool mine: chipPost.myReaction === kind
        // Filled for the user's own reaction, outlined otherwise.
        icon: kind === "like" ? (mine ? "thumb_up" : "thumb_up_off_alt") : (mine ? "thumb_down" : "thumb_down_off_alt")
        text: count >= 1 ? String(count) : ""
        highlighted: mine
        busy: chipPost.reacting === true
        onTapped: if (chipState) chipState.react(chipPost.id, kind)
    }
    component CommentsChip: PostActionChip {
        property var chipPost: ({})
        property UserPostsFeedScreenState chipState: null
        objectName: "friend-feed-comments-" + String(chipPost.id)
        icon: "mode_comment"
        text: chipPost.comments
        onTapped: if (chipState) chipState.openPost(chipPost.id, true)
    }
    component ViewsChip: PostActionChip {
        property var chipPost: ({})
        property UserPostsFeedScreenState chipState: null
        icon: "visibility"
        text: chipPost.views
        tooltip: chipPost.viewsTooltip
        tappable: false
    }
    component VisibilityChip: PostActionChip {
        property var chipPost: ({})
        property UserPostsFeedScreenState chipState: null
        icon: chipPost.visibilityIcon
        text: chipPost.visibilityLabel
        tooltip: chipPost.visibilityLabel
        tappable: false
    }

    // One row.
    Row {
        visible: !bar.stacked
        anchors.verticalCenter: parent.verticalCenter
        width: bar.width
        spacing: 8
        LikeChip { kind: "like"; chipPost: bar.post; chipState: bar.feedState }
        LikeChip { kind: "dislike"; chipPost: bar.post; chipState: bar.feedState }
        CommentsChip { chipPost: bar.post; chipState: bar.feedState }
    }
    Row {
        visible: !bar.stacked
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        spacing: 8
        ViewsChip { chipPost: bar.post; objectName: "friend-feed-views-wide-" + bar.postKey }
        VisibilityChip { chipPost: bar.post; objectName: "friend-feed-visibility-wide-" + bar.postKey }
    }

    // Two rows.
    Item {
        objectName: "friend-feed-action-primary-" + bar.postKey
        visible: bar.stacked
        width: bar.width
        height: 36
        Row {
            spacing: 8
            LikeChip { kind: "like"; chipPost: bar.post; chipState: bar.feedState }
            LikeChip { kind: "dislike"; chipPost: bar.post; chipState: bar.feedState }
        }
        CommentsChip { anchors.right: parent.right; chipPost: bar.post; chipState: bar.feedState }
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
        ViewsChip { chipPost: bar.post; objectName: "friend-feed-views-" + bar.postKey }
        VisibilityChip { chipPost: bar.post; objectName: "friend-feed-visibility-" + bar.postKey; anchors.right: parent.right }
    }
}
