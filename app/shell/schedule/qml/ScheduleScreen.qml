import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Shell.Schedule

// The root's schedule tab: the header, the shown day's list with pull to
// refresh and sideways swipes, and on the desktop the right rail.
Item {
    id: screen
    objectName: "schedule-screen"
    // The root screen's state: its guest sign-in sheet and its settings route.
    property var rootState: null
    property var guestSignInAction: null
    property bool showHeader: !FormFactor.isTv
    property real bottomPadding: 0

    readonly property bool desktop: FormFactor.isDesktop
    // The window's orientation, not the tab's: the root's bars take from the tab.
    readonly property bool landscape: screen.Window.width > screen.Window.height
    readonly property alias screenState: state

    ScheduleScreenState {
        id: state
        view: screen
        onScrollToTopRequested: scrollToTop.restart()
        onGuestSignInRequested: {
            const signIn = screen.guestSignInAction;
            if (typeof signIn === "function")
                signIn();
            else if (screen.rootState)
                screen.rootState.promptSignInFromTab();
        }
        onSettingsRequested: if (screen.rootState) screen.rootState.requestSettings()
        onRefreshFinished: list.refreshing = false
    }
    Component.onCompleted: state.start()
    Component.onDestruction: state.dispose()

    function openDayPicker() {
        const sheet = pickerComponent.createObject(screen.Window.window ? screen.Window.window.contentItem : screen,
                                                   { rows: state.dayPickerRows() });
        sheet.closed.connect(function() {
            const key = sheet.chosen;
            sheet.destroy();
            if (key.length > 0)
                state.selectDay(key);
        });
        sheet.open();
        return sheet;
    }

    // After the frame that shows the new day.
    Timer {
        id: scrollToTop
        interval: 0
        onTriggered: list.contentY = -list.topMargin
    }

    Component {
        id: pickerComponent
        ScheduleDayPickerSheet {}
    }

    ScheduleHeaderBar {
        id: header
        visible: screen.showHeader
        width: screen.desktop ? screen.width - rail.width : screen.width
        height: visible ? implicitHeight : 0
        signedIn: state.signedIn
        action: function() { state.onHeaderAction(); }
    }

    Item {
        id: body
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        width: screen.desktop ? screen.width - rail.width : screen.width

        BusyIndicator {
            objectName: "schedule-loading"
            anchors.centerIn: parent
            visible: state.loading && state.visibleCount === 0
            running: visible
        }
        LoadErrorPanel {
            objectName: "schedule-load-error"
            anchors.fill: parent
            visible: !state.loading && state.hasError && state.visibleCount === 0
            title: qsTr("Не удалось загрузить расписание")
            details: state.error
            retryEnabled: true
            onRetried: {
                list.refreshing = true;
                state.refreshFromView("retry_after_error", true);
            }
        }

        Flickable {
            id: list
            objectName: "schedule-list"
            property bool refreshing: false
            property real swipeStartMs: 0
            anchors.fill: parent
            visible: !(state.loading && state.visibleCount === 0) && !(state.hasError && state.visibleCount === 0)
            clip: true
            contentWidth: width
            contentHeight: column.height + 32 + screen.bottomPadding
            // Always scrollable, so an empty day can still be pulled.
            boundsBehavior: Flickable.DragOverBounds
            flickableDirection: Flickable.VerticalFlick
            onContentYChanged: state.listScrolled(list.contentY, Math.max(0, list.contentHeight - list.height))
            onDragEnded: {
                if (list.contentY < -70 && !list.refreshing) {
                    list.refreshing = true;
                    state.refreshFromView("pull_to_refresh", true);
                }
            }
            ScrollBar.vertical: AppScrollBar {}

            BusyIndicator {
                objectName: "schedule-pull-indicator"
                anchors.horizontalCenter: parent.horizontalCenter
                y: -height - 8
                width: 28
                height: 28
                visible: list.refreshing || list.contentY < -20
                running: visible
            }

            Column {
                id: column
                x: 16
                y: 16
                width: list.width - 32
                spacing: 12

                ScheduleNetworkBanner {
                    visible: state.bannerShown
                    width: column.width
                    restored: state.bannerRestored
                }
                ScheduleSectionSwitch {
                    visible: !screen.desktop
                    width: column.width
                    current: state.section
                    scheduleCount: state.scheduleCount
                    announcementsCount: state.announcementsCount
                    selectAction: function(section) { state.selectSection(section); }
                }
                ScheduleDayControls {
                    visible: !screen.desktop
                    width: column.width
                    dayLabel: state.dayShortLabel
                    canGoBack: state.canGoBack
                    canGoForward: state.canGoForward
                    openPickerAction: function() { screen.openDayPicker(); }
                    previousAction: function() { state.moveDay(-1); }
                    nextAction: function() { state.moveDay(1); }
                    showChinese: state.showChinese
                    setChineseAction: function(flag) { state.setShowChinese(flag); }
                }
                ScheduleMyListsFilter {
                    visible: !screen.desktop && state.signedIn
                    width: column.width
                    compact: true
                    active: state.myListsFilterActive
                    loading: state.myListsLoading
                    count: state.myListsFilterActive ? state.filterCount : undefined
                    ready: !state.loading
                    setAction: function(on) { state.setMyListsFilter(on); }
                }
                ScheduleDaySection {
                    width: column.width
                    title: state.dayTitle
                    countLine: state.countLine
                    myListsLine: state.myListsLine
                    loadedCount: state.shownCount
                    total: state.currentDayCount
                    cards: state.cards
                    emptyText: state.emptyText
                    today: state.isTodaySelected
                    hasMore: state.hasMore
                    loadingMore: state.loadingMore
                    desktop: screen.desktop
                    landscape: screen.landscape
                    openTitleAction: function(index) { state.openTitle(index); }
                    loadMoreAction: function() { state.loadMore("manual_pagination"); }
                }
            }

            DragHandler {
                id: swipe
                target: null
                xAxis.enabled: true
                yAxis.enabled: false
                onActiveChanged: {
                    if (swipe.active) {
                        list.swipeStartMs = Date.now();
                        return;
                    }
                    const seconds = Math.max(0.001, (Date.now() - list.swipeStartMs) / 1000);
                    state.swipeEnded(swipe.translation.x / seconds);
                }
            }
        }
    }

    // The desktop's right rail: collapsed icons or the day list.
    Rectangle {
        id: rail
        objectName: "schedule-right-rail"
        visible: screen.desktop
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: !screen.desktop ? 0 : state.rightRailExpanded ? 344 : 56
        Behavior on width { NumberAnimation { duration: 210; easing.type: Easing.OutCubic } }
        color: AppColors.card
        clip: true

        Column {
            objectName: "schedule-rail-collapsed"
            visible: !state.rightRailExpanded
            x: 7
            y: 16
            spacing: 10
            ScheduleRailIconButton {
                objectName: "schedule-rail-expand"
                icon: "calendar_month"
                tooltip: qsTr("Расписание")
                action: function() { state.setRightRailExpanded(true); }
            }
            ScheduleRailIconButton {
                objectName: "schedule-rail-chinese"
                icon: state.showChinese ? "public" : "public_off"
                tooltip: qsTr("Китайское")
                action: function() { state.setShowChinese(!state.showChinese); }
            }
            ScheduleRailIconButton {
                objectName: "schedule-rail-my-lists"
                visible: state.signedIn
                icon: state.myListsFilterActive ? "playlist_add_check_circle" : "playlist_add_check"
                tooltip: qsTr("Из моих списков")
                action: function() { state.setMyListsFilter(!state.myListsFilterActive); }
            }
        }
        Text {
            visible: !state.rightRailExpanded
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: 80
            rotation: -90
            text: qsTr("Расписание")
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.weight: Font.Bold
            color: AppColors.surfaceForegroundVariant
        }

        Flickable {
            objectName: "schedule-rail-expanded"
            visible: state.rightRailExpanded
            anchors.fill: parent
            anchors.margins: 16
            contentHeight: railColumn.height
            clip: true
            Column {
                id: railColumn
                width: 312
                spacing: 12
                ScheduleRailHeader {
                    width: parent.width
                    title: qsTr("Расписание")
                    subtitle: qsTr("Быстрый выбор дня")
                    collapseAction: function() { state.setRightRailExpanded(false); }
                }
                ScheduleSectionSwitch {
                    width: parent.width
                    current: state.section
                    scheduleCount: state.scheduleCount
                    announcementsCount: state.announcementsCount
                    selectAction: function(section) { state.selectSection(section); }
                }
                ScheduleChineseToggle {
                    width: parent.width
                    showChinese: state.showChinese
                    setAction: function(flag) { state.setShowChinese(flag); }
                }
                ScheduleMyListsFilter {
                    visible: state.signedIn
                    width: parent.width
                    active: state.myListsFilterActive
                    loading: state.myListsLoading
                    count: state.myListsFilterActive ? state.filterCount : undefined
                    ready: !state.loading
                    setAction: function(on) { state.setMyListsFilter(on); }
                }
                Rectangle {
                    objectName: "schedule-rail-day-card"
                    width: parent.width
                    height: 58
                    radius: 14
                    color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.1)
                    AppIcon {
                        id: dayIcon
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        name: "event"
                        size: 20
                        color: AppColors.primaryText
                    }
                    Column {
                        anchors.left: dayIcon.right
                        anchors.leftMargin: 10
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            text: qsTr("Выбрать день")
                            textFormat: Text.PlainText
                            font.pixelSize: 14
                            font.weight: Font.Bold
                            color: AppColors.surfaceForeground
                        }
                        Text {
                            text: state.dayShortLabel + " · " + state.currentDayCount + " " + qsTr("тайтлов")
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            color: AppColors.surfaceForegroundVariant
                        }
                    }
                }
                ScheduleDayList {
                    width: parent.width
                    rows: state.dayRows
                    selectAction: function(key) { state.selectDay(key); }
                }
            }
        }
    }
}
