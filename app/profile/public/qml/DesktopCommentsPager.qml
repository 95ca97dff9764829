import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Profile.Public

// The desktop carousel of the user's recent comments: two cards a page,
// arrows and dots, "Загрузить ещё" in the header and on the last page's
// arrow. The screen owns the loading; the pager only its page and one
// pending request.
// Delegates reach the pager's and the overview's ids; they are made in this
// file's context.
// qmllint disable unqualified
Item {
    id: pager
    objectName: "public-profile-desktop-comments-carousel"
    required property PublicProfileState screenState
    property string title: qsTr("Последние комментарии")
    property string emptyText: qsTr("Комментариев пока нет")
    readonly property int cardCount: pager.screenState.commentsList.length
    readonly property bool loading: pager.screenState.commentsLoading
    readonly property bool hasMore: pager.screenState.commentsHasMore
    readonly property var inputs: [pager.cardCount, pager.loading, pager.hasMore]

    implicitHeight: 172
    height: 172

    DesktopCommentsPagerState {
        id: pagerState
        onLoadMore: pager.screenState.loadMoreComments()
        onAnimateTo: page => pageView.animateTo(page)
        onJumpTo: page => jumpLater.go(page)
    }
    // Each new list is a rebuild: the update step, then the top-up check.
    onInputsChanged: {
        pagerState.update(pager.cardCount, pager.loading, pager.hasMore, pageView.count > 0 ? pageView.shownPage() : -1);
        pager.screenState.commentsPagerBuilt();
    }
    Component.onCompleted: {
        pagerState.update(pager.cardCount, pager.loading, pager.hasMore, -1);
        pager.screenState.commentsPagerBuilt();
    }

    // After the current frame.
    Timer {
        id: jumpLater
        property int target: 0
        function go(page) {
            jumpLater.target = page;
            jumpLater.restart();
        }
        interval: 0
        onTriggered: pageView.jumpTo(jumpLater.target)
    }
    Row {
        id: header
        width: pager.width
        height: 28
        spacing: 6
        Text {
            width: header.width - (moreButton.visible ? moreButton.width + 6 : 0) - (spinner.visible ? spinner.width + 6 : 0)
                   - previousButton.width - nextButton.width - 12
            anchors.verticalCenter: parent.verticalCenter
            text: pager.title
            color: AppColors.surfaceForeground
            font.pixelSize: 15
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
        Button {
            id: moreButton
            objectName: "public-profile-desktop-comments-load-more"
            visible: !pager.loading && pager.hasMore
            height: 28
            flat: true
            font.pixelSize: 12
            text: qsTr("Загрузить ещё")
            enabled: pagerState.canLoadMore
            onClicked: pagerState.requestMore(false)
        }
        BusyIndicator {
            id: spinner
            visible: pager.loading
            running: visible
            width: 22
            height: 22
            anchors.verticalCenter: parent.verticalCenter
        }
        ToolButton {
            id: previousButton
            objectName: "public-profile-desktop-comments-previous"
            width: 28
            height: 28
            enabled: pagerState.previousEnabled
            contentItem: AppIcon { name: "chevron_left"; size: 20; color: AppColors.surfaceForeground; opacity: previousButton.enabled ? 1 : 0.35 }
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Предыдущие комментарии")
            onClicked: pagerState.previous()
        }
        ToolButton {
            id: nextButton
            objectName: "public-profile-desktop-comments-next"
            width: 28
            height: 28
            enabled: pagerState.nextEnabled
            contentItem: AppIcon { name: "chevron_right"; size: 20; color: AppColors.surfaceForeground; opacity: nextButton.enabled ? 1 : 0.35 }
            ToolTip.visible: hovered
            ToolTip.text: pagerState.nextLoadsMore ? qsTr("Загрузить ещё") : qsTr("Следующие комментарии")
            onClicked: pagerState.next()
        }
    }
    ListView {
        id: pageView
        objectName: "public-profile-desktop-comments-page-view"
        y: header.height + 8
        width: pager.width
        height: Math.max(0, pager.height - y - 8 - dots.height)
        visible: pager.cardCount > 0
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        boundsBehavior: Flickable.StopAtBounds
        interactive: pagerState.pageCount >= 2
        clip: true
        model: pagerState.pageCount
        function shownPage() { return Math.round(pageView.contentX / Math.max(1, pageView.width)); }
        function animateTo(page) {
            slide.to = page * pageView.width;
            slide.restart();
        }
        function jumpTo(page) {
            if (!pager.visible || page < 0 || page >= pageView.count) return;
            slide.stop();
            pageView.positionViewAtIndex(page, ListView.Beginning);
        }
        NumberAnimation {
            id: slide
            target: pageView
            property: "contentX"
            duration: 240
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
        }
        // A new list resets the view: it goes back to the pager's page.
        onCountChanged: jumpLater.go(pagerState.page)
        onMovementEnded: pagerState.pageReported(pageView.shownPage())
        delegate: Row {
            id: pageRow
            required property int index
            objectName: "public-profile-desktop-comments-page-" + pageRow.index
            width: pageView.width
            height: pageView.height
            spacing: 10
            Repeater {
                model: 2
                delegate: Item {
                    id: slot
                    required property int index
                    readonly property int cardIndex: pageRow.index * 2 + slot.index
                    objectName: "public-profile-desktop-comment-card-slot-" + slot.cardIndex
                    width: (pageRow.width - 10) / 2
                    height: pageRow.height
                    Loader {
                        anchors.fill: parent
                        active: slot.cardIndex < pager.cardCount
                        sourceComponent: CommentPreviewCard {
                            screenState: pager.screenState
                            index: slot.cardIndex
                        }
                    }
                }
            }
        }
    }
    Column {
        objectName: "publicProfileCommentsPagerError"
        readonly property bool shown: pager.screenState.commentsFailed && pager.cardCount === 0 && !pager.loading
        visible: shown
        y: header.height + 8 + Math.max(0, (pageView.height - implicitHeight) / 2)
        width: pager.width
        spacing: 4
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Не удалось загрузить комментарии")
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 13
        }
        Button {
            objectName: "publicProfileCommentsPagerRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            flat: true
            height: 28
            font.pixelSize: 12
            text: qsTr("Повторить")
            onClicked: pager.screenState.retryComments()
        }
    }
    Text {
        objectName: "publicProfileCommentsPagerEmpty"
        visible: pager.cardCount === 0 && !(pager.screenState.commentsFailed && !pager.loading)
        y: header.height + 8
        width: pager.width
        height: pageView.height
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: pager.emptyText
        color: AppColors.surfaceForegroundVariant
        font.pixelSize: 13
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    Item {
        id: dots
        objectName: "public-profile-desktop-comments-page-indicator"
        y: pager.height - 14
        width: pager.width
        height: 14
        Flickable {
            anchors.centerIn: parent
            visible: pagerState.pageCount > 1
            width: Math.min(parent.width, dotRow.implicitWidth)
            height: 14
            contentWidth: dotRow.implicitWidth
            clip: true
            Row {
                id: dotRow
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Repeater {
                    model: pagerState.pageCount > 1 ? pagerState.pageCount : 0
                    delegate: Rectangle {
                        id: dot
                        required property int index
                        readonly property bool current: dot.index === pagerState.page
                        objectName: "public-profile-desktop-comments-page-dot-" + dot.index
                        width: dot.current ? 18 : 6
                        height: 6
                        radius: 3
                        color: dot.current ? AppColors.primary
                                           : Qt.rgba(AppColors.outline.r, AppColors.outline.g, AppColors.outline.b, 0.45)
                        Behavior on width { NumberAnimation { duration: 180 } }
                        Accessible.role: Accessible.Button
                        Accessible.name: (dot.index + 1) + " / " + pagerState.pageCount
                        Accessible.selected: dot.current
                        TapHandler { onTapped: pagerState.goToPage(dot.index) }
                    }
                }
            }
        }
    }
}
