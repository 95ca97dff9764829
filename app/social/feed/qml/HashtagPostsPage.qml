import QtQuick
import Quorvinel.Social.Feed

// The posts of one hashtag as a page of its own.
UserPostsFeedScreen {
    id: page
    objectName: "hashtagPostsPage"
    // The tag as written, with or without its leading "#".
    property string tag
    readonly property string cleanTag: FeedRules.hashtagTag(page.tag)
    hashtag: page.cleanTag
    title: "#" + page.cleanTag
}
