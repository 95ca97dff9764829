pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Social.Comments

// The comment section of one post, laid out in full inside the host's
// scrolling area (it never scrolls by itself).
Column {
    id: sheet
    objectName: "anime-comments-sheet"
    property real postId: 0
    property var initialCommentCount: undefined
    property int composerFocusRequest: 0
    // The enclosing scrolling area, for "К началу комментариев".
    property Flickable hostFlickable: null
    readonly property alias sheetState: sheetState
    readonly property bool overBackdrop: sheet.AppScopes.hasAppBackdrop
    spacing: 12

    AnimeCommentsSheetState {
        id: sheetState
        context: sheet
        postId: sheet.postId
        initialCommentCount: sheet.initialCommentCount
        composerFocusRequest: sheet.composerFocusRequest
    }

    function scrollToHeader() {
        if (!sheet.hostFlickable || !header.visible) return
        const top = header.mapToItem(sheet.hostFlickable.contentItem, 0, 0).y
        scrollAnimation.to = Math.max(0, Math.min(top, sheet.hostFlickable.contentHeight - sheet.hostFlickable.height))
        scrollAnimation.restart()
    }
    // The comment's tile or a composer, scrolled into the host's view: its top
    // at `alignment` of the way down the viewport.
    function scrollItemIntoView(item, alignment, duration) {
        if (!sheet.hostFlickable || !item) return
        const top = item.mapToItem(sheet.hostFlickable.contentItem, 0, 0).y
        const room = sheet.hostFlickable.height - item.height
        const target = top - alignment * Math.max(0, room)
        itemScroll.to = Math.max(0, Math.min(target, sheet.hostFlickable.contentHeight - sheet.hostFlickable.height))
        itemScroll.duration = duration
        itemScroll.restart()
    }
    // The first page's threads are made between frames, one at a time, and
    // shown together once all stand (the loading ring meanwhile); later
    // changes of the rows remake them at once, as the list stays shown.
    property bool firstRowsShown: false
    // Read without a notice, so a slot reads it once, when it is made.
    readonly property var firstRows: ({"shown": false})
    function firstRowsPending() {
        return !sheet.firstRows.shown
    }
    function noteThreadBuilt() {
        if (sheet.firstRowsShown || threads.count !== sheetState.rowCount) return
        for (let i = 0; i < threads.count; ++i) {
            const row = threads.itemAt(i)
            if (!row || !row.tileBuilt) return
        }
        sheet.firstRows.shown = true
        sheet.firstRowsShown = true
    }
    function findByName(root, name) {
        if (!root) return null
        if (root.objectName === name) return root
        for (let i = 0; i < root.children.length; ++i) {
            const found = sheet.findByName(root.children[i], name)
            if (found) return found
        }
        return null
    }
    Connections {
        target: sheetState
        function onScrollToCommentRequested(commentId) {
            sheet.scrollItemIntoView(sheet.findByName(list, "anime-comment-tile-" + commentId), 0.18, 320)
        }
        function onComposerScrollRequested(target) {
            const name = target < 0 ? "anime-comment-root-composer" : "anime-comment-reply-composer-" + target
            sheet.scrollItemIntoView(sheet.findByName(sheet, name), 0.94, 160)
        }
    }
    // A tap that no control takes closes the keyboard: a vote, an author or
    // the composer's "Спойлер" keep the field written in.
    BackgroundTapHandler {
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onBackgroundTapped: {
            sheetState.dismissKeyboard()
            TapOutsideUnfocusAction.unfocus()
        }
    }
    NumberAnimation {
        id: itemScroll
        target: sheet.hostFlickable
        property: "contentY"
        easing.type: Easing.Bezier
        easing.bezierCurve: [0.215, 0.61, 0.355, 1, 1, 1]
    }
    NumberAnimation {
        id: scrollAnimation
        target: sheet.hostFlickable
        property: "contentY"
        duration: 300
        easing.type: Easing.Bezier
        easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
    }

    Rectangle {
        id: headerPanel
        width: sheet.width
        height: header.height + (rootComposer.visible ? rootComposer.height + 12 : 0) + (sheet.overBackdrop ? 16 : 0)
        radius: 14
        color: sheet.overBackdrop ? AppColors.themedOverlay(AppColors.dark, 0.72, 0.8) : "transparent"

        Row {
            id: header
            objectName: "anime-comments-header"
            x: sheet.overBackdrop ? 12 : 0
            y: sheet.overBackdrop ? 8 : 0
            width: parent.width - 2 * x
            height: 36
            spacing: 10

            Rectangle {
                width: 4
                height: 20
                radius: 2
                color: AppColors.primary
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "anime-comments-title"
                width: header.width - 14 - rulesButton.width - (collapseButton.visible ? collapseButton.width + 10 : 0) - 10
                anchors.verticalCenter: parent.verticalCenter
                text: sheetState.headerTitle
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.pixelSize: 20
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            ToolButton {
                id: rulesButton
                objectName: "anime-comments-rules"
                width: 32
                height: 32
                anchors.verticalCenter: parent.verticalCenter
                ToolTip.text: qsTr("Правила комментариев")
                ToolTip.visible: hovered
                onClicked: sheetState.showCommentRules()
                contentItem: AppIcon {
                    name: "info_outline"
                    size: 20
                    color: AppColors.surfaceForegroundVariant
                }
            }
            Button {
                id: collapseButton
                objectName: "anime-comments-collapse-all"
                visible: sheetState.anyThreadExpanded
                flat: true
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Свернуть всё")
                onClicked: sheetState.collapseAllThreads()
            }
        }
        AnimeCommentComposer {
            id: rootComposer
            visible: !sheetState.replyTargetSet
            x: header.x
            y: header.y + header.height + 12
            width: header.width
            sheetState: sheet.sheetState
        }
    }

    // The list: a progress circle, the empty text, or the rows with paging.
    BusyIndicator {
        objectName: "anime-comments-loading"
        // Also while the first rows are being made.
        visible: sheetState.listState === "loading" || (sheetState.listState === "list" && !sheet.firstRowsShown)
        running: visible
        anchors.horizontalCenter: parent.horizontalCenter
    }
    Text {
        objectName: "anime-comments-empty"
        visible: sheetState.listState === "empty"
        width: sheet.width
        text: qsTr("Пока нет комментариев")
        textFormat: Text.PlainText
        color: AppColors.surfaceForegroundVariant
        font.pixelSize: 14
    }
    Column {
        id: list
        objectName: "anime-comments-list"
        visible: sheetState.listState === "list" && sheet.firstRowsShown
        width: sheet.width
        spacing: sheet.overBackdrop ? 10 : 0

        Repeater {
            id: threads
            model: sheetState.rows
            onItemAdded: sheet.noteThreadBuilt()
            delegate: Column {
                id: thread
                required property var modelData
                required property int index
                width: sheet.width
                spacing: 8

                Rectangle {
                    visible: !sheet.overBackdrop && thread.index > 0
                    width: thread.width
                    height: 1
                    color: AppColors.outlineVariant
                }
                readonly property bool tileBuilt: tileSlot.item !== null
                IncubatedSlot {
                    id: tileSlot
                    asynchronous: sheet.firstRowsPending()
                    width: thread.width
                    height: tileSlot.item ? tileSlot.item.height : 0
                    onBuilt: sheet.noteThreadBuilt()
                    delegate: AnimeCommentTile {
                        width: thread.width
                        comment: thread.modelData
                        sheetState: sheet.sheetState
                        threadRoot: true
                    }
                }
                // The branch's box stands from the moment it opens, while its
                // first replies are still on their way.
                Item {
                    objectName: "anime-comment-branch-" + thread.modelData.id
                    visible: thread.modelData.expanded
                             && (thread.modelData.replies.length > 0 || thread.modelData.loadingReplies)
                    width: thread.width
                    height: visible ? branch.height : 0

                    Rectangle {
                        width: 2
                        height: branch.height
                        x: 6
                        color: sheet.overBackdrop ? Qt.alpha(AppColors.surfaceForegroundVariant, 0.6)
                                                  : Qt.alpha(AppColors.surfaceForegroundVariant, 0.3)
                    }
                    Column {
                        id: branch
                        x: 18
                        width: parent.width - 18
                        spacing: 8
                        Repeater {
                            model: thread.modelData.replies
                            delegate: AnimeCommentTile {
                                required property var modelData
                                width: branch.width
                                comment: modelData
                                sheetState: sheet.sheetState
                                threadRoot: false
                                reply: true
                            }
                        }
                    }
                }
            }
        }

        Item {
            width: sheet.width
            height: 48
            Button {
                objectName: "anime-comments-load-more"
                visible: sheetState.hasMore
                anchors.centerIn: parent
                flat: true
                enabled: !sheetState.loadingMore
                text: sheetState.loadingMore ? "" : qsTr("Загрузить ещё комментарии")
                onClicked: sheetState.loadMore()
                BusyIndicator {
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    visible: sheetState.loadingMore
                    running: visible
                }
            }
            ToolButton {
                objectName: "anime-comments-to-top"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                ToolTip.text: qsTr("К началу комментариев")
                ToolTip.visible: hovered
                contentItem: AppIcon {
                    name: "arrow_upward"
                    size: 20
                    color: AppColors.surfaceForegroundVariant
                }
                onClicked: sheet.scrollToHeader()
            }
        }
        Item {
            width: 1
            height: 12
        }
    }
}
