pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets

// The side menu of tablets and of desktop windows below the wide layout:
// the collapse toggle, the tab destinations (scrolling when they do not
// fit), settings, the daily wheel and, for guests, sign-in. 82 wide
// collapsed; expanded 206 when the screen is wider than high, else 190.
Rectangle {
    id: menu
    required property int selectedTab
    required property int unreadTotal
    required property bool signedIn
    required property bool expanded
    required property bool landscape
    signal tabTapped(int index)
    signal toggleTapped()
    signal settingsTapped()
    signal dailyWheelTapped()
    signal signInTapped()

    readonly property bool dark: AppColors.dark
    readonly property real padX: menu.expanded ? 12 : 10
    readonly property real innerWidth: menu.width - 2 * menu.padX

    width: menu.expanded ? (menu.landscape ? 206 : 190) : 82
    Behavior on width {
        NumberAnimation {
            duration: 210
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1.0, 1.0]
        }
    }
    color: AppScopes.hasAppBackdrop ? AppColors.backdropAwareSurface(true, menu.dark, 0.52, 0.64)
                                    : AppColors.pageBackground
    clip: true

    Rectangle {
        objectName: "sideMenuBorder"
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Qt.alpha(AppColors.outline, 0.2)
    }

    // Home, schedule, profile, my list, tournaments and, signed in, messages.
    readonly property var destinations: {
        const rows = [
            { tab: 0, label: qsTrId("nav_home"), icon: "movie", selectedIcon: "movie" },
            { tab: 1, label: qsTrId("nav_schedule"), icon: "calendar_today", selectedIcon: "calendar_month" },
            { tab: 3, label: qsTrId("nav_profile"), icon: "person_outline", selectedIcon: "person" },
            { tab: 2, label: qsTrId("nav_my_list"), icon: "favorite_border", selectedIcon: "favorite" },
            { tab: 5, label: qsTr("Турниры"), icon: "emoji_events", selectedIcon: "emoji_events" }
        ];
        if (menu.signedIn)
            rows.push({ tab: 4, label: qsTrId("messages"), icon: "chat_bubble_outline", selectedIcon: "chat_bubble" });
        return rows;
    }
    function shownLabel(label) {
        const trimmed = String(label).trim();
        return trimmed !== "" ? trimmed : String(label);
    }

    // A pressable row: hover and press shade it, Tab reaches it, Enter or
    // Space taps it, and its tooltip names it.
    component PressableRow: Rectangle {
        id: pressable
        property string tip: ""
        signal tapped()
        radius: 18
        border.width: 1
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: pressable.tip
        ToolTip.text: pressable.tip
        ToolTip.visible: pressableHover.hovered && pressable.tip !== ""
        ToolTip.delay: 500
        Behavior on color { ColorAnimation { duration: 200 } }
        Behavior on border.color { ColorAnimation { duration: 200 } }
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: AppColors.surfaceForeground
            opacity: pressableTap.pressed ? 0.1 : (pressableHover.hovered ? 0.05 : 0)
            Behavior on opacity { NumberAnimation { duration: 200 } }
        }
        Keys.onPressed: event => {
            if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                    && !event.isAutoRepeat) {
                event.accepted = true;
                pressable.tapped();
            }
        }
        FocusRing { shown: pressable.activeFocus; anchors.margins: 1 }  // inside: the menu clips
        HoverHandler { id: pressableHover; cursorShape: Qt.PointingHandCursor }
        TapHandler { id: pressableTap; onTapped: pressable.tapped() }
    }

    component DestinationRow: PressableRow {
        id: destination
        required property var modelData
        readonly property int tab: destination.modelData.tab
        readonly property bool selected: menu.selectedTab === destination.tab
        readonly property int badge: destination.tab === 4 ? menu.unreadTotal : 0
        readonly property string label: menu.shownLabel(destination.modelData.label)
        objectName: "sideMenuEntry" + destination.tab
        width: menu.innerWidth
        height: 58
        tip: destination.label
        color: destination.selected ? Qt.alpha(AppColors.primary, menu.dark ? 0.18 : 0.12)
                                    : Qt.alpha(AppColors.card, menu.dark ? 0.32 : 0.62)
        border.color: destination.selected ? Qt.alpha(AppColors.primary, 0.34) : Qt.alpha(AppColors.outline, 0.3)
        onTapped: menu.tabTapped(destination.tab)

        Row {
            id: destinationContent
            x: menu.expanded ? 10 : (destination.width - destinationContent.width) / 2
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            Rectangle {
                id: iconBox
                objectName: "sideMenuIconBox" + destination.tab
                width: 40
                height: 40
                radius: 14
                color: destination.selected ? Qt.alpha(AppColors.primary, menu.dark ? 0.18 : 0.13)
                                            : Qt.alpha(AppColors.surfaceNeutral, menu.dark ? 0.28 : 0.46)
                border.width: 1
                border.color: destination.selected ? Qt.alpha(AppColors.primary, 0.24) : Qt.alpha(AppColors.outline, 0.16)
                Behavior on color { ColorAnimation { duration: 200 } }
                AppIcon {
                    objectName: "sideMenuIcon" + destination.tab
                    anchors.centerIn: parent
                    name: destination.selected ? destination.modelData.selectedIcon : destination.modelData.icon
                    size: destination.selected ? 23 : 22
                    color: destination.selected ? AppColors.primaryText : AppColors.surfaceForegroundVariant
                }
                UnreadCountBadge {
                    objectName: "sideMenuIconBadge" + destination.tab
                    count: menu.expanded ? 0 : destination.badge
                    x: iconBox.width + 11 - width
                    y: -9
                }
            }
            Text {
                objectName: "sideMenuLabel" + destination.tab
                visible: menu.expanded
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, destination.width - 20 - iconBox.width - 12
                                   - (labelBadge.visible ? labelBadge.width + 8 : 0))
                text: destination.label
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.weight: destination.selected ? Font.Black : Font.Bold
                lineHeight: 1.05
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
            }
            UnreadCountBadge {
                id: labelBadge
                objectName: "sideMenuLabelBadge" + destination.tab
                anchors.verticalCenter: parent.verticalCenter
                count: menu.expanded ? destination.badge : 0
            }
        }
    }

    // Settings and the daily wheel: the short label shows when expanded, the
    // full one is the tooltip.
    component ActionRow: PressableRow {
        id: action
        property string icon: ""
        property string shortLabel: ""
        width: menu.innerWidth
        height: menu.expanded ? 48 : 46
        color: Qt.alpha(AppColors.card, menu.dark ? 0.58 : 0.8)
        border.color: Qt.alpha(AppColors.outline, 0.42)
        Row {
            id: actionContent
            x: menu.expanded ? 10 : (action.width - actionContent.width) / 2
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: action.icon
                size: 19
                color: AppColors.primaryText
            }
            Text {
                visible: menu.expanded
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, action.width - 20 - 19 - 8)
                text: action.shortLabel
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                // 10.5 logical pixels: pixel sizes are whole, point sizes are not.
                font.pointSize: 10.5 * 72 / (Screen.logicalPixelDensity * 25.4)
                font.weight: Font.Black
                lineHeight: 1.0
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
    }

    Item {
        anchors.fill: parent
        anchors.leftMargin: menu.padX
        anchors.rightMargin: menu.padX
        anchors.topMargin: 12
        anchors.bottomMargin: 12

        PressableRow {
            id: toggle
            objectName: "sideMenuToggle"
            width: menu.innerWidth
            height: 48
            tip: menu.expanded ? qsTr("Скрыть меню") : qsTr("Открыть меню")
            color: Qt.alpha(AppColors.card, menu.dark ? 0.62 : 0.86)
            border.color: Qt.alpha(AppColors.outline, 0.48)
            onTapped: menu.toggleTapped()
            Row {
                id: toggleContent
                x: menu.expanded ? 12 : (toggle.width - toggleContent.width) / 2
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: menu.expanded ? "keyboard_double_arrow_left" : "keyboard_double_arrow_right"
                    size: 21
                    color: AppColors.primaryText
                }
                Text {
                    visible: menu.expanded
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(0, toggle.width - 24 - 21 - 10)
                    text: toggle.tip
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForeground
                    font.weight: Font.Black
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }
        }

        AppFlickable {
            id: destinationsView
            objectName: "sideMenuDestinations"
            y: toggle.height + 12
            width: parent.width
            height: Math.max(0, bottomRows.y - 10 - destinationsView.y)
            contentWidth: width
            contentHeight: destinationColumn.height
            clip: true
            Column {
                id: destinationColumn
                spacing: 8
                Repeater {
                    model: menu.destinations
                    delegate: DestinationRow {}
                }
            }
        }

        Column {
            id: bottomRows
            anchors.bottom: parent.bottom
            width: parent.width
            spacing: 8
            Rectangle {
                objectName: "sideMenuDivider"
                width: parent.width
                height: 1
                color: Qt.alpha(AppColors.outline, 0.26)
            }
            ActionRow {
                objectName: "sideMenuSettings"
                icon: "settings"
                tip: qsTrId("settings")
                shortLabel: qsTrId("settings")
                onTapped: menu.settingsTapped()
            }
            ActionRow {
                objectName: "sideMenuDailyWheel"
                icon: "casino"
                tip: qsTr("Карусель удачи")
                shortLabel: qsTr("Карусель")
                onTapped: menu.dailyWheelTapped()
            }
            PressableRow {
                id: signInRow
                objectName: "sideMenuSignIn"
                visible: !menu.signedIn
                width: menu.innerWidth
                height: menu.expanded ? 48 : 46
                tip: qsTrId("login")
                color: Qt.alpha(AppColors.primary, menu.dark ? 0.13 : 0.10)
                border.color: Qt.alpha(AppColors.primary, 0.26)
                onTapped: menu.signInTapped()
                Row {
                    id: signInContent
                    x: menu.expanded ? 10 : (signInRow.width - signInContent.width) / 2
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "login"
                        size: 18
                        color: AppColors.primaryText
                    }
                    Text {
                        visible: menu.expanded
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(0, signInRow.width - 20 - 18 - 8)
                        text: signInRow.tip
                        textFormat: Text.PlainText
                        color: AppColors.primaryText
                        font.weight: Font.Black
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
}
