import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Shell.Downloads
import Quorvinel.Messages
import Quorvinel.Messages.Shared
import Quorvinel.Messages.Rail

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
    // The entry after a switch from the rail (0: none).
    property int fadeInMs: 0
    // Its exit when the user goes back from it, run by the navigator: -1 the
    // app's page transition, 0 none, else a fade of that many ms.
    property int backFadeMs: -1

    readonly property PmDialogScreenState dialog: dialogState
    // For the rows, which reach the screen through their view.
    readonly property real highlightedMessageId: dialogState.highlightedMessageId
    function clockTimeOf(date) { return dialogState.clockTimeOf(date) }
    readonly property color accent: dialogState.accentColor(AppColors.primary)

    readonly property bool wideLayout: dialogState.wideLandscapeFor(screen.width, screen.height)
    readonly property bool railShown: dialogState.showsRail(screen.width)
    readonly property real railWidth: screen.railShown ? dialogState.railWidthFor(screen.width, screen.height) : 0
    readonly property real bubbleMaxWidth: dialogState.bubbleMaxWidthFor(screen.width, screen.railWidth, screen.railShown)
    readonly property real hoveredMessageId: dialogState.hoveredMessageId
    // With a pointer position (window coordinates): the floating panel
    // there; without one: the sheet.
    function openMessageActions(message, x, y) {
        if (x < 0 || y < 0)
            messageMenus.openSheet(message.id, dialogState.messageActionsFor(message.id), message.myReaction)
        else
            messageMenus.openPanel(message.id, dialogState.messageActionsFor(message.id), message.myReaction,
                                   Qt.rect(x, y, 1, 1))
    }

    // The pages an attachment opens, pushed by the screen's host.
    signal inAppPageRequested(url address)
    signal actionsRequested()
    signal peerProfileRequested()

    color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground

    NumberAnimation on opacity {
        id: fadeIn
        running: false
        from: 0
        to: 1
        duration: screen.fadeInMs
        easing.type: Easing.Bezier
        easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0]
    }
    Component.onCompleted: if (screen.fadeInMs > 0) fadeIn.start()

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
    }

    Rectangle {
        id: appBar
        objectName: "pmDialogAppBar"
        readonly property bool showsPresence: dialogState.presenceText.trim() !== "" || dialogState.peerTypingNow
        readonly property color dotColor: dialogState.peerTypingNow ? AppColors.primary
                                          : (dialogState.peerOnlineNow ? "#4CAF50"
                                             : Qt.alpha(AppColors.surfaceForegroundVariant, AppColors.dark ? 0.9 : 0.78))
        width: parent.width
        height: showsPresence ? 64 : 56
        color: AppColors.surface
        z: 1

        // The TV layout's way back, first in the remote's focus order.
        ToolButton {
            id: tvBack
            objectName: "pmTvBack"
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            visible: dialogState.usesTvLayout
            width: dialogState.usesTvLayout ? implicitWidth : 0
            padding: 8
            focusPolicy: Qt.StrongFocus
            scale: tvBack.activeFocus ? 1.03 : 1
            contentItem: AppIcon { name: "arrow_back"; size: 24; color: AppColors.surfaceForeground }
            onClicked: screen.closeScreen()
            Keys.onPressed: (event) => { event.accepted = screen.tvKey(event, 1) }
            FocusRing { shown: tvBack.activeFocus }
        }

        Rectangle {
            id: titleInk
            objectName: "pmDialogTitle"
            x: dialogState.usesTvLayout ? tvBack.x + tvBack.width + 4 : 8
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
                            visible: !dialogState.peerTypingNow
                            text: qsTr(dialogState.presenceText)
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: 12
                            font.weight: Font.Medium
                            color: appBar.dotColor
                        }
                        TypingDotsText {
                            objectName: "pmDialogTyping"
                            visible: dialogState.peerTypingNow
                            text: dialogState.typingText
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
                onClicked: {
                    screen.peerProfileRequested()
                    dialogState.openPeerProfile()
                }
            }
        }

        Row {
            id: actions
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            DownloadsIndicator {
                objectName: "pmDialogDownloadsIndicator"
                anchors.verticalCenter: parent.verticalCenter
            }

            ToolButton {
                id: searchButton
                objectName: "pmDialogSearchButton"
                visible: !dialogState.usesTvLayout
                contentItem: AppIcon { name: "search"; size: 22; color: AppColors.surfaceForeground }
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Поиск")
                onClicked: dialogState.searchInConversation()
            }

            ToolButton {
                id: reportButton
                objectName: "pmDialogReportButton"
                visible: !dialogState.usesTvLayout && dialogState.canReport
                contentItem: AppIcon { name: "flag"; size: 22; color: AppColors.surfaceForeground }
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Пожаловаться")
                onClicked: dialogState.reportPeerFromView()
            }

            ToolButton {
                id: actionsButton
                objectName: "pmDialogActionsButton"
                visible: !dialogState.usesTvLayout && !dialogState.isSelfDialog
                contentItem: AppIcon { name: "more_vert"; size: 22; color: AppColors.surfaceForeground }
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Действия")
                onClicked: {
                    screen.actionsRequested()
                    screen.openPeerMenu()
                }
            }
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: AppColors.outlineVariant
        }
    }

    // The conversations beside this one; a tap opens another in its place.
    ConversationListPage {
        id: rail
        objectName: "pmConversationRail"
        anchors.top: appBar.bottom
        anchors.bottom: screen.wideLayout ? parent.bottom : composer.top
        shown: screen.railShown
        railWidth: screen.railWidth
        mode: "pm"
        selectedPeerId: dialogState.peerId
        staticRows: dialogState.railStaticRows
        staticHasMore: dialogState.railStaticHasMore
        staticLoadingMore: dialogState.railLoadingMore
        staticLoading: dialogState.railStaticLoading
        layoutKey: dialogState.railLayoutKey
        routeCurrent: screen.railShown && (screen.StackView.view === null || screen.StackView.status === StackView.Active)
        onPmSelected: (row) => dialogState.switchConversationFromView(row, screen.wideLayout)
        onLoadMoreStaticRequested: dialogState.loadMoreFriendsRailFromView()
    }

    Item {
        id: body
        anchors.top: appBar.bottom
        anchors.left: rail.right
        anchors.right: parent.right
        anchors.bottom: composer.top

        // A tap nothing else takes puts the keyboard away; a press on a
        // control in the thread stays the control's.
        BackgroundTapHandler {
            objectName: "pmThreadBackgroundTap"
            onBackgroundTapped: dialogState.dismissKeyboard()
        }

        // Why nothing can be sent: the peer is blocked, or blocks the user.
        Rectangle {
            id: blockedBanner
            objectName: "pmDialogBlockedBanner"
            readonly property bool shown: dialogState.sendingBlocked && dialogState.blockedReason !== ""
            visible: blockedBanner.shown
            width: parent.width
            height: blockedBanner.shown ? 40 : 0
            color: Qt.alpha(AppColors.error, 0.12)
            Behavior on color { ColorAnimation { duration: 200 } }
            Row {
                anchors.centerIn: parent
                spacing: 8
                AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "block"; size: 18; color: AppColors.error }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: dialogState.blockedReason
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: AppColors.surfaceForeground
                }
            }
        }

        Text {
            objectName: "pmDialogEmpty"
            anchors.horizontalCenter: parent.horizontalCenter
            y: blockedBanner.height + 140
            visible: !dialogState.isLoading && !dialogState.hasLoadError && thread.count === 0
            text: qsTr("История очищена.")
            textFormat: Text.PlainText
            font.pixelSize: 14
            color: AppColors.surfaceForegroundVariant
        }

        BusyIndicator {
            objectName: "pmDialogLoadingOlder"
            anchors.horizontalCenter: parent.horizontalCenter
            y: blockedBanner.height + 8
            z: 2
            width: 22
            height: 22
            running: visible
            visible: dialogState.isLoadingOlder
        }

        ListView {
            id: thread
            objectName: "pmDialogMessageList"
            anchors.fill: parent
            anchors.topMargin: 10 + blockedBanner.height
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            anchors.bottomMargin: 10
            // A load in flight, and a failed one, show in its place.
            visible: !dialogState.isLoading && !dialogState.hasLoadError
            // Index 0 is the newest message: at the bottom, or at the top in
            // the "top" order.
            verticalLayoutDirection: dialogState.topOrder ? ListView.TopToBottom : ListView.BottomToTop
            spacing: 6
            clip: true
            model: dialogState.messages
            onMovementStarted: dialogState.onUserScroll()
            onMovementEnded: dialogState.onScrollActivity(false)
            // The jumps' own scrolls count as scrolling too (the day chip).
            property bool selfScrolling: false
            onContentYChanged: {
                if (thread.moving || thread.selfScrolling)
                    dialogState.onScrollActivity(true)
                visibleReport.restart()
            }
            function startSelfScroll(then) {
                thread.selfScrolling = true
                positioned.afterScroll = () => {
                    // The jump's end first: its highlight stops the chip's
                    // hide timer, which the scroll's end then starts anew, so
                    // the chip never stays at rest.
                    then()
                    thread.selfScrolling = false
                    dialogState.onScrollActivity(false)
                }
            }
            onCountChanged: visibleReport.restart()
            // The list's ground is the thread's too: the body's handler does
            // not see a tap the list takes.
            BackgroundTapHandler {
                objectName: "pmListBackgroundTap"
                onBackgroundTapped: dialogState.dismissKeyboard()
            }
            readonly property bool positioned: !dialogState.initialPositioningPending
            onPositionedChanged: visibleReport.restart()

            // A jump waits a frame for rows that are not laid out yet.
            Timer {
                id: layoutRetry
                property var pending: null
                interval: 16
                function later(step) {
                    layoutRetry.pending = step
                    layoutRetry.restart()
                }
                onTriggered: {
                    const step = layoutRetry.pending
                    layoutRetry.pending = null
                    if (step)
                        step()
                }
            }

            // To the newest message in 160 ms, easing out.
            NumberAnimation {
                id: newestScroll
                property bool finishJump: false
                target: thread
                property: "contentY"
                duration: 160
                easing.type: Easing.Bezier
                easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0]
                onFinished: if (newestScroll.finishJump) dialogState.finishJumpToNewest()
            }

            PositionedListAdapter {
                id: positioned
                property var afterScroll: null
                view: thread
                onScrollFinished: {
                    const step = positioned.afterScroll
                    positioned.afterScroll = null
                    if (step)
                        step()
                }
            }

            // The jump of "К новым": 300 ms, then the state counts the
            // newest message as in view. Tried again after the frame while
            // the list is not laid out.
            function jumpToNewest(tries) {
                if (!positioned.attached) {
                    if ((tries || 0) < 20)
                        layoutRetry.later(() => thread.jumpToNewest((tries || 0) + 1))
                    return
                }
                newestScroll.stop()
                thread.startSelfScroll(() => dialogState.finishJumpToNewest())
                positioned.scrollTo(0, dialogState.topOrder ? 0.0 : 1.0, 300, 0.215, 0.61, 0.355, 1.0)
            }

            // A found message: into view in 260 ms, easing out, then
            // highlighted. Tried again after the frame while no row is laid
            // out.
            function jumpToMessage(messageId, index, tries) {
                if (!positioned.attached || index >= thread.count) {
                    if ((tries || 0) < 20)
                        layoutRetry.later(() => thread.jumpToMessage(messageId, index, (tries || 0) + 1))
                    else
                        dialogState.finishJumpToMessage(messageId)  // the positioning ends all the same
                    return
                }
                newestScroll.stop()
                thread.startSelfScroll(() => dialogState.finishJumpToMessage(messageId))
                positioned.scrollTo(index, dialogState.topOrder ? 0.12 : 0.35, 260, 0.0, 0.0, 0.58, 1.0)
            }

            function scrollToNewest() {
                newestScroll.finishJump = false
                newestScroll.duration = 160
                newestScroll.stop()
                const from = thread.contentY
                thread.positionViewAtBeginning()
                const to = thread.contentY
                if (Math.abs(to - from) < 1)
                    return
                thread.contentY = from
                newestScroll.from = from
                newestScroll.to = to
                newestScroll.start()
            }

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
                dialogState.reportItemPositions(positioned.itemPositions())
            }

            delegate: PmMessageBubble {
                id: row
                readonly property PmDialogScreen host: row.ListView.view.parent.parent as PmDialogScreen
                width: ListView.view.width
                content: row.host !== null ? row.host.dialog.bubbleContent(row.message.id) : ({})
                maxWidth: row.host !== null ? row.host.bubbleMaxWidth : 600
                highlighted: row.host !== null && row.host.highlightedMessageId === row.message.id
                hovered: row.host !== null && row.host.hoveredMessageId === row.message.id
                tvLayout: row.host !== null && row.host.dialog.usesTvLayout
                showsDaySeparator: row.host !== null && row.host.dialog.showsDaySeparator(row.index)
                dayLabel: row.host !== null ? row.host.dialog.daySeparatorLabel(row.index) : ""
                timeText: row.host !== null ? row.host.clockTimeOf(row.message.date) : ""
                message: modelData
                onActionsRequested: (x, y) => { if (row.host !== null) row.host.openMessageActions(row.message, x, y) }
                onReactionPicked: (key) => { if (row.host !== null) row.host.dialog.chooseMessageAction(row.message.id, "react:" + key) }
                onAttachmentTapped: (index) => { if (row.host !== null) row.host.dialog.openAttachment(row.message.id, index) }
                onInviteOpened: { if (row.host !== null) row.host.dialog.openWatchRoomInvite(row.message.id) }
                onSheetRequested: { if (row.host !== null) row.host.openMessageActions(row.message, -1, -1) }
                onReplyRequested: { if (row.host !== null) row.host.dialog.startReplyTo(row.message.id) }
                onHoverChanged: (inside) => { if (row.host !== null) row.host.dialog.setMessageHovered(row.message.id, inside) }
                onTitleOpened: (attachmentIndex, itemIndex) => {
                    if (row.host !== null) row.host.dialog.openRecommendedTitleOf(row.message.id, attachmentIndex, itemIndex)
                }
                onForwardSourceTapped: { if (row.host !== null) row.host.dialog.openForwardSourceOf(row.message.id) }
                onForwardAuthorTapped: { if (row.host !== null) row.host.dialog.openForwardAuthorOf(row.message.id) }
                onAttachmentLinkActionsRequested: (index) => {
                    if (row.host !== null) row.host.dialog.showAttachmentLinkActions(row, row.message.id, index)
                }
                required property var modelData
            }
        }

        BusyIndicator {
            objectName: "pmDialogLoading"
            anchors.centerIn: parent
            running: visible
            visible: dialogState.isLoading
        }

        // The day of the messages in view while the list scrolls.
        Rectangle {
            id: dayChip
            objectName: "pmDayChip"
            visible: dialogState.dayChipLabel !== ""
            opacity: dialogState.dayChipShown ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 160 } }
            anchors.horizontalCenter: parent.horizontalCenter
            y: blockedBanner.height + 10
            z: 3
            width: dayChipText.implicitWidth + 24
            height: 28
            radius: 14
            color: Qt.alpha(AppColors.surface, 0.94)
            border.width: 1
            border.color: AppColors.outlineVariant
            Text {
                id: dayChipText
                anchors.centerIn: parent
                text: dialogState.dayChipLabel
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: AppColors.surfaceForeground
            }
        }

        // "К новым": back to the newest message.
        Rectangle {
            id: jumpToNew
            objectName: "pmJumpToNew"
            visible: dialogState.showJumpToNew
            z: 3
            anchors.right: parent.right
            anchors.rightMargin: 16
            y: dialogState.topOrder ? blockedBanner.height + 14 : parent.height - height - 14
            width: jumpRow.implicitWidth + 24
            height: 36
            radius: 18
            color: AppColors.primary
            Row {
                id: jumpRow
                anchors.centerIn: parent
                spacing: 4
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("К новым")
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.bold: true
                    color: AppColors.primaryForeground
                }
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: dialogState.topOrder ? "arrow_upward" : "arrow_downward"
                    size: 18
                    color: AppColors.primaryForeground
                }
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: dialogState.jumpToNewestFromView()
            }
        }

        Text {
            objectName: "pmDialogLoadError"
            anchors.fill: parent
            anchors.margins: 16
            visible: !dialogState.isLoading && dialogState.hasLoadError
            text: dialogState.loadError
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: 14
            color: AppColors.surfaceForegroundVariant
        }
    }

    Component {
        id: reportDialog
        PmReportDialog {}
    }

    Component {
        id: peerMenu
        PmPeerMenu {}
    }

    // "Действия": the items as they stand now, under the button.
    function openPeerMenu() {
        const menu = peerMenu.createObject(actionsButton, { entries: dialogState.peerMenuEntries() }) as PmPeerMenu
        menu.chosen.connect((value) => dialogState.onPeerMenuSelected(value))
        menu.popup(actionsButton, actionsButton.width - menu.width, actionsButton.height)
    }

    Component {
        id: searchPage
        PmMessageSearchPage {}
    }

    Component {
        id: leaveDialog
        LeaveConversationDialog {}
    }

    Component {
        id: chatCard
        GroupChatCardDialog {}
    }

    Component {
        id: microphoneDialog
        MicrophoneConsentDialog {}
    }

    // "Поиск": the page over this conversation; a found message is jumped to.
    function openSearch(userId) {
        const page = searchPage.createObject(screen, { hint: qsTr("Поиск в ЛС…"), userId: userId,
                                                       peerId: dialogState.peerId }) as PmMessageSearchPage
        page.chosen.connect((messageId) => dialogState.jumpToMessageFromView(messageId))
        page.open()
    }

    PmComposer {
        id: composer
        anchors.left: screen.wideLayout ? rail.right : parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        dialog: dialogState
        onTvKeyPressed: (event, focus) => { event.accepted = screen.tvKey(event, focus) }
    }

    // The remote on the TV layout: Back (1), the field (2) and Send (3).
    readonly property bool routeCurrent: screen.StackView.view === null || screen.StackView.status === StackView.Active
    readonly property bool canGoBack: screen.StackView.view !== null && screen.StackView.view.depth > 1
    function closeScreen() {
        if (screen.canGoBack)
            screen.StackView.view.pop()
    }
    function tvKey(event, focus) {
        return screen.routeCurrent && dialogState.tvKeyDown(event.key, focus, screen.canGoBack)
    }
    function tvFocusTargets() { return [tvBack, composer.field, composer.tvSendButton] }
    Timer {
        id: firstTvFocus
        interval: 0
        onTriggered: screen.focusFirstTvTarget()
    }
    function focusFirstTvTarget() {
        const targets = screen.tvFocusTargets()
        for (let i = 0; i < targets.length; ++i) {
            if (targets[i].visible && targets[i].enabled) {
                targets[i].forceActiveFocus()
                return
            }
        }
    }

    MessageMenus {
        id: messageMenus
        host: screen
        sheetName: "pmMessageActionSheet"
        onChosen: (messageId, choice) => dialogState.chooseMessageAction(messageId, choice)
    }

    // The delete dialog is made when first asked for: most visits open
    // none, and made with the dialog it held its opening step.
    component DeleteChoiceDialog: Dialog {
        id: ask
        objectName: "pmDeleteMessageDialog"
        property PmDialogScreenState dialog: null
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
                onClicked: { ask.close(); ask.dialog.answerDeleteChoice(ask.messageId, 0) }
            }
            Button {
                objectName: "pmDeleteForAll"
                text: qsTr("Удалить у всех")
                onClicked: { ask.close(); ask.dialog.answerDeleteChoice(ask.messageId, 1) }
            }
            Button {
                text: qsTr("Отмена")
                onClicked: ask.close()
            }
        }
    }
    property DeleteChoiceDialog deleteDialog: null
    Component {
        id: deleteDialogComponent
        DeleteChoiceDialog {}
    }

    Connections {
        target: dialogState
        function onStateChanged() {
            if (dialogState.claimTvInitialFocus())
                firstTvFocus.restart()
        }
        function onTvKeyEffectRequested(effect) {
            // 1 Back, 2 the field, 3 Send, 4 close.
            if (effect === 4)
                screen.closeScreen()
            else if (effect >= 1 && effect <= 3)
                screen.tvFocusTargets()[effect - 1].forceActiveFocus()
        }
        function onToastRequested(text) { AppToast.showText(screen, text) }
        function onMicrophoneAccessRequested() {
            const ask = microphoneDialog.createObject(screen) as MicrophoneConsentDialog
            ask.answered.connect((agreed) => dialogState.answerMicrophoneAccess(agreed))
            ask.open()
        }
        function onScrollToNewestRequested() { thread.scrollToNewest() }
        function onJumpToNewestRequested() { thread.jumpToNewest() }
        function onJumpToMessageRequested(messageId, index) { thread.jumpToMessage(messageId, index) }
        function onSearchPageRequested(userId) { screen.openSearch(userId) }
        function onKeyboardDismissRequested() { screen.forceActiveFocus() }
        function onLeaveDraftDialogRequested(title, text) {
            const ask = leaveDialog.createObject(screen, { heading: title, message: text }) as LeaveConversationDialog
            ask.answered.connect((go) => dialogState.answerLeaveDraft(go))
            ask.open()
        }
        function onGroupChatCardRequested(card) {
            const sheet = chatCard.createObject(screen, { card: card }) as GroupChatCardDialog
            sheet.joinRequested.connect(() => dialogState.joinGroupChatFromCardView(card.chatId, card.messageId || 0))
            sheet.open()
        }
        function onReportDialogRequested() {
            const report = reportDialog.createObject(screen, { dialogState: dialogState }) as PmReportDialog
            report.open()
        }
        function onInAppPageRequested(address) { screen.inAppPageRequested(address) }
        function onDeleteChoiceRequested(messageId) {
            if (!screen.deleteDialog)
                screen.deleteDialog = deleteDialogComponent.createObject(screen, {dialog: dialogState})
            screen.deleteDialog.messageId = messageId
            screen.deleteDialog.open()
        }
    }
}
