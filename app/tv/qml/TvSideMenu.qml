pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core
import Quorvinel.Tv

// The TV shell's side menu: the header, the page items on top, and the
// theme, sign-in and settings items at its foot. Its look follows the
// metrics of the shell state for the height it gets.
Rectangle {
    id: menu
    required property TvRootShellState shellState
    readonly property var m: menu.shellState.menuMetrics(AppSettings.tvSidebarMode, menu.Window.width,
                                                         menu.Window.height, menu.height)
    readonly property bool signedIn: menu.shellState.signedIn

    objectName: "tvSideMenu"
    width: menu.m.width
    color: Qt.rgba(AppColors.surface.r, AppColors.surface.g, AppColors.surface.b, 0.45)

    // Finds a menu item by its focus label.
    function item(name) {
        const all = [home, voice, schedule, myList, profile, theme, login, settings];
        for (let i = 0; i < all.length; ++i) {
            if (all[i].objectName === name)
                return all[i];
        }
        return null;
    }

    // Up and down step through the items that are shown; right goes on to
    // the page.
    signal rightPressed()
    function step(delta) {
        const every = [home, voice, schedule, myList, profile, theme, login, settings];
        const all = [];
        for (let i = 0; i < every.length; ++i) {
            if (every[i].visible)
                all.push(every[i]);
        }
        let at = -1;
        for (let i = 0; i < all.length; ++i) {
            if (all[i].activeFocus)
                at = i;
        }
        if (at < 0)
            return false;
        const next = Math.max(0, Math.min(all.length - 1, at + delta));
        all[next].forceActiveFocus();
        return true;
    }
    Keys.onUpPressed: (event) => { event.accepted = menu.step(-1); }
    Keys.onDownPressed: (event) => { event.accepted = menu.step(1); }
    Keys.onRightPressed: (event) => {
        event.accepted = true;
        menu.rightPressed();
    }

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Qt.rgba(AppColors.outline.r, AppColors.outline.g, AppColors.outline.b, 0.22)
    }

    FocusScope {
        id: column
        anchors.fill: parent
        anchors.leftMargin: menu.m.horizontalPadding
        anchors.rightMargin: menu.m.horizontalPadding
        anchors.topMargin: menu.m.verticalPadding
        anchors.bottomMargin: menu.m.verticalPadding

        Column {
            id: top
            width: column.width
            spacing: menu.m.itemGap

            Column {
                width: top.width
                bottomPadding: menu.m.headerGap - menu.m.itemGap
                Text {
                    objectName: "tvSideMenuTitle"
                    width: parent.width
                    text: menu.m.headerTitle
                    horizontalAlignment: menu.m.iconsOnly ? Text.AlignHCenter : Text.AlignLeft
                    font.weight: Font.Black
                    font.pixelSize: menu.m.headerFontSize > 0 ? menu.m.headerFontSize : 22
                    lineHeight: menu.m.compact ? 1.05 : 1.0
                    color: AppColors.surfaceForeground
                }
                Item {
                    visible: menu.m.welcomeShown
                    width: 1
                    height: menu.m.welcomeGap
                }
                Text {
                    objectName: "tvSideMenuWelcome"
                    visible: menu.m.welcomeShown
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: qsTr("Добро пожаловать в Quorvinel!")
                    font.weight: Font.Bold
                    font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 15, 17, 13)
                    color: AppColors.surfaceForegroundVariant
                }
            }

            TvSideMenuItem {
                id: home
                objectName: "tvNavHome"
                width: top.width
                label: qsTrId("nav_home")
                icon: "movie"
                selected: menu.shellState.selectedPage === 0
                showIcon: menu.m.showIcon; showLabel: menu.m.showLabel; compact: menu.m.compact
                tapAction: function() { menu.shellState.selectPage(0, false); }
            }
            TvSideMenuItem {
                id: voice
                objectName: "tvNavVoice"
                width: top.width
                label: qsTr("Озвучка")
                icon: "record_voice_over"
                selected: menu.shellState.selectedPage === 1
                showIcon: menu.m.showIcon; showLabel: menu.m.showLabel; compact: menu.m.compact
                tapAction: function() { menu.shellState.selectPage(1, false); }
                KeyNavigation.up: home
            }
            TvSideMenuItem {
                id: schedule
                objectName: "tvNavSchedule"
                width: top.width
                label: qsTrId("nav_schedule")
                icon: "calendar_month"
                selected: menu.shellState.selectedPage === 2
                showIcon: menu.m.showIcon; showLabel: menu.m.showLabel; compact: menu.m.compact
                tapAction: function() { menu.shellState.selectPage(2, true); }
            }
            TvSideMenuItem {
                id: myList
                objectName: "tvNavMyList"
                width: top.width
                label: qsTrId("nav_my_list")
                icon: "favorite_border"
                selected: menu.shellState.selectedPage === 3
                showIcon: menu.m.showIcon; showLabel: menu.m.showLabel; compact: menu.m.compact
                tapAction: function() { menu.shellState.selectPage(3, false); }
            }
            TvSideMenuItem {
                id: profile
                objectName: "tvNavProfile"
                visible: menu.signedIn
                width: top.width
                label: qsTrId("nav_profile")
                icon: "person_outline"
                selected: menu.shellState.selectedPage === 4
                showIcon: menu.m.showIcon; showLabel: menu.m.showLabel; compact: menu.m.compact
                tapAction: function() { menu.shellState.selectPage(4, false); }
            }
        }

        Column {
            id: bottom
            width: column.width
            spacing: menu.m.itemGap
            // Tight: right under the page items; else at the menu's foot.
            y: menu.m.tight ? top.height + 1.4 * menu.m.itemGap : column.height - bottom.height

            TvSideMenuItem {
                id: theme
                objectName: "tvNavTheme"
                width: bottom.width
                label: qsTr("Переключить тему")
                icon: AppThemeController.darkMode ? "light_mode" : "dark_mode"
                showIcon: menu.m.showIcon; showLabel: menu.m.showLabel; compact: menu.m.compact
                tapAction: function() { AppThemeController.toggleDark(); }
            }
            TvSideMenuItem {
                id: login
                objectName: "tvNavLogin"
                visible: !menu.signedIn
                width: bottom.width
                label: qsTr("Вход")
                icon: "login"
                showIcon: menu.m.showIcon; showLabel: menu.m.showLabel; compact: menu.m.compact
                tapAction: function() { menu.shellState.loginItemPressed(); }
            }
            TvSideMenuItem {
                id: settings
                objectName: "tvNavSettings"
                width: bottom.width
                label: qsTr("Настройки")
                icon: "settings"
                showIcon: menu.m.showIcon; showLabel: menu.m.showLabel; compact: menu.m.compact
                tapAction: function() { menu.shellState.settingsItemPressed(); }
            }
        }
    }
}
