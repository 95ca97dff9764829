pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQml.Models
import Quorvinel.Core.Ui
import Quorvinel.Messages.Hub
import Quorvinel.Shell.Downloads

// The messages hub: the header with its actions and the tab bar, the
// conversation toolbar, the four pages and, on the desktop, the settings
// rail at the right; all of it over one state object that loads the lists
// and keeps them current.
Rectangle {
    id: screen
    objectName: "messagesHubScreen"

    property int startSection: 0
    readonly property MessagesHubScreenState hub: hubState
    readonly property bool showsRail: screen.FormFactor.isDesktop && !hubState.messagesCompactMode

    color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground

    // The header menu's five entries, in their order, with their icons.
    function menuEntries(): var {
        return screen.entriesOf([qsTr("Создать беседу"), qsTr("Добавить пользователя"), qsTr("Избранное"),
                                 qsTr("Заблокированные"), qsTr("Настройки сообщений")],
                                ["forum", "person_add", "bookmark", "block", "tune"]);
    }
    function entriesOf(labels: var, glyphs: var): var {
        const entries = [];
        for (let i = 0; i < labels.length; ++i) {
            const action = i;
            entries.push({ label: labels[i], glyph: glyphs[i], run: function() { hubState.runMenuAction(action) } });
        }
        return entries;
    }

    // The compact mode's menu and the friends filter sheet are made when first
    // asked for: made with the hub, they held its opening for what most
    // visits never open.
    property Menu headerMenu: null
    property FriendsFilterSheet friendsFilterSheet: null

    // The page of the tab the hub opens on is made with the hub, as its
    // first frame shows it; the three aside are built after it, over the
    // next frames, where the window incubates between them (at once where
    // nothing does).
    // The state knows its opening tab once the screen is complete.
    property int leadPage: -1
    property bool restOfPagesWanted: false
    Component.onCompleted: {
        screen.leadPage = hubState.currentTab;
        restOfPages.start();
    }
    Timer {
        id: restOfPages
        interval: 0
        onTriggered: screen.restOfPagesWanted = true
    }

    MessagesHubScreenState {
        id: hubState
        objectName: "messagesHubScreenState"
        startSection: screen.startSection
        view: screen
        onCurrentTabChanged: pages.currentIndex = hubState.currentTab
    }

    // On TV the hub stands centred under 1560 with the TV page padding;
    // elsewhere the frame's box is the whole screen. The header, pages and
    // rail take the frame's box.
    AdaptivePageFrame {
        id: frame
        objectName: "messagesHubFrame"
        anchors.fill: parent
        maximumWidth: 1560
    }

    Item {
        id: main
        x: frame.bodyBox.x
        y: frame.bodyBox.y
        height: frame.bodyBox.height
        width: Math.max(0, (screen.showsRail ? rail.x : frame.bodyBox.x + frame.bodyBox.width) - main.x)

        // Header: the title and the actions, the tab bar under them.
        Item {
            id: header
            objectName: "messagesHubHeader"
            width: parent.width
            height: 56 + 50

            Text {
                objectName: "messagesHubTitle"
                x: 16
                y: 12
                // The title takes the room the actions leave.
                width: Math.max(0, headerActions.x - 8 - x)
                elide: Text.ElideRight
                text: qsTr("Сообщения")
                color: AppColors.surfaceForeground
                font.pixelSize: 22
                font.weight: Font.Black
            }
            Row {
                id: headerActions
                anchors.right: parent.right
                anchors.rightMargin: 8
                y: 8
                spacing: 2
                // Takes no room while nothing downloads.
                DownloadsIndicator {
                    objectName: "messagesHubDownloads"
                    anchors.verticalCenter: parent.verticalCenter
                }
                HubIconButton {
                    objectName: "messagesHubCompactButton"
                    glyph: hubState.messagesCompactMode ? "desktop_windows" : "smartphone"
                    tip: hubState.messagesCompactMode ? qsTr("Вернуть обычное окно") : qsTr("Мобильный режим сообщений")
                    onClicked: hubState.toggleCompactModePage()
                }
                HubIconButton {
                    objectName: "messagesHubTestNotifications"
                    visible: hubState.supportStaff
                    glyph: "bug_report"
                    tip: qsTr("Тест уведомлений")
                    onClicked: hubState.runNotificationTest()
                }
                HubIconButton {
                    objectName: "messagesHubArchive"
                    glyph: "archive"
                    tip: qsTr("Архив")
                    onClicked: hubState.openArchivePage()
                }
                HubIconButton {
                    id: menuButton
                    objectName: "messagesHubMenu"
                    visible: !screen.showsRail
                    glyph: "more_vert"
                    tip: qsTr("Меню")
                    onClicked: {
                        if (!screen.headerMenu)
                            screen.headerMenu = headerMenuComponent.createObject(menuButton) as Menu;
                        screen.headerMenu.open();
                    }
                    Component {
                        id: headerMenuComponent
                        Menu {
                            objectName: "messagesHubHeaderMenu"
                            y: menuButton.height
                            Repeater {
                                model: screen.menuEntries()
                                MenuItem {
                                    id: menuItem
                                    required property var modelData
                                    objectName: "messagesHubMenuEntry_" + menuItem.modelData.glyph
                                    height: 48
                                    text: menuItem.modelData.label
                                    icon.name: menuItem.modelData.glyph
                                    onTriggered: menuItem.modelData.run()
                                }
                            }
                        }
                    }
                }
            }

            // Tab bar.
            Item {
                objectName: "messagesHubTabBar"
                y: 56
                x: 12
                width: parent.width - 24
                height: 50
                Flickable {
                    width: parent.width - supportButton.width - 8
                    height: parent.height
                    contentWidth: chips.implicitWidth
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    Row {
                        id: chips
                        height: parent.height
                        spacing: 14
                        HubTabChip {
                            objectName: "messagesHubChipAll"
                            label: qsTr("Все")
                            page: 0
                            count: hubState.allBadge
                            current: hubState.currentTab === 0
                            onTapped: hubState.selectTab(0)
                        }
                        HubTabChip {
                            objectName: "messagesHubChipFriends"
                            label: qsTr("Друзья")
                            page: 1
                            count: hubState.friendsBadge
                            current: hubState.currentTab === 1
                            onTapped: hubState.selectTab(1)
                        }
                        HubTabChip {
                            objectName: "messagesHubChipChats"
                            label: qsTr("Беседы")
                            page: 2
                            count: hubState.groupChatsBadge
                            current: hubState.currentTab === 2
                            onTapped: hubState.selectTab(2)
                        }
                    }
                }
                Rectangle {
                    id: supportButton
                    objectName: "messagesHubSupportButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 42
                    height: 42
                    radius: 21
                    color: hubState.currentTab === 3 ? Qt.alpha(AppColors.primary, 0.16) : Qt.alpha(AppColors.surfaceForeground, 0.06)
                    AppIcon {
                        anchors.centerIn: parent
                        name: "support_agent"
                        size: 22
                        color: hubState.currentTab === 3 ? AppColors.primaryText : AppColors.surfaceForeground
                    }
                    Rectangle {
                        objectName: "messagesHubSupportBadge"
                        visible: hubState.supportBadge > 0
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.rightMargin: -4
                        anchors.topMargin: -2
                        width: Math.max(18, supportBadgeText.implicitWidth + 8)
                        height: 18
                        radius: 9
                        color: AppColors.error
                        Text {
                            id: supportBadgeText
                            objectName: "messagesHubSupportBadgeText"
                            anchors.centerIn: parent
                            text: hubState.supportBadgeText
                            color: AppColors.errorForeground
                            font.pixelSize: 10
                            font.weight: Font.Black
                        }
                    }
                    AbstractButton {
                        id: supportPress
                        objectName: "messagesHubSupportPress"
                        anchors.fill: parent
                        onClicked: hubState.selectTab(3)
                    }
                    FocusRing { shown: supportPress.visualFocus }
                }
            }
        }

        HubConversationToolbar {
            id: toolbar
            objectName: "messagesHubToolbar"
            hub: hubState
            visible: hubState.currentTab !== 1
            anchors.top: header.bottom
            anchors.topMargin: 6
            x: 12
            width: main.width - 24
        }
        FriendsToolbar {
            id: friendsToolbar
            objectName: "friendsToolbar"
            hub: hubState
            visible: hubState.currentTab === 1
            anchors.top: header.bottom
            anchors.topMargin: 6
            x: 12
            width: main.width - 24
            onFiltersRequested: {
                if (!screen.friendsFilterSheet)
                    screen.friendsFilterSheet = friendsFilterSheetComponent.createObject(main, { hub: hubState }) as FriendsFilterSheet;
                screen.friendsFilterSheet.show();
            }
        }
        Component {
            id: friendsFilterSheetComponent
            FriendsFilterSheet {
                objectName: "friendsFilterSheet"
            }
        }
        ProgressBar {
            objectName: "messagesHubLoadingLine"
            visible: hubState.showsLoadingLine
            indeterminate: true
            anchors.top: toolbar.bottom
            anchors.topMargin: 4
            width: main.width
            height: 1.5
        }

        // Once the width change has been laid out.
        Timer {
            id: keepHubPageSoon
            interval: 0
            onTriggered: pages.keepHubPage()
        }
        ListView {
            id: pages
            objectName: "messagesHubPages"
            anchors.top: toolbar.bottom
            anchors.topMargin: 8
            anchors.bottom: parent.bottom
            // The pages end above the phone's floating navigation bar.
            anchors.bottomMargin: pages.FormFactor.navBarContentPadding > 0 ? pages.FormFactor.navBarContentPadding + 18 : 0
            width: main.width
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            highlightMoveDuration: 300
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            currentIndex: 0
            Component.onCompleted: pages.positionViewAtIndex(hubState.currentTab, ListView.Beginning)
            // Only a swipe picks the page here: a width change (the compact
            // mode, the rail, a resized window) leaves the old offset over
            // another page, which would be taken for a choice; the view is
            // put back on the hub's page instead.
            onCurrentIndexChanged: {
                if (pages.moving)
                    hubState.selectTab(pages.currentIndex);
                else if (pages.currentIndex !== hubState.currentTab)
                    keepHubPageSoon.restart();
            }
            onMovementEnded: hubState.selectTab(pages.currentIndex)
            onWidthChanged: keepHubPageSoon.restart()
            function keepHubPage() {
                if (pages.moving)
                    return;
                pages.currentIndex = hubState.currentTab;
                pages.positionViewAtIndex(hubState.currentTab, ListView.Beginning);
            }
            Component {
                id: dialogsPage
                HubDialogsPage {
                    objectName: "messagesHubDialogsPage"
                    width: pages.width
                    height: pages.height
                    hub: hubState
                }
            }
            Component {
                id: friendsPage
                HubFriendsPage {
                    objectName: "messagesHubFriendsPage"
                    width: pages.width
                    height: pages.height
                    hub: hubState
                }
            }
            Component {
                id: chatsPage
                HubGroupChatsPage {
                    objectName: "messagesHubChatsPage"
                    width: pages.width
                    height: pages.height
                    hub: hubState
                }
            }
            Component {
                id: supportPage
                HubDialogsPage {
                    objectName: "messagesHubSupportPage"
                    width: pages.width
                    height: pages.height
                    hub: hubState
                    supportPage: true
                }
            }
            model: ObjectModel {
                Item {
                    objectName: "messagesHubPageHolder0"
                    width: pages.width
                    height: pages.height
                    // Only the page shown runs its animations.
                    TickerScope.active: hubState.currentTab === 0
                    Repeater {
                        model: screen.leadPage === 0 ? 1 : 0
                        delegate: dialogsPage
                    }
                    IncubatedSlot {
                        active: screen.restOfPagesWanted && screen.leadPage !== 0
                        delegate: dialogsPage
                    }
                }
                Item {
                    objectName: "messagesHubPageHolder1"
                    width: pages.width
                    height: pages.height
                    // Only the page shown runs its animations.
                    TickerScope.active: hubState.currentTab === 1
                    Repeater {
                        model: screen.leadPage === 1 ? 1 : 0
                        delegate: friendsPage
                    }
                    IncubatedSlot {
                        active: screen.restOfPagesWanted && screen.leadPage !== 1
                        delegate: friendsPage
                    }
                }
                Item {
                    objectName: "messagesHubPageHolder2"
                    width: pages.width
                    height: pages.height
                    // Only the page shown runs its animations.
                    TickerScope.active: hubState.currentTab === 2
                    Repeater {
                        model: screen.leadPage === 2 ? 1 : 0
                        delegate: chatsPage
                    }
                    IncubatedSlot {
                        active: screen.restOfPagesWanted && screen.leadPage !== 2
                        delegate: chatsPage
                    }
                }
                Item {
                    objectName: "messagesHubPageHolder3"
                    width: pages.width
                    height: pages.height
                    // Only the page shown runs its animations.
                    TickerScope.active: hubState.currentTab === 3
                    Repeater {
                        model: screen.leadPage === 3 ? 1 : 0
                        delegate: supportPage
                    }
                    IncubatedSlot {
                        active: screen.restOfPagesWanted && screen.leadPage !== 3
                        delegate: supportPage
                    }
                }
            }
        }
    }

    HubSettingsRail {
        id: rail
        objectName: "messagesSettingsRail"
        visible: screen.showsRail
        hub: hubState
        x: frame.bodyBox.x + frame.bodyBox.width - rail.width
        y: frame.bodyBox.y
        height: frame.bodyBox.height
    }
}
