pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Games.Ranks

// The monthly and all-time ranking: a title bar, two tabs over a swipe
// view, the month's reset countdown and a list per tab with pull to refresh.
Rectangle {
    id: screen
    objectName: "ranksScreen"
    property real userId: 0
    // The tab callers open on; the month tab is the only one they pass.
    property int tab: 0
    // Set by a frame that shows this page inside itself: closes the frame.
    property var onClose: null
    readonly property RanksScreenState ranksState: state
    color: AppColors.pageBackground
    focus: true

    function closePage() {
        const close = screen.onClose;
        if (close)
            close();
        else if (screen.StackView.view)
            screen.StackView.view.pop();
    }

    Keys.onEscapePressed: screen.closePage()
    Keys.onLeftPressed: tabs.currentIndex = 0
    Keys.onRightPressed: tabs.currentIndex = 1

    RanksScreenState {
        id: state
        userId: screen.userId
        view: screen
        onScrollRequested: (tab, offset, index) => (tab === 0 ? monthList : allTimeList).scrollToRow(offset, index)
    }
    Component.onCompleted: state.onStart()
    Component.onDestruction: state.dispose()

    Rectangle {
        id: appBar
        width: parent.width
        height: 56
        color: AppColors.navigationBar
        ToolButton {
            objectName: "ranksBack"
            anchors.verticalCenter: parent.verticalCenter
            x: 4
            contentItem: AppIcon { name: "arrow_back"; size: 22; color: AppColors.surfaceForeground }
            onClicked: screen.closePage()
        }
        Text {
            objectName: "ranksTitle"
            x: 56
            anchors.verticalCenter: parent.verticalCenter
            text: qsTrId("ranks_title")
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 19
            font.weight: Font.Bold
        }
    }

    TabBar {
        id: tabs
        objectName: "ranksTabs"
        anchors.top: appBar.bottom
        width: parent.width
        currentIndex: swipe.currentIndex
        onCurrentIndexChanged: swipe.currentIndex = tabs.currentIndex
        background: Rectangle { color: AppColors.navigationBar }
        TabButton {
            objectName: "ranksMonthTab"
            text: qsTrId("ranks_month")
        }
        TabButton {
            objectName: "ranksAllTimeTab"
            text: qsTrId("ranks_all_time")
        }
    }

    AppSwipeView {
        id: swipe
        objectName: "ranksPages"
        anchors { left: parent.left; right: parent.right; top: tabs.bottom; bottom: parent.bottom }
        clip: true
        currentIndex: 0
        readonly property bool settling: (swipe.contentItem as ListView)?.moving ?? false
        onCurrentIndexChanged: if (!swipe.settling) state.setCurrentTab(swipe.currentIndex)
        onSettlingChanged: if (!swipe.settling) state.setCurrentTab(swipe.currentIndex)

        Item {
            id: monthPage
            visible: swipe.shows(monthPage)
            Rectangle {
                id: countdown
                objectName: "ranksCountdown"
                x: 12
                y: 12
                width: parent.width - 24
                height: countdownRow.implicitHeight + 24
                radius: 16
                color: AppColors.card
                border.width: 1
                border.color: AppColors.outlineVariant
                Row {
                    id: countdownRow
                    anchors.verticalCenter: parent.verticalCenter
                    x: 14
                    width: parent.width - 28
                    spacing: 10
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "timer"
                        size: 20
                        color: AppColors.primary
                    }
                    Text {
                        objectName: "ranksCountdownText"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 30
                        text: state.countdownText
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: AppColors.surfaceForeground
                        font.pixelSize: 14
                        font.weight: Font.Bold
                    }
                }
            }
            RanksTabList {
                id: monthList
                objectName: "ranksMonthList"
                anchors { left: parent.left; right: parent.right; top: countdown.bottom; bottom: parent.bottom }
                topGap: 8
                keyPrefix: "ranks-month-"
                tab: state.tabs[0]
                onRefreshed: state.reloadTab(0)
                onOpened: userId => state.openProfile(userId)
            }
        }
        Item {
            id: allTimePage
            visible: swipe.shows(allTimePage)
            RanksTabList {
                id: allTimeList
                objectName: "ranksAllTimeList"
                anchors.fill: parent
                topGap: 12
                keyPrefix: "ranks-all-"
                tab: state.tabs[1]
                onRefreshed: state.reloadTab(1)
                onOpened: userId => state.openProfile(userId)
            }
        }
    }
}
