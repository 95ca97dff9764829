import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Social.Feed

// The post's reactions, comments, views and visibility: one row, or two
// rows under a thin divider when they do not fit.
Item {
    id: actionBar
    property var card: ({})
    property bool stacked: false
    signal reactionTapped(string reaction)
    signal commentsTapped()
    objectName: actionBar.stacked ? "user-post-detail-action-bar-stacked" : "user-post-detail-action-bar-wide"
    implicitHeight: actionBar.stacked ? 85 : 39

    Item {
        objectName: "user-post-detail-action-primary"
        width: actionBar.stacked ? actionBar.width : primaryRow.implicitWidth
        height: 32
        Row {
            id: primaryRow
            spacing: 8
            PostActionChip {
                objectName: "user-post-detail-like"
                icon: actionBar.card.myReaction === "like" ? "thumb_up" : "thumb_up_off_alt"
                iconSize: 21
                iconSpacing: 7
                text: actionBar.card.likes >= 1 ? String(actionBar.card.likes) : ""
                highlighted: actionBar.card.myReaction === "like"
                onTapped: actionBar.reactionTapped("like")
            }
            PostActionChip {
                objectName: "user-post-detail-dislike"
                icon: actionBar.card.myReaction === "dislike" ? "thumb_down" : "thumb_down_off_alt"
                iconSize: 21
                iconSpacing: 7
                text: actionBar.card.dislikes >= 1 ? String(actionBar.card.dislikes) : ""
                highlighted: actionBar.card.myReaction === "dislike"
                onTapped: actionBar.reactionTapped("dislike")
            }
            PostActionChip {
                objectName: "user-post-detail-comments"
                visible: !actionBar.stacked
                icon: "mode_comment"
                iconSize: 21
                iconSpacing: 7
                text: actionBar.card.comments || ""
                onTapped: actionBar.commentsTapped()
            }
        }
        // Stacked, the comments pill sits at the row's far end.
        PostActionChip {
            objectName: "user-post-detail-comments-stacked"
            visible: actionBar.stacked
            anchors.right: parent.right
            icon: "mode_comment"
            iconSize: 21
            iconSpacing: 7
            text: actionBar.card.comments || ""
            onTapped: actionBar.commentsTapped()
        }
    }
    Rectangle {
        objectName: "user-post-detail-action-divider"
        visible: actionBar.stacked
        y: 42
        width: actionBar.width
        height: 1
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 0.5; color: AppColors.outlineVariant }
            GradientStop { position: 1; color: "transparent" }
        }
    }
    Item {
        objectName: "user-post-detail-action-metadata"
        x: actionBar.stacked ? 0 : actionBar.width - width
        y: actionBar.stacked ? 49 : 0
        width: actionBar.stacked ? actionBar.width : viewsChip.width + 8 + visibilityChip.width
        height: 32
        PostActionChip {
            id: viewsChip
            objectName: "user-post-detail-views"
            icon: "visibility"
            text: actionBar.card.views || ""
            tooltip: actionBar.card.viewsTooltip || ""
            tappable: false
        }
        PostActionChip {
            id: visibilityChip
            objectName: "user-post-detail-visibility"
            anchors.right: parent.right
            icon: actionBar.card.visibilityIcon || ""
            text: actionBar.card.visibilityLabel || ""
            tooltip: actionBar.card.visibilityLabel || ""
            tappable: false
        }
    }
}
