pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// The discussion of the open tournament: the scope selector, the composer
// (or why there is none), the threads newest first and older comments ten
// at a time. The composer is kept in view above an on-screen keyboard.
TournamentSectionCard {
    id: panel
    required property TournamentsScreenState state
    // The list that scrolls the panel.
    property Item flickable: null
    property var palette: TournamentViews.palette(AppColors.dark)
    readonly property var model: panel.state.commentsPanel
    readonly property var threads: panel.model.threads !== undefined ? panel.model.threads : []
    readonly property var threadById: {
        const byId = {};
        for (const t of panel.threads)
            byId[String(t.threadId)] = t;
        return byId;
    }
    // The screen rebuilds at every change of its state: the threads keep
    // their items unless their list changes.
    onThreadsChanged: threadKeys.sync(panel.threads.map(t => t.threadId))
    TournamentKeyedModel {
        id: threadKeys
        Component.onCompleted: threadKeys.sync(panel.threads.map(t => t.threadId))
    }

    objectName: "tournament-comments-panel"
    title: qsTr("Комментарии")
    subtitle: panel.model.subtitle !== undefined ? panel.model.subtitle : ""
    icon: "comment"
    trailingItem: TournamentCommentScopeSelector {
        options: panel.model.scope !== undefined ? panel.model.scope : ({})
        tournamentPalette: panel.palette
        onSelected: key => panel.state.changeCommentScope(key)
    }

    ComposerReveal {
        id: reveal
        field: composer
        bar: panel
        flickable: panel.flickable
    }
    function recordInset() {
        panel.state.recordKeyboardInset(TournamentViews.keyboardInset(panel));
    }
    Component.onCompleted: panel.recordInset()
    Connections {
        target: TournamentViews
        function onViewInsetsChanged() {
            panel.recordInset();
        }
    }
    Connections {
        target: panel.state
        function onComposerFocusRequested() {
            if (!composer.visible)
                return;
            composer.focusField();
            reveal.scheduleReveal();
        }
    }

    // The card spaces its content 8 apart; the threads stand 12 below.
    Column {
        width: parent.width
        bottomPadding: 4
        TournamentCommentComposer {
            id: composer
            width: parent.width
            visible: panel.model.composerOffered === true
            height: visible ? implicitHeight : 0
            state: panel.state
            model: panel.model.composer !== undefined ? panel.model.composer : ({})
        }
        Text {
            objectName: "tournament-comments-closed"
            width: parent.width
            visible: panel.model.composerOffered !== true
            text: panel.model.closedText !== undefined ? panel.model.closedText : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: AppColors.surfaceForegroundVariant
        }
    }
    Rectangle {
        objectName: "tournament-comments-empty"
        width: parent.width
        visible: panel.threads.length === 0
        height: visible ? emptyText.implicitHeight + 24 : 0
        radius: 14
        color: Qt.alpha(panel.palette.mutedText, 0.08)
        border.color: panel.palette.chipBorder
        Text {
            id: emptyText
            x: 12
            y: 12
            width: parent.width - 24
            text: panel.model.emptyText !== undefined ? panel.model.emptyText : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 14
            color: panel.palette.mutedText
        }
    }
    Column {
        objectName: "tournament-comment-threads"
        width: parent.width
        visible: panel.threads.length > 0
        spacing: 8
        Repeater {
            model: threadKeys
            delegate: TournamentCommentThread {
                required property string itemKey
                width: parent ? parent.width : 0
                state: panel.state
                model: panel.threadById[itemKey] !== undefined ? panel.threadById[itemKey] : ({})
                showRound: panel.model.allScope === true
                threadsSupported: panel.model.threadsSupported === true
                palette: panel.palette
            }
        }
    }
    Item {
        width: parent.width
        visible: panel.model.hasMore === true
        height: visible ? 4 + Math.max(more.implicitHeight, 22) : 0
        Button {
            id: more
            objectName: "tournament-comments-load-more"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 4
            visible: panel.model.loadingMore !== true
            enabled: panel.model.loadMoreEnabled === true
            flat: true
            text: qsTr("Показать ещё 10")
            contentItem: RowLayout {
                spacing: 6
                AppIcon {
                    name: "expand_more"
                    size: 20
                    color: more.enabled ? AppColors.primaryText : AppColors.surfaceForegroundVariant
                }
                Text {
                    text: more.text
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: more.enabled ? AppColors.primaryText : AppColors.surfaceForegroundVariant
                }
            }
            Keys.onReturnPressed: more.clicked()
            Keys.onEnterPressed: more.clicked()
            onClicked: panel.state.loadMoreComments()
        }
        BusyIndicator {
            objectName: "tournament-comments-loading-more"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 4
            visible: panel.model.loadingMore === true
            running: visible
            width: 22
            height: 22
            // The ring fills the size: the control's padding took 12 of it.
            padding: 0
            Accessible.name: qsTr("Загружаются комментарии")
        }
    }
}
