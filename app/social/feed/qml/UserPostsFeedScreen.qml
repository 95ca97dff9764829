pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Core.Posts
import Quorvinel.Shell.AuthGate
import Quorvinel.Social.Feed

// The users' feed: the friends' news, own or another user's posts, one
// hashtag's posts or the site-wide feed. A page with its own bar, or the
// body alone inside a host (then with a floating to-top button).
Item {
    id: screen
    objectName: "userPostsFeedScreen"
    property real authorUserId: 0
    property string title
    property string hashtag
    property bool siteFeed: false
    property bool embedded: false
    property bool showSiteHeader: false
    property UserFeedControls controls: null
    property string searchQuery
    // A list of UserPost, shown before the first page arrives.
    property var initialPosts
    // Set by the page frame it is shown in: closes that page.
    property var onClose: null
    readonly property UserPostsFeedScreenState feedState: screenState
    readonly property ListView list: postList
    // Inside the home screen the phone's floating navigation bar lies over
    // the feed's bottom: the list's end and the to-top button stay above it.
    readonly property real floatingBarSpace: screen.embedded ? screen.FormFactor.navBarContentPadding : 0

    UserPostsFeedScreenState {
        id: screenState
        view: screen
        authorUserId: screen.authorUserId
        title: screen.title
        hashtag: screen.hashtag
        siteFeed: screen.siteFeed
        searchQuery: screen.searchQuery
        controls: screen.controls
        initialPosts: screen.initialPosts
        onJumpToTopRequested: postList.positionViewAtBeginning()
    }

    Rectangle {
        anchors.fill: parent
        visible: !screen.embedded
        color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground
    }

    // The page's own bar.
    Rectangle {
        id: appBar
        objectName: "userPostsFeedAppBar"
        visible: !screen.embedded
        width: parent.width
        height: screen.embedded ? 0 : 56
        color: AppColors.surface
        Row {
            anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
            spacing: 4
            ToolButton {
                objectName: "userPostsFeedBack"
                visible: screen.StackView.view !== null || screen.onClose !== null
                contentItem: AppIcon { name: "arrow_back"; size: 22; color: AppColors.surfaceForeground }
                onClicked: {
                    const close = screen.onClose;
                    if (close)
                        close();
                    else if (screen.StackView.view)
                        screen.StackView.view.pop();
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: screenState.shownTitle
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.pixelSize: 20
                font.bold: true
                elide: Text.ElideRight
                width: Math.min(implicitWidth, appBar.width - 200)
            }
        }
        Row {
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            FeedFilterMenu { feedState: screenState }
            ToolButton {
                objectName: "userPostsFeedNewPost"
                visible: screenState.canPost
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Новый пост")
                contentItem: AppIcon { name: "add"; size: 22; color: AppColors.surfaceForeground }
                onClicked: screenState.createPost()
            }
        }
    }

    // The site-wide feed's header, pinned above everything below it.
    Rectangle {
        id: siteHeader
        objectName: "userPostsFeedSiteHeader"
        readonly property bool shown: screen.siteFeed && screen.showSiteHeader
        visible: siteHeader.shown
        anchors { top: appBar.bottom; left: parent.left; right: parent.right; margins: siteHeader.shown ? 12 : 0 }
        height: siteHeader.shown ? 72 : 0
        radius: 18
        color: AppColors.card
        border.color: AppColors.outlineVariant
        AppIcon {
            id: headerIcon
            anchors { left: parent.left; leftMargin: 14; verticalCenter: parent.verticalCenter }
            name: "dynamic_feed"
            size: 26
            color: AppColors.primaryText
        }
        Column {
            anchors { left: headerIcon.right; leftMargin: 12; right: headerActions.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
            spacing: 2
            Text {
                width: parent.width
                text: qsTr("Лента пользователей")
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.pixelSize: 16
                font.bold: true
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                objectName: "userPostsFeedSiteSubtitle"
                width: parent.width
                text: screenState.siteHeaderSubtitle
                textFormat: Text.PlainText
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 13
                elide: Text.ElideRight
            }
        }
        Row {
            id: headerActions
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            FeedFilterMenu { feedState: screenState }
            ToolButton {
                visible: screenState.canPost
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Новый пост")
                contentItem: AppIcon { name: "add"; size: 22; color: AppColors.primaryText }
                background: Rectangle { radius: 18; color: Qt.alpha(AppColors.primary, 0.14) }
                onClicked: screenState.createPost()
            }
        }
    }

    Item {
        id: body
        anchors { top: siteHeader.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }

        AuthGatePanel {
            objectName: "userPostsFeedAuthGate"
            anchors.fill: parent
            visible: screenState.bodyState === "auth"
            kind: "feed"
            signedInAction: function() { screenState.signedInFromGate(); }
        }

        BusyIndicator {
            objectName: "userPostsFeedLoading"
            anchors.centerIn: parent
            visible: screenState.bodyState === "loading"
            running: visible
        }

        LoadErrorPanel {
            objectName: "userPostsFeedError"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 520)
            visible: screenState.bodyState === "error"
            title: screen.siteFeed ? qsTr("Не удалось загрузить общую ленту") : qsTr("Не удалось загрузить ленту друзей")
            details: screenState.error
            retryEnabled: true
            onRetried: screenState.refresh()
        }

        Flickable {
            id: emptyState
            objectName: "userPostsFeedEmpty"
            anchors.fill: parent
            visible: screenState.bodyState === "empty"
            contentHeight: emptyColumn.height + 160
            onDragEnded: if (emptyState.contentY < -80) screenState.refresh()
            Column {
                id: emptyColumn
                y: 120
                width: parent.width
                spacing: 14
                AppIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "dynamic_feed"
                    size: 56
                    color: AppColors.surfaceForegroundVariant
                }
                Text {
                    objectName: "userPostsFeedEmptyText"
                    width: Math.min(parent.width - 48, 460)
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: screenState.emptyText
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForeground
                    font.pixelSize: 15
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                }
                Button {
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: screenState.canPost
                    text: qsTr("Новый пост")
                    icon.name: "add"
                    highlighted: true
                    onClicked: screenState.createPost()
                }
            }
        }

        ListView {
            id: postList
            objectName: "userPostsFeedList"
            anchors.fill: parent
            visible: screenState.bodyState === "list"
            clip: true
            spacing: 12
            topMargin: 12
            bottomMargin: 12 + postListEnd.height + screen.floatingBarSpace
            model: screenState.cards
            boundsBehavior: Flickable.DragOverBounds
            delegate: UserPostCard {
                required property var card
                x: 12
                width: postList.width - 24
                post: card
                feedState: screenState
            }
            ItemViewEnd {
                id: postListEnd
                view: postList
                height: screenState.loadingMore ? 56 : (screenState.hasMore ? 64 : 20)
                BusyIndicator {
                    anchors.centerIn: parent
                    visible: screenState.loadingMore
                    running: visible
                }
                Button {
                    objectName: "userPostsFeedLoadMore"
                    anchors.centerIn: parent
                    visible: !screenState.loadingMore && screenState.hasMore
                    text: qsTr("Загрузить ещё")
                    onClicked: screenState.loadMore()
                }
            }
            onContentYChanged: screenState.scrolled(postList.contentY - postList.originY + postList.topMargin,
                                              postList.contentHeight + postList.topMargin + postList.bottomMargin - postList.height)
            // Pulling the top down past 80 reloads from the start.
            onDragEnded: if (postList.contentY - postList.originY + postList.topMargin < -80) screenState.refresh()
            ScrollBar.vertical: AppScrollBar {}

            NumberAnimation {
                id: toTopAnimation
                target: postList
                property: "contentY"
                duration: 420
                easing.type: Easing.Bezier
                easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0]
            }
        }

        RoundButton {
            objectName: "userPostsFeedToTop"
            anchors { right: parent.right; bottom: parent.bottom; margins: 16; bottomMargin: 16 + screen.floatingBarSpace }
            visible: screen.embedded && screenState.showToTop
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Наверх")
            contentItem: AppIcon { name: "arrow_upward"; size: 20; color: AppColors.primaryForeground }
            background: Rectangle { radius: width / 2; color: AppColors.primary }
            onClicked: {
                toTopAnimation.from = postList.contentY;
                toTopAnimation.to = postList.originY - postList.topMargin;
                toTopAnimation.restart();
            }
        }
    }
}
