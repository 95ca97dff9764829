import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Messages

// The conversation with one other user: the app bar with the peer's avatar,
// name and presence line, and the thread, newest at the bottom. The pieces
// built elsewhere (search, report, the actions menu, the peer's profile)
// are reached through the signals.
Rectangle {
    id: screen
    objectName: "pmDialogScreen"

    // The opener's inputs, in the order the screen is built with.
    required property double peerId
    required property string peerName
    property string peerAvatarUrl
    property var peerGroupId
    property int unreadCount: 0
    property var railRows: []
    property bool railShowsFriends: false

    readonly property PmDialogScreenState dialog: dialogState
    // For the rows, which reach the screen through their view.
    readonly property real highlightedMessageId: dialogState.highlightedMessageId
    function clockTimeOf(date) { return dialogState.clockTimeOf(date) }
    readonly property color accent: dialogState.accentColor(AppColors.primary)

    readonly property real bubbleMaxWidth: dialogState.bubbleMaxWidthFor(screen.width, 76,
                                                                        dialogState.showsRail(screen.width))
    function openMessageActions(message, x, y) {
        actionPanel.messageId = message.id
        actionPanel.actions = dialogState.messageActionsFor(message.id)
        actionPanel.reactions = dialogState.reactionOptions()
        actionPanel.ownReaction = message.myReaction
        const at = screen.mapFromItem(null, x < 0 ? screen.width / 2 : x, y < 0 ? screen.height / 2 : y)
        actionPanel.x = at.x
        actionPanel.y = at.y
        actionPanel.open()
    }

    // The pages an attachment opens, pushed by the screen's host.
    signal inAppPageRequested(url address)
    signal imageGalleryRequested(var urls, int index)
    signal watchRoomInviteOpened(double messageId)
    signal searchRequested()
    signal reportRequested()
    signal actionsRequested()
    signal peerProfileRequested()

    color: AppColors.pageBackground

    PmDialogScreenState {
        id: dialogState
        objectName: "pmDialogScreenState"
        peerId: screen.peerId
        peerName: screen.peerName
        peerAvatarUrl: screen.peerAvatarUrl
        peerGroupId: screen.peerGroupId
        unreadCount: screen.unreadCount
        railRows: screen.railRows
        railShowsFriends: screen.railShowsFriends
        onScrollToMessageRequested: (messageId) => {
            const messages = dialogState.messages
            for (let i = 0; i < messages.length; ++i) {
                if (messages[i].id === messageId) {
                    thread.positionViewAtIndex(i, ListView.Center)
                    return
                }
            }
        }
    }

    Rectangle {
        id: appBar
        objectName: "pmDialogAppBar"
        readonly property bool showsPresence: dialogState.presenceText.trim() !== ""
        readonly property color dotColor: dialogState.peerTypingNow ? AppColors.primary
                                          : (dialogState.peerOnlineNow ? "#4CAF50"
                                             : Qt.alpha(AppColors.surfaceForegroundVariant, AppColors.dark ? 0.9 : 0.78))
        width: parent.width
        height: showsPresence ? 64 : 56
        color: AppColors.surface
        z: 1

        Rectangle {
            id: titleInk
            objectName: "pmDialogTitle"
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            width: titleRow.width + 16
            height: titleRow.implicitHeight + 8
            radius: 12
            color: titleArea.containsMouse ? Qt.alpha(AppColors.primary, 0.08) : "transparent"

            Row {
                id: titleRow
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10

                UserAvatarView {
                    objectName: "pmDialogHeaderAvatar"
                    anchors.verticalCenter: parent.verticalCenter
                    name: dialogState.peerProfileLoaded ? dialogState.peerProfileOrStub.name : dialogState.peerName
                    photoUrl: dialogState.headerAvatarUrl
                    framePath: dialogState.headerFramePath
                    decorationAvatarPath: dialogState.headerDecorationPath
                    radius: 16
                    frameExtra: 5.6
                    fallbackColor: Qt.alpha(screen.accent, 0.14)
                    letterColor: screen.accent
                }

                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2

                    Text {
                        objectName: "pmDialogPeerName"
                        width: Math.min(implicitWidth, Math.max(0, screen.width - 260))
                        text: dialogState.peerName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 16
                        font.weight: Font.DemiBold
                        color: AppColors.surfaceForeground
                    }

                    Row {
                        objectName: "pmDialogPresence"
                        visible: appBar.showsPresence
                        spacing: 6

                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 8
                            height: 8
                            radius: 4
                            color: appBar.dotColor
                        }

                        Text {
                            text: qsTr(dialogState.presenceText)
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: 12
                            font.weight: Font.Medium
                            color: appBar.dotColor
                        }
                    }
                }
            }

            MouseArea {
                id: titleArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: screen.peerProfileRequested()
            }
        }

        Row {
            id: actions
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            ToolButton {
                id: searchButton
                objectName: "pmDialogSearchButton"
                visible: !dialogState.usesTvLayout
                contentItem: AppIcon { name: "search"; size: 22; color: AppColors.surfaceForeground }
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Поиск")
                onClicked: screen.searchRequested()
            }

            ToolButton {
                id: reportButton
                objectName: "pmDialogReportButton"
                visible: !dialogState.usesTvLayout && dialogState.canReport
                contentItem: AppIcon { name: "flag"; size: 22; color: AppColors.surfaceForeground }
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Пожаловаться")
                onClicked: screen.reportRequested()
            }

            ToolButton {
                id: actionsButton
                objectName: "pmDialogActionsButton"
                visible: !dialogState.usesTvLayout && !dialogState.isSelfDialog
                contentItem: AppIcon { name: "more_vert"; size: 22; color: AppColors.surfaceForeground }
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Действия")
                onClicked: screen.actionsRequested()
            }
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: AppColors.outlineVariant
        }
    }

    Item {
        id: body
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        ListView {
            id: thread
            objectName: "pmDialogMessageList"
            anchors.fill: parent
            anchors.margins: 12
            visible: !dialogState.hasLoadError
            // Index 0 is the newest message, at the bottom.
            verticalLayoutDirection: ListView.BottomToTop
            spacing: 6
            clip: true
            model: dialogState.messages
            onMovementStarted: dialogState.markUserScrolled()
            onContentYChanged: visibleReport.restart()
            onCountChanged: visibleReport.restart()
            readonly property bool positioned: !dialogState.initialPositioningPending
            onPositionedChanged: visibleReport.restart()

            // Positions count once the list was brought to its first
            // place: before that the newest row shows only for a moment.
            // Reported after the change that caused it, not inside it.
            Timer {
                id: visibleReport
                interval: 0
                onTriggered: thread.reportVisible()
            }

            function reportVisible() {
                if (dialogState.initialPositioningPending)
                    return
                const first = thread.indexAt(10, thread.contentY + thread.height - 1)
                const last = thread.indexAt(10, thread.contentY + 1)
                dialogState.reportVisibleRange(Math.min(first, last), Math.max(first, last))
            }

            delegate: PmMessageBubble {
                id: row
                readonly property PmDialogScreen host: row.ListView.view.parent.parent as PmDialogScreen
                width: ListView.view.width
                content: row.host !== null ? row.host.dialog.bubbleContent(row.message.id) : ({})
                maxWidth: row.host !== null ? row.host.bubbleMaxWidth : 600
                highlighted: row.host !== null && row.host.highlightedMessageId === row.message.id
                timeText: row.host !== null ? row.host.clockTimeOf(row.message.date) : ""
                message: modelData
                onActionsRequested: (x, y) => { if (row.host !== null) row.host.openMessageActions(row.message, x, y) }
                onReactionPicked: (key) => { if (row.host !== null) row.host.dialog.chooseMessageAction(row.message.id, "react:" + key) }
                onAttachmentTapped: (index) => { if (row.host !== null) row.host.dialog.openAttachment(row.message.id, index) }
                onInviteOpened: { if (row.host !== null) row.host.watchRoomInviteOpened(row.message.id) }
                required property var modelData
            }
        }

        BusyIndicator {
            objectName: "pmDialogLoading"
            anchors.centerIn: parent
            running: visible
            visible: dialogState.isLoading && thread.count === 0
        }

        LoadErrorPanel {
            objectName: "pmDialogLoadError"
            anchors.fill: parent
            visible: dialogState.hasLoadError
            title: qsTr("Ошибка загрузки")
            details: dialogState.loadError
            retryEnabled: true
            onRetried: dialogState.retryLoad()
        }
    }

    PmMessageActionPanel {
        id: actionPanel
        property double messageId: 0
        onChosen: (choice) => dialogState.chooseMessageAction(actionPanel.messageId, choice)
    }

    Dialog {
        id: deleteDialog
        objectName: "pmDeleteMessageDialog"
        property double messageId: 0
        anchors.centerIn: parent
        modal: true
        title: qsTr("Удалить сообщение")
        Label { text: qsTr("Выберите вариант удаления.") }
        footer: Row {
            spacing: 8
            padding: 12
            Button {
                objectName: "pmDeleteForMe"
                text: qsTr("Удалить у меня")
                onClicked: { deleteDialog.close(); dialogState.answerDeleteChoice(deleteDialog.messageId, 0) }
            }
            Button {
                objectName: "pmDeleteForAll"
                text: qsTr("Удалить у всех")
                onClicked: { deleteDialog.close(); dialogState.answerDeleteChoice(deleteDialog.messageId, 1) }
            }
            Button {
                text: qsTr("Отмена")
                onClicked: deleteDialog.close()
            }
        }
    }

    Connections {
        target: dialogState
        function onToastRequested(text) { AppToast.showText(screen, text) }
        function onInAppPageRequested(address) { screen.inAppPageRequested(address) }
        function onImageGalleryRequested(urls, index) { screen.imageGalleryRequested(urls, index) }
        function onDeleteChoiceRequested(messageId) {
            deleteDialog.messageId = messageId
            deleteDialog.open()
        }
    }
}
