pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Bbcode
import Quorvinel.Core.Posts

// One column of the post card: the pieces its layout names, each with the
// gap the layout gives above it, in the page's fixed order.
Column {
    id: column
    // { piece name: gap above it }
    property var pieces: ({})
    // The post text, or the part of it this column shows.
    property string text
    // The text flowing beside the pictures takes their style.
    property bool besideMedia: false
    property var card: ({})
    // The page's UserPostScreenState, for the poll and quiz actions.
    property var postState: null
    property var layout: ({})
    property bool actionBarStacked: false
    property color groupColor: AppColors.primary
    // With the pictures' height: the header on top, the bar at the bottom.
    property real minHeight: 0
    property bool pinFooter: false
    signal reactionTapped(string reaction)
    signal commentsTapped()
    signal hashtagTapped(int index)
    signal tileTapped(int index)

    function has(name) { return column.pieces[name] !== undefined; }
    function gap(name) { return column.has(name) ? column.pieces[name] : 0; }

    Item { width: 1; height: column.gap("header"); visible: column.has("header") && height > 0 }
    PostPageHeader {
        id: header
        visible: column.has("header")
        width: column.width
        card: column.card
        groupColor: column.groupColor
    }
    Item { width: 1; height: column.gap("title"); visible: column.has("title") }
    TextEdit {
        objectName: "userPostTitle"
        visible: column.has("title")
        width: column.width
        text: column.card.title || ""
        textFormat: TextEdit.PlainText
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.Wrap
        color: AppColors.surfaceForeground
        font.pixelSize: 19
        font.bold: true
    }
    Item { width: 1; height: column.gap("text"); visible: column.has("text") && column.text.length > 0 }
    BbcodeText {
        objectName: column.besideMedia ? "userPostTextBesideMedia" : "userPostText"
        visible: column.has("text") && column.text.length > 0
        width: column.width
        text: column.text
        color: column.besideMedia ? Qt.alpha(AppColors.surfaceForeground, 0.97) : AppColors.surfaceForeground
        // Beside the pictures: 14.2 px (whole pixels here) at a line height
        // of 1.28, as the lines there are counted.
        font.pixelSize: column.besideMedia ? 14 : 15
        font.weight: column.besideMedia ? Font.Medium : Font.Normal
        lineHeight: column.besideMedia ? 1.28 : 1
        linkTapAction: function(link) { ExternalLinks.open(column, link); }
    }
    Item { width: 1; height: column.gap("hashtags"); visible: column.has("hashtags") }
    Flow {
        width: column.width
        visible: column.has("hashtags")
        spacing: 8
        Repeater {
            model: column.has("hashtags") ? (column.card.hashtagLabels || []) : []
            // "#" and the tag, as on the feed's card.
            delegate: Rectangle {
                id: tagChip
                required property string modelData
                required property int index
                objectName: "user-post-detail-hashtag-" + tagChip.index
                readonly property string text: tagChip.modelData
                width: tagText.implicitWidth + 20
                height: 28
                radius: 14
                color: tagArea.containsMouse ? Qt.alpha(AppColors.primary, 0.2) : Qt.alpha(AppColors.primary, 0.12)
                Text {
                    id: tagText
                    anchors.centerIn: parent
                    text: tagChip.modelData
                    textFormat: Text.PlainText
                    color: AppColors.primaryText
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
                MouseArea {
                    id: tagArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: column.hashtagTapped(tagChip.index)
                }
            }
        }
    }
    Item { width: 1; height: column.gap("quiz"); visible: column.has("quiz") }
    PostInteractiveCard {
        visible: column.has("quiz")
        width: column.width
        kind: "quiz"
        postCard: column.card
        postState: column.postState
    }
    Item { width: 1; height: column.gap("poll"); visible: column.has("poll") }
    PostInteractiveCard {
        visible: column.has("poll")
        width: column.width
        kind: "poll"
        postCard: column.card
        postState: column.postState
    }
    Item { width: 1; height: column.gap("mediaAndPoll"); visible: column.has("mediaAndPoll") }
    // The single column's poll and pictures: side by side for one picture
    // and a plain poll on a roomy page, else the poll above the pictures.
    Item {
        id: mediaAndPoll
        objectName: "user-post-detail-media-and-poll"
        readonly property bool beside: column.layout.besidePoll === true
        readonly property bool withPoll: column.card.pollShown === true
        readonly property real gridHeight: column.layout.gridHeight || 0
        visible: column.has("mediaAndPoll")
        width: column.width
        height: !visible ? 0
              : mediaAndPoll.beside ? Math.max(mediaAndPoll.gridHeight, pollCard.implicitHeight)
              : (mediaAndPoll.withPoll ? pollCard.implicitHeight : 0)
                + (mediaAndPoll.withPoll && mediaAndPoll.gridHeight > 0 ? 14 : 0) + mediaAndPoll.gridHeight
        PostInteractiveCard {
            id: pollCard
            visible: mediaAndPoll.withPoll
            x: mediaAndPoll.beside ? grid.width + 14 : 0
            width: mediaAndPoll.beside ? Math.max(0, (mediaAndPoll.width - 14) / 2) : mediaAndPoll.width
            height: mediaAndPoll.beside ? Math.max(implicitHeight, mediaAndPoll.gridHeight) : implicitHeight
            kind: "poll"
            postCard: column.card
            postState: column.postState
        }
        PostPageMediaBox {
            id: grid
            objectName: "user-post-detail-media-grid"
            visible: mediaAndPoll.gridHeight > 0
            y: mediaAndPoll.beside || !mediaAndPoll.withPoll ? 0 : pollCard.implicitHeight + 14
            width: column.layout.gridWidth || 0
            height: mediaAndPoll.gridHeight
            tiles: column.layout.gridTiles || []
            images: column.card.images || []
            onTileTapped: index => column.tileTapped(index)
        }
    }
    Item {
        width: 1
        visible: column.has("actionBar")
        height: column.pinFooter ? Math.max(column.gap("actionBar"), column.minHeight - header.height - actionBar.height)
                                 : column.gap("actionBar")
    }
    PostPageActionBar {
        id: actionBar
        visible: column.has("actionBar")
        width: column.width
        height: implicitHeight
        card: column.card
        stacked: column.actionBarStacked
        onReactionTapped: reaction => column.reactionTapped(reaction)
        onCommentsTapped: column.commentsTapped()
    }
}
