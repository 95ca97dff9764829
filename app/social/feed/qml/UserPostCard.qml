pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Core.Bbcode
import Quorvinel.Core.Posts
import Quorvinel.Social.Feed

// One post in the feed: author, badge and date, title with its kind badge,
// text with tappable links, the quiz or poll summary, pictures, hashtags and
// the action bar. Wide cards put the pictures on the left; the layout comes
// from the feed state, which measures the texts.
Rectangle {
    id: card
    property var post: ({})
    property UserPostsFeedScreenState feedState: null
    readonly property string postKey: String(card.post.id)
    readonly property var layout: card.feedState
        ? card.feedState.cardLayout(card.post.id, card.width, card.Window.width, card.Window.height)
        : ({})
    readonly property bool wide: card.layout.wide === true
    readonly property bool hasImages: card.post.images !== undefined && card.post.images.length > 0
    readonly property color groupColor: card.post.groupColor ? card.post.groupColor : AppColors.primary
    objectName: "friend-feed-card-" + card.postKey

    implicitHeight: (card.wide ? wideRow.height : narrow.height) + 32
    radius: 22
    color: AppColors.card
    border.color: AppColors.outlineVariant

    // A tap anywhere else opens the post.
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: if (card.feedState) card.feedState.openPost(card.post.id, false)
    }

    component Header: Row {
        id: header
        spacing: 10
        UserAvatarView {
            id: avatar
            name: card.post.authorName
            photoUrl: card.post.avatarUrl
            decorationAvatarPath: card.post.avatarDecorPath
            framePath: card.post.framePath
            radius: 22
            fallbackColor: Qt.alpha(card.groupColor, 0.14)
            letterColor: card.groupColor
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: if (card.feedState) card.feedState.openAuthor(card.post.id)
            }
        }
        // The name column, name and the badge-and-date line alike, opens
        // the author.
        Item {
            objectName: "friend-feed-author-" + card.postKey
            anchors.verticalCenter: parent.verticalCenter
            width: header.width - avatar.width - header.spacing
            height: nameLines.height
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: if (card.feedState) card.feedState.openAuthor(card.post.id)
            }
            Column {
                id: nameLines
                width: parent.width
                spacing: 4
                Text {
                    width: parent.width
                    text: card.post.authorName
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForeground
                    font.pixelSize: 15
                    font.bold: true
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Flow {
                    width: parent.width
                    spacing: 8
                    UserGroupBadge {
                        objectName: "friend-feed-group-" + card.postKey
                        groupTitle: card.post.groupLabel
                        badgeColor: card.groupColor
                    }
                    Text {
                        objectName: "friend-feed-date-" + card.postKey
                        text: card.post.dateLabel
                        textFormat: Text.PlainText
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 12
                        maximumLineCount: 1
                    }
                }
            }
        }
    }

    // Sizes follow the post, not visibility: hidden with its tab, a card
    // sized from `visible` would lay out again, images and all, when shown.
    component TitleRow: Item {
        id: titleRow
        readonly property bool hasBadge: card.post.kindBadge.length > 0
        readonly property bool hasTitle: card.post.title.length > 0
        visible: titleRow.hasBadge || titleRow.hasTitle
        height: titleRow.hasBadge || titleRow.hasTitle ? Math.max(titleText.height, kind.height) : 0
        Text {
            id: titleText
            width: titleRow.width - (titleRow.hasBadge ? kind.width + 8 : 0)
            visible: titleRow.hasTitle
            text: card.post.title
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 17
            font.bold: true
            wrapMode: Text.Wrap
            maximumLineCount: titleRow.hasBadge ? 2 : 3
            elide: Text.ElideRight
        }
        Rectangle {
            id: kind
            objectName: "friend-feed-kind-" + card.postKey
            visible: titleRow.hasBadge
            anchors.right: titleRow.hasTitle ? parent.right : undefined
            readonly property color tone: card.post.kindIsQuiz ? "#53B8FF" : AppColors.primary
            width: kindRow.implicitWidth + 16
            height: 26
            radius: 13
            color: Qt.alpha(kind.tone, 0.14)
            Row {
                id: kindRow
                anchors.centerIn: parent
                spacing: 4
                AppIcon { name: card.post.kindIsQuiz ? "quiz" : "poll"; size: 16; color: kind.tone }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.post.kindBadge
                    textFormat: Text.PlainText
                    color: kind.tone
                    font.pixelSize: 12
                    font.bold: true
                }
            }
        }
    }

    component Summary: Rectangle {
        id: summary
        readonly property bool quiz: card.post.quizShown === true
        readonly property bool shown: summary.quiz || card.post.pollShown === true
        visible: summary.shown
        height: summary.shown ? summaryRow.implicitHeight + 20 : 0
        radius: 16
        color: Qt.alpha(summary.quiz ? "#53B8FF" : AppColors.primary, 0.08)
        Row {
            id: summaryRow
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 10 }
            spacing: 10
            Rectangle {
                width: 34
                height: 34
                radius: 17
                color: Qt.alpha(summary.quiz ? "#53B8FF" : AppColors.primary, 0.18)
                AppIcon { anchors.centerIn: parent; name: summary.quiz ? "quiz" : "poll"; size: 18; color: summary.quiz ? "#53B8FF" : AppColors.primary }
            }
            Column {
                width: summaryRow.width - 34 - sideLabel.width - 20
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    width: parent.width
                    text: summary.quiz ? qsTr("Викторина") : card.post.pollQuestion
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForeground
                    font.pixelSize: 14
                    font.bold: true
                    wrapMode: Text.Wrap
                    maximumLineCount: summary.quiz ? 1 : 2
                    elide: Text.ElideRight
                }
                Text {
                    width: parent.width
                    visible: summary.quiz
                    text: card.post.quizLine
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
            Text {
                id: sideLabel
                anchors.verticalCenter: parent.verticalCenter
                text: summary.quiz ? qsTr("Открыть") : card.post.pollLabel
                textFormat: Text.PlainText
                color: summary.quiz ? "#53B8FF" : AppColors.primaryText
                font.pixelSize: 13
                font.bold: true
            }
        }
    }

    component Hashtags: Flow {
        id: tags
        visible: card.post.hashtagLabels !== undefined && card.post.hashtagLabels.length > 0
        spacing: 8
        Repeater {
            model: card.post.hashtagLabels
            delegate: Rectangle {
                id: chip
                required property string modelData
                required property int index
                objectName: "friend-feed-hashtag-" + card.postKey + "-" + chip.index
                width: chipText.implicitWidth + 20
                height: 24.4
                radius: 12.2
                color: Qt.alpha(AppColors.primary, 0.12)
                Text {
                    id: chipText
                    anchors.centerIn: parent
                    text: chip.modelData
                    textFormat: Text.PlainText
                    color: AppColors.primaryText
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: if (card.feedState) card.feedState.openHashtag(card.post.hashtags[chip.index])
                }
            }
        }
    }

    component PostText: BbcodeText {
        visible: card.post.text.length > 0
        text: card.post.text
        color: AppColors.surfaceForeground
        font.pixelSize: 14
        elide: Text.ElideRight
        linkTapAction: function(link) { ExternalLinks.open(card, link); }
    }

    // Narrow: one column.
    Column {
        id: narrow
        visible: !card.wide
        x: 16
        y: 16
        width: card.width - 32
        spacing: 12
        Header { width: narrow.width }
        TitleRow { width: narrow.width }
        PostText { width: narrow.width; maxLines: card.hasImages ? 5 : 7 }
        Summary { width: narrow.width }
        PostImageBlock {
            visible: card.hasImages
            width: narrow.width
            height: card.hasImages ? card.layout.imageHeight || 255 : 0
            tiles: card.hasImages ? card.layout.tiles || [] : []
            images: card.post.images
        }
        Hashtags { width: narrow.width }
        PostActionBar {
            width: narrow.width
            height: implicitHeight
            post: card.post
            stacked: card.layout.stacked === true
            feedState: card.feedState
        }
    }

    // Wide: pictures left, content right.
    Row {
        id: wideRow
        visible: card.wide
        x: 16
        y: 16
        spacing: 16
        PostImageBlock {
            objectName: "friend-feed-wide-media-" + card.postKey
            width: card.layout.imageWidth || 0
            height: 335
            tiles: card.wide ? card.layout.tiles || [] : []
            images: card.post.images
        }
        Item {
            id: wideColumn
            readonly property bool fits: card.layout.contentFits === true
            objectName: (wideColumn.fits ? "friend-feed-wide-content-bottom-" : "friend-feed-wide-content-natural-") + card.postKey
            width: card.layout.columnWidth || 0
            height: wideColumn.fits ? 335 : Math.max(335, wideContent.height + wideBar.height + 12)
            Column {
                id: wideContent
                width: wideColumn.width
                spacing: 12
                Header { width: wideContent.width }
                TitleRow { width: wideContent.width }
                PostText { width: wideContent.width; maxLines: wideColumn.fits ? 5 : 8 }
                Summary { width: wideContent.width }
                Hashtags { width: wideContent.width }
            }
            PostActionBar {
                id: wideBar
                width: wideColumn.width
                height: implicitHeight
                y: wideColumn.fits ? wideColumn.height - height : wideContent.height + 12
                post: card.post
                stacked: card.layout.stacked === true
                feedState: card.feedState
            }
        }
    }
}
