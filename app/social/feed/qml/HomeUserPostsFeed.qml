import QtQuick
import Quorvinel.Social.Feed

// The site-wide feed as the home screen's "Лента" section embeds it; the
// home screen hands over its shared controls, its search text and whether
// the feed shows its own header (all but the desktop form).
UserPostsFeedScreen {
    objectName: "homeUserPostsFeed"
    title: qsTr("Лента")
    siteFeed: true
    embedded: true
    showSiteHeader: true
}
