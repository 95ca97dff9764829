pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// The wide desktop layout's column at the left edge: continue watching (while
// the recently-viewed switch is on), the navigation entries, the community
// links, the daily-wheel teaser and, signed in, the recent comments on the
// user's posts. It keeps nothing itself: `dashboard` is the root's.
Rectangle {
    id: column
    required property int selectedTab
    required property int unreadTotal
    required property bool signedIn
    required property var comments
    property var dashboard: null
    signal tabTapped(int index)

    readonly property bool hasBackdrop: column.AppScopes.hasAppBackdrop
    readonly property int cwTab: column.dashboard ? column.dashboard.continueWatchingTab : 0
    readonly property var recentCards: column.dashboard ? column.dashboard.recentCards : []
    readonly property var voiceOverCards: column.dashboard ? column.dashboard.voiceOverCards : []
    readonly property bool cwLoading: column.dashboard ? column.dashboard.continueWatchingLoading : false
    readonly property bool loadingBoxShown: column.cwLoading && column.recentCards.length === 0
                                            && column.voiceOverCards.length === 0

    width: 268
    color: column.hasBackdrop ? AppColors.backdropAwareSurface(true, AppColors.dark, 0.52, 0.64) : AppColors.pageBackground

    Rectangle {
        objectName: "wideDashboardBorder"
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Qt.alpha(AppColors.outline, 0.2)
    }

    readonly property var entries: [
        { tab: 0, label: qsTrId("nav_home"), icon: "movie" },
        { tab: 1, label: qsTrId("nav_schedule"), icon: "calendar_today" },
        { tab: 3, label: qsTrId("nav_profile"), icon: "person_outline" },
        { tab: 2, label: qsTrId("nav_my_list"), icon: "favorite_border" },
        { tab: 5, label: qsTr("Турниры"), icon: "emoji_events" },
        { tab: 4, label: qsTrId("messages"), icon: "chat_bubble_outline" }
    ]

    Connections {
        target: column.dashboard
        function onClearConfirmRequested(title, text, cancelLabel, confirmLabel) {
            clearDialog.title = title;
            clearDialog.text = text;
            clearDialog.cancelLabel = cancelLabel;
            clearDialog.confirmLabel = confirmLabel;
            clearDialog.open();
        }
    }

    ClearProgressConfirmDialog {
        id: clearDialog
        onAnswered: confirmed => {
            if (column.dashboard)
                column.dashboard.answerClearConfirm(confirmed);
        }
    }

    AppFlickable {
        id: flick
        anchors.fill: parent
        anchors.margins: 14
        anchors.rightMargin: 15
        contentHeight: content.implicitHeight
        clip: true

        Column {
            id: content
            width: flick.width

            Column {
                objectName: "wideContinueWatching"
                visible: column.dashboard !== null && column.dashboard.continueWatchingShown
                width: content.width
                Item {
                    width: parent.width
                    height: 22
                    Text {
                        width: parent.width - 20
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Продолжить просмотр")
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: AppColors.surfaceForeground
                        font.weight: Font.ExtraBold
                        font.pixelSize: 16
                    }
                    AppBusyIndicator {
                        objectName: "continueWatchingHeaderRing"
                        // The control's own padding would leave a still 4 px dot.
                        padding: 0
                        visible: column.cwLoading
                        running: column.cwLoading
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: 16
                        height: 16
                    }
                }
                Item { width: 1; height: 8 }
                ContinueWatchingTabs {
                    width: parent.width
                    selected: column.cwTab
                    recentCount: column.recentCards.length
                    voiceOverCount: column.voiceOverCards.length
                    onTabTapped: index => column.dashboard.selectContinueWatchingTab(index)
                }
                Item { width: 1; height: 10 }
                Item {
                    objectName: "continueWatchingLoadingBox"
                    visible: column.loadingBoxShown
                    width: parent.width
                    height: column.loadingBoxShown ? 238 : 0
                    AppBusyIndicator { anchors.centerIn: parent; running: parent.visible; width: 28; height: 28 }
                }
                ContinueWatchingCarousel {
                    visible: !column.loadingBoxShown && column.cwTab === 0 && column.recentCards.length > 0
                    width: parent.width
                    dashboard: column.dashboard
                    list: 0
                    cards: column.recentCards
                    page: column.dashboard ? column.dashboard.recentPage : 0
                }
                ContinueWatchingCarousel {
                    visible: !column.loadingBoxShown && column.cwTab === 1 && column.voiceOverCards.length > 0
                    width: parent.width
                    dashboard: column.dashboard
                    list: 1
                    cards: column.voiceOverCards
                    page: column.dashboard ? column.dashboard.voiceOverPage : 0
                }
                Rectangle {
                    objectName: "continueWatchingEmpty"
                    readonly property bool voice: column.cwTab === 1
                    // Sized from the condition, not from being visible: hidden
                    // behind a pushed page it would otherwise lay out again.
                    readonly property bool shown: !column.loadingBoxShown
                             && (voice ? column.voiceOverCards.length === 0 : column.recentCards.length === 0)
                    visible: shown
                    width: parent.width
                    height: shown ? emptyText.implicitHeight + 28 : 0
                    radius: 20
                    color: "transparent"
                    border.width: 1
                    border.color: Qt.alpha(AppColors.outlineVariant, 0.3)
                    Text {
                        id: emptyText
                        x: 14
                        y: 14
                        width: parent.width - 28
                        text: parent.voice ? qsTr("Серии из плеера озвучек появятся здесь после просмотра Kodik.")
                                           : qsTr("Недавние просмотры появятся здесь после первого продолжения серии.")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        lineHeight: 1.3
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 12
                    }
                }
                Item { width: 1; height: 18 }
            }

            // 6 below each entry.
            Column {
                objectName: "wideNavEntries"
                width: content.width
                spacing: 6
                bottomPadding: 6
                Repeater {
                    model: column.entries
                    delegate: WideSidebarNavEntry {
                        id: entry
                        required property var modelData
                        objectName: "wideNavEntry" + entry.modelData.tab
                        visible: entry.modelData.tab !== 4 || column.signedIn
                        width: content.width
                        icon: entry.modelData.icon
                        label: entry.modelData.label
                        selected: column.selectedTab === entry.modelData.tab
                        badge: entry.modelData.tab === 4 ? column.unreadTotal : 0
                        onTapped: {
                            if (entry.modelData.tab !== column.selectedTab)
                                column.tabTapped(entry.modelData.tab);
                        }
                    }
                }
            }

            Item { width: 1; height: 18 }
            CommunityLinksCard {
                width: content.width
                expanded: column.dashboard ? column.dashboard.communityExpanded : false
                links: column.dashboard ? column.dashboard.communityLinks : []
                onHeaderTapped: column.dashboard.toggleCommunity()
                onLinkTapped: link => column.dashboard.openLink(link)
                onShareTapped: column.dashboard.shareApp()
            }
            Item { width: 1; height: 12 }
            DailyWheelTeaserCard {
                width: content.width
                subtitle: column.dashboard ? column.dashboard.teaserSubtitle : ""
                badgeShown: column.dashboard ? column.dashboard.teaserBadgeShown : false
                badgeCount: column.dashboard ? column.dashboard.teaserBadgeCount : 0
                iconActive: column.dashboard ? column.dashboard.teaserIconActive : false
                spinsAccent: column.dashboard ? column.dashboard.teaserSpinsAccent : false
                bonusLine: column.dashboard ? column.dashboard.teaserBonusLine : ""
                onTapped: column.dashboard.openDailyWheel()
            }
            Item { width: 1; height: column.signedIn ? 12 : 0 }
            RecentPostCommentsCard {
                visible: column.signedIn
                width: content.width
                comments: column.comments
                onRefreshTapped: column.dashboard.refreshComments()
                onCommentTapped: postId => column.dashboard.openPost(postId)
            }
            Item { width: 1; height: 14 }
        }
    }
}
