pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets

// Stands in for the side menu: 82 wide collapsed, expanded 206 when the
// screen is wider than high, else 190; the collapse toggle, the tabs,
// settings, the daily wheel and, for guests, sign-in.
Rectangle {
    id: menu
    required property int selectedTab
    required property int unreadTotal
    required property bool signedIn
    required property bool expanded
    required property bool landscape
    required property var titles
    signal tabTapped(int index)
    signal toggleTapped()
    signal settingsTapped()
    signal dailyWheelTapped()
    signal signInTapped()

    width: menu.expanded ? (menu.landscape ? 206 : 190) : 82
    Behavior on width { NumberAnimation { duration: 210; easing.type: Easing.OutCubic } }
    color: AppColors.pageBackground
    clip: true

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Qt.alpha(AppColors.outlineVariant, 0.2)
    }

    readonly property var icons: ["movie", "calendar_today", "favorite_border", "person_outline", "chat_bubble_outline", "emoji_events"]

    component MenuRow: Rectangle {
        id: row
        property string icon
        property string label
        property bool selected: false
        property int badge: 0
        signal tapped()
        width: menu.width - 20
        height: 48
        radius: 18
        color: row.selected ? Qt.alpha(AppColors.primary, AppColors.dark ? 0.18 : 0.12)
                            : Qt.alpha(AppColors.card, AppColors.dark ? 0.32 : 0.62)
        border.width: 1
        border.color: row.selected ? Qt.alpha(AppColors.primary, 0.34) : Qt.alpha(AppColors.outlineVariant, 0.3)
        Row {
            anchors.verticalCenter: parent.verticalCenter
            x: menu.expanded ? 10 : (row.width - 22) / 2
            spacing: 8
            AppIcon {
                name: row.icon
                size: 21
                color: AppColors.primaryText
                UnreadCountBadge {
                    count: row.badge
                    x: parent.width - width / 2
                    y: -6
                }
            }
            Text {
                visible: menu.expanded
                width: row.width - 50
                text: row.label
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.weight: Font.Black
                elide: Text.ElideRight
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: row.tapped()
        }
    }

    Column {
        x: 10
        y: 10
        spacing: 8

        MenuRow {
            objectName: "sideMenuToggle"
            icon: menu.expanded ? "keyboard_double_arrow_left" : "keyboard_double_arrow_right"
            label: menu.expanded ? qsTr("Скрыть меню") : qsTr("Открыть меню")
            onTapped: menu.toggleTapped()
        }
        Repeater {
            model: 6
            delegate: MenuRow {
                id: tabRow
                required property int index
                objectName: "sideMenuEntry" + tabRow.index
                visible: tabRow.index !== 4 || menu.signedIn
                icon: menu.icons[tabRow.index]
                label: menu.titles[tabRow.index] || ""
                selected: menu.selectedTab === tabRow.index
                badge: tabRow.index === 4 ? menu.unreadTotal : 0
                onTapped: menu.tabTapped(tabRow.index)
            }
        }
        MenuRow {
            objectName: "sideMenuSettings"
            icon: "settings"
            label: qsTrId("settings")
            onTapped: menu.settingsTapped()
        }
        MenuRow {
            objectName: "sideMenuDailyWheel"
            icon: "casino"
            label: qsTr("Карусель")
            onTapped: menu.dailyWheelTapped()
        }
        MenuRow {
            objectName: "sideMenuSignIn"
            visible: !menu.signedIn
            icon: "login"
            label: qsTrId("login")
            onTapped: menu.signInTapped()
        }
    }
}
