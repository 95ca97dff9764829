pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// One top-level comment with its replies: the row, the toggle, and while
// expanded the indented replies with their spinner and "Ещё ответы".
Column {
    id: thread
    required property TournamentsScreenState state
    // A thread map of the panel (see tournament_comment_views.h).
    property var model: ({})
    property bool showRound: false
    property bool threadsSupported: false
    property var palette: TournamentViews.palette(AppColors.dark)
    readonly property string threadId: thread.model.threadId !== undefined ? String(thread.model.threadId) : ""
    readonly property var replies: thread.model.replies !== undefined ? thread.model.replies : []
    readonly property var replyById: {
        const byId = {};
        for (const r of thread.replies)
            byId[String(r.id)] = r;
        return byId;
    }
    onRepliesChanged: replyKeys.sync(thread.replies.map(r => r.id))
    TournamentKeyedModel {
        id: replyKeys
        Component.onCompleted: replyKeys.sync(thread.replies.map(r => r.id))
    }

    objectName: "tournament-comment-thread-" + thread.threadId
    spacing: 0

    TournamentCommentRow {
        width: thread.width
        comment: thread.model.row !== undefined ? thread.model.row : ({})
        showRound: thread.showRound
        canReply: thread.threadsSupported
        palette: thread.palette
        onReplied: thread.state.startReply(thread.model.row.id)
    }
    Item {
        width: 1
        height: 4
        visible: toggle.visible
    }
    Button {
        id: toggle
        objectName: "tournament-comment-toggle-replies-" + thread.threadId
        visible: thread.threadsSupported && thread.model.toggleShown === true
        readonly property bool busy: thread.model.toggleBusy === true
        enabled: !toggle.busy
        flat: true
        leftPadding: 6
        rightPadding: 10
        text: thread.model.toggleText !== undefined ? thread.model.toggleText : ""
        contentItem: RowLayout {
            spacing: 6
            Item {
                Layout.preferredWidth: 18
                Layout.preferredHeight: 18
                AppIcon {
                    anchors.centerIn: parent
                    visible: !toggle.busy
                    name: thread.model.expanded === true ? "expand_less" : "subdirectory_arrow_right"
                    size: 18
                    color: AppColors.primaryText
                }
                BusyIndicator {
                    objectName: "tournament-comment-toggle-busy-" + thread.threadId
                    anchors.centerIn: parent
                    visible: toggle.busy
                    running: visible
                    width: 15
                    height: 15
                    // The ring fills the size: the control's padding took 12 of it.
                    padding: 0
                }
            }
            Text {
                text: toggle.text
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: toggle.enabled ? AppColors.primaryText : AppColors.surfaceForegroundVariant
            }
        }
        Keys.onReturnPressed: toggle.clicked()
        Keys.onEnterPressed: toggle.clicked()
        onClicked: thread.state.toggleReplies(thread.model.threadId)
    }
    Item {
        objectName: "tournament-comment-replies-" + thread.threadId
        visible: thread.threadsSupported && thread.model.repliesShown === true
        width: thread.width
        height: visible ? replyColumn.implicitHeight + 8 : 0

        Rectangle {
            x: 14
            y: 6
            width: 2
            height: parent.height - 6
            radius: 1
            color: AppColors.primary
            opacity: 0.6
        }
        Column {
            id: replyColumn
            x: 26
            y: 8
            width: parent.width - 26
            spacing: 8
            Repeater {
                model: replyKeys
                delegate: TournamentCommentRow {
                    required property string itemKey
                    width: replyColumn.width
                    comment: thread.replyById[itemKey] !== undefined ? thread.replyById[itemKey] : ({})
                    showRound: false
                    canReply: true
                    palette: thread.palette
                    onReplied: thread.state.startReply(Number(itemKey))
                }
            }
            BusyIndicator {
                objectName: "tournament-comment-replies-loading-" + thread.threadId
                visible: thread.model.repliesLoading === true
                running: visible
                width: 20
                height: 20
                padding: 0
                Accessible.name: qsTr("Загружаются ответы")
            }
            Button {
                id: moreReplies
                objectName: "tournament-comment-replies-load-more-" + thread.threadId
                visible: thread.model.moreReplies === true
                flat: true
                text: qsTr("Ещё ответы")
                contentItem: RowLayout {
                    spacing: 6
                    AppIcon {
                        name: "expand_more"
                        size: 18
                        color: AppColors.primaryText
                    }
                    Text {
                        text: moreReplies.text
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        color: AppColors.primaryText
                    }
                }
                Keys.onReturnPressed: moreReplies.clicked()
                Keys.onEnterPressed: moreReplies.clicked()
                onClicked: thread.state.loadMoreReplies(thread.model.threadId)
            }
        }
    }
}
