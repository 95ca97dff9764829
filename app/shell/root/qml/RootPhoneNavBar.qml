pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets

// Stands in for the phone's floating bottom bar: 74 high, the four
// destinations and the profile entry in the middle; each selects its tab.
Rectangle {
    id: bar
    required property int selectedTab
    required property int unreadTotal
    required property bool signedIn
    signal tabTapped(int index)

    height: 74
    radius: 30
    color: AppColors.dark ? Qt.rgba(0.06, 0.08, 0.14, 0.88) : Qt.rgba(1, 1, 1, 0.94)
    border.width: 1
    border.color: AppColors.dark ? Qt.rgba(1, 1, 1, 0.10) : Qt.alpha(AppColors.outlineVariant, 0.74)

    readonly property var entries: [
        { tab: 0, label: qsTrId("nav_home"), icon: "home", selectedIcon: "home" },
        { tab: 1, label: qsTrId("nav_schedule"), icon: "calendar_today", selectedIcon: "calendar_month" },
        { tab: 3, label: qsTrId("nav_profile"), icon: "person_outline", selectedIcon: "person" },
        { tab: 2, label: qsTrId("nav_my_list"), icon: "favorite_border", selectedIcon: "favorite" },
        { tab: 4, label: qsTrId("messages"), icon: "chat_bubble_outline", selectedIcon: "chat_bubble" }
    ]

    Row {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        Repeater {
            model: bar.entries
            delegate: NavBarItem {
                id: entry
                required property var modelData
                objectName: "phoneNavEntry" + entry.modelData.tab
                width: (bar.width - 16) / bar.entries.length
                height: bar.height
                label: entry.modelData.label
                icon: entry.modelData.icon
                selectedIcon: entry.modelData.selectedIcon
                selected: bar.selectedTab === entry.modelData.tab
                badgeCount: entry.modelData.tab === 4 ? bar.unreadTotal : 0
                onTapped: bar.tabTapped(entry.modelData.tab)
            }
        }
    }
}
