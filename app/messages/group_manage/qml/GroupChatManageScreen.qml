pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Messages.GroupManage

// A group chat's management screen ("Управление беседой") or its
// information screen ("Информация о беседе"): the chat, its settings and
// actions by the viewer's standing, and its members. Narrow: one column;
// wide: a settings panel with two columns, then the members on panels.
Page {
    id: page
    objectName: "groupChatManageScreen"
    property var chat
    property bool infoOnly: false
    signal closed(var result)

    readonly property real screenW: page.Window.width > 0 ? page.Window.width : page.width
    readonly property real screenH: page.Window.height > 0 ? page.Window.height : page.height
    readonly property var rules: manage.rules
    readonly property real iconSize: manage.compact ? 20 : 22

    function back() {
        if (page.StackView.view) page.StackView.view.pop();
    }

    background: Rectangle { color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground }

    GroupChatManageScreenState {
        id: manage
        objectName: "groupChatManageState"
        view: page
        chat: page.chat
        infoOnly: page.infoOnly
        screenWidth: page.screenW
        screenHeight: page.screenH
        topRoute: !page.StackView.view || page.StackView.status === StackView.Active
        onCloseRequested: (result) => {
            page.closed(result);
            page.back();
        }
    }
    Component.onDestruction: manage.dispose()

    header: GroupManageTopBar {
        title: manage.screenTitle
        onBack: page.back()
        ToolButton {
            objectName: "groupChatReportButton"
            visible: manage.canReport
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            contentItem: AppIcon { name: "flag"; size: 22; color: AppColors.surfaceForeground }
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Пожаловаться")
            Accessible.name: qsTr("Пожаловаться")
            onClicked: manage.requestReport()
        }
    }

    AppBusyIndicator {
        objectName: "groupChatManageLoading"
        anchors.centerIn: parent
        visible: manage.loading
        running: visible
    }
    Text {
        objectName: "groupChatManageError"
        visible: !manage.loading && manage.hasError
        anchors.fill: parent
        anchors.margins: 16
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: manage.errorText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppColors.surfaceForeground
        font.pixelSize: 15
    }

    AppFlickable {
        id: scroller
        objectName: "groupChatManageList"
        visible: !manage.loading && !manage.hasError
        anchors.fill: parent
        contentWidth: width
        contentHeight: (manage.wide ? wideColumn.height : narrowColumn.height) + 24
        onContentYChanged: manage.onScroll(scroller.contentHeight, scroller.contentY, scroller.height)
        onContentHeightChanged: manage.onScroll(scroller.contentHeight, scroller.contentY, scroller.height)

        // Narrow: one column.
        Column {
            id: narrowColumn
            objectName: "groupChatManageNarrow"
            visible: !manage.wide
            width: scroller.width
            topPadding: 16
            spacing: 0

            GroupChatManageHeader {
                manage: manage
                width: parent.width - 32
                x: 16
            }
            Item { width: 1; height: 12 }
            Rectangle { width: parent.width; height: 1; color: AppColors.outlineVariant }
            SectionLabel { text: qsTr("Основное") }
            NotificationsRow { objectName: "groupChatNotificationsRow"; holder: manage }
            RetentionRow { objectName: "groupChatRetentionRow"; holder: manage }
            LeaveRow { objectName: "groupChatLeaveRow"; holder: manage }

            Column {
                width: parent.width
                visible: page.rules.manageSection
                Rectangle { width: parent.width; height: 1; color: AppColors.outlineVariant }
                SectionLabel { text: qsTr("Управление") }
                GroupChatSettingRow {
                    objectName: "groupChatAddModeratorRow"
                    visible: page.rules.addModerator
                    glyph: "add_moderator"
                    title: qsTr("Добавить модератора")
                    subtitle: qsTr("Модераторы могут управлять чатом во время работы")
                    enabled: !manage.busy
                    onActivated: manage.requestAddModerator()
                }
                GroupChatSettingRow {
                    objectName: "groupChatRenameRow"
                    visible: page.rules.renameAndAvatar
                    glyph: "edit"
                    title: qsTr("Изменить название")
                    enabled: !manage.busy
                    onActivated: manage.requestRename()
                }
                GroupChatSettingRow {
                    objectName: "groupChatAvatarRow"
                    visible: page.rules.renameAndAvatar
                    glyph: "image"
                    title: qsTr("Изменить аватар")
                    enabled: !manage.busy
                    onActivated: manage.requestAvatar()
                }
                GroupChatSettingRow {
                    objectName: "groupChatCloseRow"
                    visible: page.rules.closeSwitch
                    glyph: "lock"
                    title: qsTr("Закрыть беседу (писать могут только создатель и модераторы)")
                    hasSwitch: true
                    switchChecked: manage.isClosed
                    enabled: !manage.busy
                    onToggled: (on) => manage.requestClosed(on)
                }
                GroupChatSettingRow {
                    objectName: "groupChatDeleteRow"
                    visible: page.rules.deleteChat
                    glyph: "delete"
                    danger: true
                    title: qsTr("Удалить беседу")
                    enabled: !manage.busy
                    onActivated: manage.requestDelete()
                }
                GroupChatSettingRow {
                    objectName: "groupChatAddMemberRow"
                    visible: page.rules.addMember
                    glyph: "person_add"
                    title: qsTr("Добавить участника")
                    subtitle: manage.addMemberSubtitle
                    enabled: !manage.busy
                    onActivated: manage.requestAddMember()
                }
                HistoryRow { objectName: "groupChatHistoryRow"; holder: manage }
                GroupChatSettingRow {
                    objectName: "groupChatBlockedRow"
                    visible: page.rules.blocked
                    glyph: "block"
                    title: qsTr("Заблокированные")
                    subtitle: qsTr("Временные и постоянные блокировки")
                    enabled: !manage.busy
                    onActivated: manage.requestBlockedMembers()
                }
            }
            Rectangle { width: parent.width; height: 1; color: AppColors.outlineVariant }
            MembersHeader { holder: manage; width: parent.width - 32; x: 16 }
            Item { width: 1; height: 4 }
            Repeater {
                model: manage.wide ? [] : manage.memberRows
                GroupChatMemberRow {
                    required property var modelData
                    member: modelData
                    width: narrowColumn.width
                    onActivated: (userId) => manage.openProfile(userId)
                    onActionChosen: (userId, code) => manage.requestMemberAction(userId, code)
                    onMenuShown: (shown) => manage.setMemberMenuShown(shown)
                }
            }
            GroupChatMembersFooter { objectName: "groupChatNarrowFooter"; manage: manage; width: parent.width }
        }

        // Wide: the settings panel, the members header, the members.
        Column {
            id: wideColumn
            objectName: "groupChatManageWide"
            visible: manage.wide
            width: Math.min(manage.contentMaxWidth, scroller.width)
            x: (scroller.width - width) / 2
            topPadding: 16
            spacing: manage.compact ? 8 : 12

            GroupChatPanelSurface {
                id: settingsPanel
                objectName: "groupChatSettingsPanel"
                width: parent.width
                height: panelBody.implicitHeight + 32
                radius: 22
                Column {
                    id: panelBody
                    x: 16
                    y: 16
                    width: settingsPanel.width - 32
                    spacing: manage.compact ? 10 : 16
                    GroupChatManageHeader {
                        manage: manage
                        inRow: true
                        avatarRadius: manage.compact ? 34 : 44
                        width: parent.width
                    }
                    Row {
                        width: parent.width
                        spacing: 12
                        readonly property real share: (width - 25) / (manage.compact ? 20 : 18)
                        Column {
                            width: parent.share * (manage.compact ? 11 : 10)
                            NotificationsRow { objectName: "groupChatWideNotificationsRow"; holder: manage }
                            RetentionRow { objectName: "groupChatWideRetentionRow"; holder: manage }
                            LeaveRow { objectName: "groupChatWideLeaveRow"; holder: manage }
                            HistoryRow { objectName: "groupChatWideHistoryRow"; holder: manage }
                        }
                        Rectangle {
                            width: 1
                            height: rightColumn.height
                            color: AppColors.outlineVariant
                        }
                        Column {
                            id: rightColumn
                            width: parent.share * (manage.compact ? 9 : 8)
                            spacing: 8
                            GroupChatActionCard {
                                objectName: "groupChatAddModeratorCard"
                                visible: page.rules.addModerator
                                glyph: "add_moderator"
                                iconSize: page.iconSize
                                title: qsTr("Добавить модератора")
                                subtitle: qsTr("Модераторы могут управлять чатом во время работы")
                                enabled: !manage.busy
                                onActivated: manage.requestAddModerator()
                            }
                            GroupChatActionCard {
                                objectName: "groupChatAddMemberCard"
                                visible: page.rules.wideAddMember
                                glyph: "person_add"
                                iconSize: page.iconSize
                                title: qsTr("Добавить участника")
                                subtitle: manage.addMemberSubtitle
                                enabled: !manage.busy
                                onActivated: manage.requestAddMember()
                            }
                            GroupChatActionCard {
                                objectName: "groupChatBlockedCard"
                                visible: page.rules.blocked
                                glyph: "block"
                                iconSize: page.iconSize
                                title: qsTr("Заблокированные")
                                subtitle: qsTr("Временные и постоянные блокировки")
                                enabled: !manage.busy
                                onActivated: manage.requestBlockedMembers()
                            }
                            GroupChatActionCard {
                                objectName: "groupChatRolesCard"
                                visible: page.rules.rolesCard
                                accent: true
                                glyph: "admin_panel_settings"
                                iconSize: page.iconSize
                                title: qsTr("Роли и права")
                                subtitle: qsTr("Настройка прав администраторов")
                                onActivated: manage.requestRolesSheet()
                            }
                            GroupChatActionCard {
                                objectName: "groupChatPlaceholderCard"
                                visible: page.rules.placeholderCard
                                inert: true
                                glyph: "groups"
                                iconSize: page.iconSize
                                title: manage.screenTitle
                                subtitle: qsTr("Основные настройки беседы")
                            }
                        }
                    }
                }
            }
            MembersHeader { holder: manage; width: parent.width; wideLayout: true }
            Repeater {
                model: manage.wide ? manage.memberRows : []
                GroupChatMemberRow {
                    required property var modelData
                    member: modelData
                    panel: true
                    width: wideColumn.width
                    onActivated: (userId) => manage.openProfile(userId)
                    onActionChosen: (userId, code) => manage.requestMemberAction(userId, code)
                    onMenuShown: (shown) => manage.setMemberMenuShown(shown)
                }
            }
            GroupChatMembersFooter { objectName: "groupChatWideFooter"; manage: manage; width: parent.width }
        }
    }

    component SectionLabel: Text {
        width: parent ? parent.width : 0
        leftPadding: 16
        topPadding: 14
        bottomPadding: 6
        textFormat: Text.PlainText
        color: AppColors.primaryText
        font.pixelSize: 13
        font.weight: Font.Bold
    }
    component NotificationsRow: GroupChatSettingRow {
        required property GroupChatManageScreenState holder
        width: parent ? parent.width : 0
        iconSize: holder.compact ? 20 : 22
        glyph: holder.notificationsOn ? "notifications_active" : "notifications_off"
        title: holder.evening ? qsTr("Напоминание об открытии") : qsTr("Уведомления")
        subtitle: holder.evening ? qsTr("Каждый день в 21:00") : qsTr("Показывать уведомления из этой беседы")
        hasSwitch: true
        switchChecked: holder.notificationsOn
        enabled: !holder.busy
        onToggled: (on) => holder.requestNotifications(on)
    }
    component RetentionRow: GroupChatSettingRow {
        required property GroupChatManageScreenState holder
        width: parent ? parent.width : 0
        visible: holder.rules.retentionRow
        iconSize: holder.compact ? 20 : 22
        glyph: "auto_delete"
        title: qsTr("Автоудаление сообщений")
        subtitle: holder.retentionSubtitle
        chevron: holder.rules.retentionChangeable
        inert: !holder.rules.retentionChangeable
        enabled: !holder.rules.retentionChangeable || !holder.busy
        onActivated: holder.requestRetention()
    }
    component LeaveRow: GroupChatSettingRow {
        required property GroupChatManageScreenState holder
        width: parent ? parent.width : 0
        visible: holder.rules.leaveRow
        iconSize: holder.compact ? 20 : 22
        glyph: "logout"
        danger: true
        title: qsTr("Покинуть беседу")
        enabled: !holder.busy
        onActivated: holder.requestLeave()
    }
    component HistoryRow: GroupChatSettingRow {
        required property GroupChatManageScreenState holder
        width: parent ? parent.width : 0
        visible: holder.rules.history
        iconSize: holder.compact ? 20 : 22
        glyph: "history"
        title: qsTr("История действий")
        onActivated: holder.requestActionHistory()
    }
    // The members title with its spinner and, for a moderator, the search
    // field: beside the title (3 to 5) when narrow, 34 % of the screen
    // (300 to 430) at the end when wide.
    component MembersHeader: Item {
        id: membersHeader
        required property GroupChatManageScreenState holder
        property bool wideLayout: false
        readonly property bool searchShown: membersHeader.holder.canModerate
        readonly property real searchWidth: !membersHeader.searchShown ? 0
            : membersHeader.wideLayout ? Math.min(membersHeader.width * 0.6, Math.max(300, Math.min(430, page.screenW * 0.34)))
            : (membersHeader.width - 12) * 5 / 8
        height: membersHeader.searchShown ? 56 : 44
        Item {
            id: titleBox
            anchors.left: parent.left
            anchors.right: searchField.visible ? searchField.left : parent.right
            anchors.rightMargin: searchField.visible ? 12 : 0
            height: parent.height
            Text {
                id: membersTitle
                objectName: "groupChatMembersTitle"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - 28)
                text: membersHeader.holder.membersTitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: AppColors.surfaceForeground
                font.pixelSize: 17
                font.weight: Font.Bold
            }
            AppBusyIndicator {
                objectName: "groupChatMembersSpinner"
                visible: membersHeader.holder.membersLoading
                running: visible
                width: 18
                height: 18
                anchors.left: membersTitle.right
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        GroupChatMemberSearchField {
            id: searchField
            objectName: membersHeader.wideLayout ? "groupChatWideMemberSearch" : "groupChatMemberSearch"
            visible: membersHeader.searchShown
            manage: membersHeader.holder
            standsOnPanel: membersHeader.wideLayout
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: membersHeader.searchWidth
            height: 44
        }
    }
}
