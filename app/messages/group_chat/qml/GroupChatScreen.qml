import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Shell.Downloads
import Quorvinel.GroupChats
import Quorvinel.Messages.Shared

// One group chat, the evening chat included: the header with the title and
// the online count, the rail of group chats (when one is registered), and
// the body: the first load's progress, the load error card, or the list
// under the recovery banner and the status strip.
Rectangle {
    id: screen
    objectName: "groupChatScreen"

    // The opener's inputs.
    required property double chatId
    required property string title
    property string avatar
    property double targetMessageId: 0
    // The entry after a switch from the rail (0: none).
    property int fadeInMs: 0
    // Its exit when the user goes back from it, run by the navigator: -1 the
    // app's page transition, 0 none, else a fade of that many ms.
    property int backFadeMs: -1

    readonly property GroupChatScreenState chat: chatState
    // The message list's first rows, made between frames.
    readonly property FirstRowsGate firstRows: FirstRowsGate {}
    readonly property bool railShown: chatState.showsRail(screen.width) && chatState.hasRailView
    readonly property real railWidth: chatState.railWidthFor(screen.width, screen.height, screen.width)
    readonly property bool wideLayout: screen.width > screen.height && screen.width >= 520
    // The height an on-screen keyboard takes (none on most desktops). Typed
    // loosely: qmllint knows Qt.inputMethod only as a QObject.
    readonly property var inputMethod: Qt.inputMethod
    property real keyboardInset: screen.inputMethod.visible ? screen.inputMethod.keyboardRectangle.height : 0
    // The list with the composer under it, in a narrow layout.
    readonly property bool normalLayout: !screen.wideLayout && !chatState.initialLoading && !chatState.showsErrorView
    onKeyboardInsetChanged: screen.followKeyboard()
    onNormalLayoutChanged: screen.followKeyboard()
    function followKeyboard() {
        if (screen.normalLayout)
            chatState.followKeyboardInset(screen.keyboardInset)
    }
    function clockTimeOf(date) { return chatState.clockTimeOf(date) }

    // The screen leaves (the evening chat is closed, or the chat was left).
    signal closeRequested()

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

    Component {
        id: leaveDialog
        LeaveConversationDialog {}
    }
    Component {
        id: forwardPicker
        ForwardTargetPickerPage {}
    }
    Component {
        id: consentDialog
        MicrophoneConsentDialog {}
    }

    MessageMenus {
        id: messageMenus
        host: screen
        sheetName: "groupChatMessageActionSheet"
        onChosen: (messageId, choice) => chatState.chooseMessageAction(messageId, choice)
    }

    // The sheets are made when first asked for: most visits open none, and
    // made with the chat they held its opening step.
    component ChatRestrictSheet: RestrictMemberSheet {
        id: sheet
        property GroupChatScreenState chat: null
        options: sheet.chat ? sheet.chat.restrictOptionRows() : []
        onFinished: (answer) => sheet.chat.answerRestrict(answer === null ? {} : answer)
    }
    component ChatForwardComment: ForwardCommentDialog {
        id: dialog
        property GroupChatScreenState chat: null
        onFinished: (comment) => dialog.chat.answerForwardComment(comment)
    }
    property GroupChatPinsSheet pinsSheet: null
    property ChatRestrictSheet restrictSheet: null
    property ChatForwardComment forwardComment: null
    Component {
        id: pinsSheetComponent
        GroupChatPinsSheet {}
    }
    Component {
        id: restrictSheetComponent
        ChatRestrictSheet {}
    }
    Component {
        id: forwardCommentComponent
        ChatForwardComment {}
    }

    GroupChatScreenState {
        id: chatState
        objectName: "groupChatScreenState"
        chatId: screen.chatId
        title: screen.title
        avatar: screen.avatar
        targetMessageId: screen.targetMessageId
        onCloseRequested: {
            screen.closeRequested();
            // Pushed on the navigator by itself (from the hub), nobody else
            // takes the screen away.
            const stack = screen.StackView.view;
            if (stack && stack.currentItem === screen) stack.pop();
        }
        listAdapter: positioned
    }

    Rectangle {
        id: appBar
        objectName: "groupChatAppBar"
        width: parent.width
        height: 60
        color: AppColors.surface
        z: 1

        Rectangle {
            id: titleArea
            objectName: "groupChatTitleArea"
            // The title and the online line on one line each, as wide as
            // they need up to the actions.
            readonly property real maxTextWidth: Math.max(0, actions.x - 40)
            readonly property real textWidth: Math.min(maxTextWidth,
                Math.max(headerTitle.implicitWidth + (chatState.isEveningRecord ? 24 : 0),
                         chatState.chatLoaded ? onlineLine.implicitWidth : 0))
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            width: textWidth + 16
            height: titleColumn.implicitHeight + 8
            radius: 10
            color: titleMouse.containsMouse && chatState.chatLoaded ? Qt.alpha(AppColors.primary, 0.08) : "transparent"

            Column {
                id: titleColumn
                x: 8
                width: titleArea.textWidth
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                Row {
                    spacing: 6

                    Text {
                        id: headerTitle
                        objectName: "groupChatHeaderTitle"
                        width: Math.min(implicitWidth, titleArea.textWidth - (chatState.isEveningRecord ? 24 : 0))
                        text: chatState.headerTitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 16
                        font.weight: Font.DemiBold
                        color: AppColors.surfaceForeground
                    }

                    AppIcon {
                        id: eveningBadge
                        objectName: "groupChatEveningBadge"
                        anchors.verticalCenter: headerTitle.verticalCenter
                        visible: chatState.isEveningRecord
                        name: "verified"
                        size: 18
                        color: AppColors.primaryText
                    }
                }

                Text {
                    id: onlineLine
                    objectName: "groupChatOnline"
                    width: Math.min(implicitWidth, titleArea.textWidth)
                    visible: chatState.chatLoaded
                    text: AppTexts.fill(qsTr("онлайн: {count}"), {"count": chatState.onlineCount})
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: AppColors.surfaceForegroundVariant
                }
            }

            MouseArea {
                id: titleMouse
                anchors.fill: parent
                enabled: chatState.chatLoaded
                hoverEnabled: true
                cursorShape: chatState.chatLoaded ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: chatState.openInfo()
            }
        }

        Row {
            id: actions
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            DownloadsIndicator {
                anchors.verticalCenter: parent.verticalCenter
            }

            ToolButton {
                objectName: "groupChatRulesButton"
                visible: chatState.isEveningScreen
                contentItem: AppIcon { name: "error_outline"; size: 22; color: AppColors.error }
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Правила чата")
                onClicked: chatState.openEveningRules()
            }

            ToolButton {
                objectName: "groupChatSearchButton"
                contentItem: AppIcon { name: "search"; size: 22; color: AppColors.surfaceForeground }
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Поиск")
                onClicked: chatState.openSearch()
            }

            ToolButton {
                objectName: "groupChatManageButton"
                contentItem: AppIcon { name: "info_outline"; size: 22; color: AppColors.surfaceForeground }
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Управление")
                onClicked: chatState.openManagement()
            }
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: AppColors.outlineVariant
        }
    }

    GroupChatComposer {
        id: composer
        chat: chatState
        visible: chatState.showsComposer
        anchors.left: screen.wideLayout ? rail.right : parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        z: 2
        onRecommendRequested: chatState.recommendAnimeFromComposer()
        onPhotosRequested: chatState.pickPhotosFromComposer()
    }

    Connections {
        target: chatState
        function onToastRequested(text) { AppToast.showText(screen, text) }
        function onMessageMenuRequested(messageId, entries, currentReaction, popup, anchor) {
            if (popup)
                messageMenus.openPanel(messageId, entries, currentReaction, anchor)
            else
                messageMenus.openSheet(messageId, entries, currentReaction)
        }
        function onPinsListRequested() {
            if (!screen.pinsSheet)
                screen.pinsSheet = pinsSheetComponent.createObject(screen, {chat: chatState})
            screen.pinsSheet.open()
        }
        function onRestrictSheetRequested(userName) {
            if (!screen.restrictSheet)
                screen.restrictSheet = restrictSheetComponent.createObject(screen, {chat: chatState})
            screen.restrictSheet.userName = userName
            screen.restrictSheet.open()
        }
        function onForwardTargetRequested() {
            const page = forwardPicker.createObject(screen) as ForwardTargetPickerPage
            page.finished.connect((target) => {
                chatState.answerForwardTarget(target === null ? {} : target)
                page.destroy()
            })
            page.open()
        }
        function onForwardCommentRequested() {
            if (!screen.forwardComment)
                screen.forwardComment = forwardCommentComponent.createObject(screen, {chat: chatState})
            screen.forwardComment.open()
        }
        function onMicrophoneConsentRequested() {
            const ask = consentDialog.createObject(screen) as MicrophoneConsentDialog
            ask.answered.connect((agreed) => chatState.answerMicrophoneConsent(agreed))
            ask.open()
        }
        function onLeaveDraftDialogRequested(title, text) {
            const ask = leaveDialog.createObject(screen, { heading: title, message: text }) as LeaveConversationDialog
            ask.answered.connect((go) => chatState.answerLeaveDraft(go))
            ask.open()
        }
    }

    // The rail is a list of its own: made over the frames after the chat's,
    // it takes its width at once and shows once whole. It is made with the
    // chat's id and its width: handed over after, they would make its rows
    // a second time.
    Loader {
        id: rail
        objectName: "groupChatRail"
        anchors.top: appBar.bottom
        anchors.bottom: chatState.showsComposer && !screen.wideLayout ? composer.top : parent.bottom
        width: screen.railShown ? screen.railWidth : 0
        active: screen.railShown
        asynchronous: true
        property bool asked: false
        function make() {
            if (!rail.active || rail.asked || !chatState.hasRailView)
                return
            rail.asked = true
            rail.setSource(chatState.railView, { chatId: screen.chatId, railWidth: screen.railWidth })
        }
        onActiveChanged: rail.make()
        Component.onCompleted: rail.make()
        onLoaded: {
            rail.item.chatId = Qt.binding(() => screen.chatId)
            rail.item.railWidth = Qt.binding(() => screen.railWidth)
            // Covered by another page, its periodic refresh reloads nothing
            // (a rail that keeps no refresh has nothing to be told).
            if ("routeCurrent" in rail.item)
                rail.item.routeCurrent = Qt.binding(() => screen.StackView.view === null
                                                    || screen.StackView.status === StackView.Active)
            if (rail.item.groupSelected)
                rail.item.groupSelected.connect((row) => chatState.switchConversationFromView(row, screen.wideLayout))
        }
    }

    // Sizes here and in the rows follow the state, not the items' `visible`:
    // made out of sight, as a pushed page is, every item reads as hidden, and
    // the list would change size, and its rows their heights, as it shows.
    Item {
        id: body
        anchors.top: appBar.bottom
        anchors.left: rail.right
        anchors.right: parent.right
        anchors.bottom: chatState.showsComposer ? composer.top : parent.bottom

        // A tap that no bubble or control takes puts the keyboard and the
        // emoji panel away. It watches the window: the list takes the press
        // before any handler here would see it.
        TapOutsideUnfocusWatcher {
            area: body
            unfocuses: false
            onTapped: chatState.dismissKeyboard()
        }

        BusyIndicator {
            objectName: "groupChatInitialProgress"
            anchors.centerIn: parent
            visible: chatState.initialLoading
            running: visible
        }

        Column {
            id: content
            anchors.fill: parent
            visible: !chatState.initialLoading && !chatState.showsErrorView

            Rectangle {
                id: recoveryBanner
                objectName: "groupChatRecoveryBanner"
                visible: chatState.showsRecoveryBanner
                width: parent.width
                height: chatState.showsRecoveryBanner ? bannerRow.implicitHeight + 16 : 0
                color: Qt.alpha(AppColors.secondaryContainer, 0.92)
                Behavior on color { ColorAnimation { duration: 200 } }

                // 10 after the ring or icon, 8 before "Обновить": the gaps
                // are items of their own, as they differ.
                Row {
                    id: bannerRow
                    x: 12
                    width: parent.width - 24
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 0

                    BusyIndicator {
                        objectName: "groupChatRecoveryRing"
                        visible: !chatState.recoveryGaveUp
                        running: visible
                        width: 16
                        height: 16
                        anchors.verticalCenter: parent.verticalCenter
                    }

                    AppIcon {
                        objectName: "groupChatRecoveryIcon"
                        visible: chatState.recoveryGaveUp
                        name: "refresh"
                        size: 18
                        color: AppColors.surfaceForeground
                        anchors.verticalCenter: parent.verticalCenter
                    }

                    Item { width: 10; height: 1 }

                    Text {
                        objectName: "groupChatRecoveryText"
                        width: bannerRow.width - (chatState.recoveryGaveUp ? 18 + 10 + 8 + bannerRefresh.width : 16 + 10)
                        anchors.verticalCenter: parent.verticalCenter
                        text: chatState.recoveryBannerText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        font.pixelSize: 13
                        font.weight: Font.Bold
                        color: AppColors.surfaceForeground
                    }

                    Item { visible: chatState.recoveryGaveUp; width: 8; height: 1 }

                    Button {
                        id: bannerRefresh
                        objectName: "groupChatBannerRefresh"
                        visible: chatState.recoveryGaveUp
                        flat: true
                        text: qsTr("Обновить")
                        anchors.verticalCenter: parent.verticalCenter
                        onClicked: chatState.refreshManually()
                    }
                }
            }

            GroupChatPinnedBar {
                id: pinnedBar
                width: parent.width
                chat: chatState
            }

            Rectangle {
                objectName: "groupChatStatusStrip"
                visible: chatState.statusStripText !== ""
                width: parent.width
                height: chatState.statusStripText !== "" ? stripText.implicitHeight + 20 : 0
                color: Qt.alpha(AppColors.surfaceNeutral, 0.6)

                Text {
                    id: stripText
                    anchors.centerIn: parent
                    width: parent.width - 20
                    horizontalAlignment: Text.AlignHCenter
                    text: chatState.statusStripText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    color: AppColors.surfaceForegroundVariant
                }
            }

            Item {
                width: parent.width
                height: content.height - recoveryBanner.height - pinnedBar.height
                        - (chatState.statusStripText !== "" ? stripText.implicitHeight + 20 : 0)

                // The first screenful of rows is made between frames, the
                // engine hurried at every turn, and shown once all stand and
                // the list stands where the first positioning puts it; rows
                // made after that make theirs at once.
                IncubationPump {
                    running: messageList.count > 0 && !screen.firstRows.shown
                    // Short: a slice can run over by one bubble's last step.
                    slice: 4
                }

                ListView {
                    id: messageList
                    objectName: "groupChatMessageList"
                    readonly property bool rowsShown: screen.firstRows.shown || messageList.count === 0
                    anchors.fill: parent
                    anchors.margins: 12
                    opacity: chatState.listHiddenWhilePositioning || !messageList.rowsShown ? 0 : 1
                    enabled: !chatState.listHiddenWhilePositioning && messageList.rowsShown
                    verticalLayoutDirection: chatState.messageListReversed ? ListView.BottomToTop : ListView.TopToBottom
                    // The rows hold their own 10 below them (none below the oldest).
                    spacing: 0
                    clip: true
                    // Rows that stay keep their delegates: a new message, a
                    // resolved name or the divider remakes no other bubble.
                    model: InPlaceListModel { values: chatState.rows }
                    // A row scrolled out takes the place of one coming in
                    // rather than being destroyed while the other is made:
                    // the first positioning scrolls through a screenful.
                    reuseItems: true
                    onMovementStarted: {
                        chatState.markUserScrolled()
                        chatState.dismissKeyboard()
                    }
                    onCountChanged: positionsReport.restart()
                    onHeightChanged: positionsReport.restart()
                    onRowsShownChanged: positionsReport.restart()

                    // Reported after the change that caused it, not inside it.
                    Timer {
                        id: positionsReport
                        interval: 0
                        onTriggered: messageList.reportPositions()
                    }

                    // Index 0 (the newest) sits at the bottom of a reversed
                    // list; the far edge holds the oldest messages shown.
                    // Rows still being made say nothing of where it stands.
                    function reportPositions() {
                        if (count === 0 || !messageList.rowsShown)
                            return
                        chatState.onListPositionsChanged(positioned.visibleItemPositions())
                    }

                    delegate: GroupChatMessageRow {
                        id: messageRow
                        required property var modelData
                        required property int index
                        readonly property GroupChatScreen host: messageRow.ListView.view.parent.parent.parent.parent as GroupChatScreen
                        // The gate waiting for this row's body, while it waits.
                        property FirstRowsGate waitingGate: null
                        chat: messageRow.host ? messageRow.host.chat : null
                        row: messageRow.modelData
                        width: ListView.view.width
                        bodyBetweenFrames: messageRow.host ? messageRow.host.firstRows.pending() : false
                        Component.onCompleted: {
                            if (messageRow.host)
                                messageRow.waitingGate = messageRow.host.firstRows.rowMade(messageRow.bodyMade) as FirstRowsGate
                        }
                        Component.onDestruction: {
                            if (messageRow.waitingGate)
                                messageRow.waitingGate.rowGone()
                        }
                        onBodyBuilt: {
                            const gate = messageRow.waitingGate
                            messageRow.waitingGate = null
                            if (gate)
                                gate.bodyBuilt()
                        }
                    }

                    // Edges of the rows in view as fractions of the viewport
                    // from its leading edge (the bottom of a reversed list).
                    // Rows change in place: standing at the newest message,
                    // the list stays there. Until the first rows stand the
                    // list is not there to be positioned.
                    PositionedListAdapter {
                        id: positioned
                        view: messageList.rowsShown ? messageList : null
                        holdsLeadingEdge: true
                    }
                    function itemPositions() { return positioned.visibleItemPositions() }
                    onMovingChanged: {
                        if (messageList.moving) {
                            chatState.onScrollStarted()
                            chatState.updateFloatingDayLabel(true, itemPositions())
                        } else {
                            chatState.onScrollEnded()
                        }
                    }
                    onContentYChanged: {
                        positionsReport.restart()
                        if (messageList.moving)
                            chatState.updateFloatingDayLabel(true, itemPositions())
                    }
                }

                JumpToNewestButton {
                    chat: chatState
                    anchors.right: messageList.right
                    anchors.rightMargin: 16
                    y: chatState.messageListReversed ? messageList.y + messageList.height - height - 14
                                                     : messageList.y + 14
                    z: 2
                }

                FloatingDayLabel {
                    anchors.horizontalCenter: messageList.horizontalCenter
                    y: messageList.y + 10
                    label: chatState.dayLabelText
                    shown: chatState.dayLabelVisible
                }

                BusyIndicator {
                    objectName: "groupChatPositioningProgress"
                    anchors.centerIn: parent
                    visible: chatState.listHiddenWhilePositioning
                    running: visible
                }

                BusyIndicator {
                    objectName: "groupChatOlderProgress"
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 8
                    width: 22
                    height: 22
                    visible: chatState.loadingOlder
                    running: visible
                }
            }
        }

        Rectangle {
            id: errorCard
            objectName: "groupChatErrorView"
            visible: chatState.showsErrorView
            anchors.centerIn: parent
            width: Math.min(360, parent.width - 48)
            height: errorColumn.implicitHeight + 34
            radius: 20
            color: Qt.alpha(AppColors.surface, 0.78)
            border.color: AppColors.outlineVariant

            SoftShadow {
                anchors.fill: parent
                z: -1
                shadowOpacity: 0.16
                blurRadius: 24
                cornerRadius: 20
                offsetY: 10
            }

            Column {
                id: errorColumn
                x: 18
                y: 18
                width: parent.width - 36
                spacing: 0

                AppIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: chatState.errorViewActive ? "sync" : "error_outline"
                    size: 38
                    color: chatState.errorViewActive ? AppColors.primaryText : AppColors.error
                }

                Item { width: 1; height: 12 }

                Text {
                    objectName: "groupChatErrorTitle"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr(chatState.errorViewTitle)
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 16
                    font.weight: Font.ExtraBold
                    color: AppColors.surfaceForeground
                }

                Item { width: 1; height: 10 }

                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 8

                    BusyIndicator {
                        visible: chatState.errorViewActive
                        running: visible
                        width: 16
                        height: 16
                        anchors.verticalCenter: parent.verticalCenter
                    }

                    Text {
                        objectName: "groupChatErrorStatus"
                        width: Math.min(implicitWidth, errorColumn.width - (chatState.errorViewActive ? 24 : 0))
                        horizontalAlignment: Text.AlignHCenter
                        text: chatState.errorViewStatus
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 13
                        color: AppColors.surfaceForegroundVariant
                    }
                }

                Item { width: 1; height: chatState.errorViewActive ? 0 : 16 }

                Button {
                    objectName: "groupChatErrorRefresh"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: !chatState.errorViewActive
                    highlighted: true
                    icon.name: "refresh"
                    text: qsTr("Обновить")
                    onClicked: chatState.refreshManually()
                }
            }
        }
    }
}
