pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets

// The signed-in bottom bar (LegacyRootScreen._buildFloatingNavBar): a
// notched bar of four entries round an empty slot, and the profile button
// rising out of the notch above it.
Item {
    id: bar
    property real barHeight: 74
    property bool compact: false
    // floatingNavBarLayout of the bar's width: buttonSize, notchWidth,
    // notchDepth, totalHeight, profileSlotWidth.
    property var geometry: ({})
    // The profile button's account data (RootPhoneNavBarState.profile).
    property var profile: ({})
    property int selectedTab: 0
    property int unreadTotal: 0
    property Item blurSource: null
    signal tabTapped(int index)

    readonly property bool dark: AppColors.dark
    readonly property bool backdrop: panel.AppScopes.hasAppBackdrop
    readonly property real slotWidth: bar.geometry.profileSlotWidth || 58
    readonly property real entryWidth: Math.max(0, (bar.width - bar.slotWidth) / 4)
    readonly property var entries: [
        { tab: 0, label: qsTrId("nav_home"), icon: "home", selectedIcon: "home" },
        { tab: 1, label: qsTrId("nav_schedule"), icon: "calendar_today", selectedIcon: "calendar_month" },
        { tab: -1 },
        { tab: 2, label: qsTrId("nav_my_list"), icon: "favorite_border", selectedIcon: "favorite" },
        { tab: 4, label: qsTrId("messages"), icon: "chat_bubble_outline", selectedIcon: "chat_bubble" }
    ]

    height: bar.geometry.totalHeight || (bar.barHeight + 24)

    Item {
        id: panel
        objectName: "mobile-root-navigation-panel"
        anchors.fill: parent

        SoftShadow {
            x: 0
            y: panel.height - bar.barHeight
            width: bar.width
            height: bar.barHeight
            cornerRadius: 30
            offsetY: 4
            blurRadius: 20
            shadowOpacity: bar.dark ? 0.34 : 0.12
        }
        // What lies behind the bar, blurred and cut to its notched outline.
        NotchedBarClip {
            y: painter.y
            width: painter.width
            height: painter.height
            cornerRadius: painter.cornerRadius
            notchWidth: painter.notchWidth
            notchDepth: painter.notchDepth
            BlurredBehind {
                objectName: "floatingNavBarBlur"
                width: bar.width
                height: bar.barHeight
                tracked: bar
                source: bar.blurSource
                // Sigma 20.
                blurRadius: 60
            }
        }
        NotchedBarPainter {
            id: painter
            objectName: "floatingNavBarPainter"
            y: panel.height - bar.barHeight
            width: bar.width
            height: bar.barHeight
            cornerRadius: 30
            notchWidth: bar.geometry.notchWidth || 0
            notchDepth: bar.geometry.notchDepth || 0
            fillColor: bar.backdrop ? AppColors.themedOverlay(AppColors.dark, 0.72, 0.80)
                                    : (bar.dark ? Qt.rgba(12 / 255, 24 / 255, 42 / 255, 0.88) : Qt.rgba(1, 1, 1, 0.94))
            borderColor: bar.dark ? Qt.rgba(1, 1, 1, 0.10) : Qt.alpha(AppColors.outline, 0.74)
            shadowColor: Qt.rgba(0, 0, 0, bar.dark ? 0.34 : 0.12)
        }
        NotchedBarClip {
            objectName: "floatingNavBarClip"
            y: painter.y
            width: painter.width
            height: painter.height
            cornerRadius: painter.cornerRadius
            notchWidth: painter.notchWidth
            notchDepth: painter.notchDepth

            Row {
                anchors.fill: parent
                Repeater {
                    model: bar.entries
                    delegate: Item {
                        id: cell
                        required property var modelData
                        width: cell.modelData.tab < 0 ? bar.slotWidth : bar.entryWidth
                        height: parent.height
                        NavBarItem {
                            objectName: "floatingNavEntry" + cell.modelData.tab
                            visible: cell.modelData.tab >= 0
                            anchors.fill: parent
                            label: cell.modelData.label || ""
                            icon: cell.modelData.icon || ""
                            selectedIcon: cell.modelData.selectedIcon || ""
                            selected: bar.selectedTab === cell.modelData.tab
                            compact: bar.compact
                            badgeCount: cell.modelData.tab === 4 ? bar.unreadTotal : 0
                            onTapped: bar.tabTapped(cell.modelData.tab)
                        }
                    }
                }
            }
        }

        NavBarProfileItem {
            objectName: "floatingNavProfile"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 0
            width: bar.slotWidth
            label: qsTrId("nav_profile")
            photoUrl: bar.profile.photoUrl || ""
            framePath: bar.profile.framePath || ""
            decorationAvatarPath: bar.profile.decorationAvatarPath || ""
            userName: bar.profile.userName || ""
            level: Math.max(1, bar.profile.level || 1)
            levelTitle: (bar.profile.levelTitle || "") !== "" ? bar.profile.levelTitle : qsTr("Уровень профиля")
            avatarSize: bar.geometry.buttonSize || 54
            selected: bar.selectedTab === 3
            compact: bar.compact
            onTapped: bar.tabTapped(3)
        }
    }
}
