import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell
import Quorvinel.Shell.SignIn
import Quorvinel.Tv

// The TV layout's root: the side menu and, to its right, the page it
// selected. Back is refused while the state holds it (around the guest
// sign-in sheet).
FocusScope {
    id: shell
    readonly property TvRootShellState shellState: shellModel
    // The shell is the navigator's current page.
    property bool current: true

    objectName: "tvRootShell"
    focus: true

    TvRootShellState {
        id: shellModel
        objectName: "tvRootShellState"
        view: shell
        onSignInSheetRequested: shell.openSignInSheet()
    }
    Component.onCompleted: shellModel.start()
    Component.onDestruction: shellModel.dispose()

    // The state's focus requests: true when the named control took focus.
    function tryFocus(name) {
        const item = menu.item(name);
        if (!item || !item.visible || !item.enabled)
            return false;
        item.forceActiveFocus();
        return true;
    }

    function openSignInSheet() {
        if (!shell.Window.window) {
            shellModel.signInSheetClosed();
            return;
        }
        const sheet = SignInSheet.open(shell, false, function() { shellModel.signedInFromSheet(); }, true);
        if (!sheet) {
            shellModel.signInSheetClosed();
            return;
        }
        sheet.closed.connect(function() {
            shellModel.signInSheetClosed();
            sheet.destroy();
        });
    }

    Keys.onPressed: (event) => {
        if ((event.key === Qt.Key_Escape || event.key === Qt.Key_Back) && !shellModel.allowsBackNavigation())
            event.accepted = true;
    }

    Rectangle {
        anchors.fill: parent
        color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground
    }

    TvSideMenu {
        id: menu
        shellState: shellModel
        height: shell.height
        onRightPressed: shell.focusPage()
    }

    readonly property var menuNames: ["tvNavHome", "tvNavVoice", "tvNavSchedule", "tvNavMyList", "tvNavProfile"]
    function focusPage() {
        const homeScreen = homePage.item as TvHomeScreen;
        if (shellModel.selectedPage === 0 && homeScreen)
            homeScreen.tryFocus("tvHomeSearch", 0);
        else if (shellModel.selectedPage === 1 && voicePage.item as Item)
            (voicePage.item as Item).forceActiveFocus();
        else if (shellModel.selectedPage === 4 && profilePage.item as Item)
            (profilePage.item as Item).forceActiveFocus();
        else
            pages.forceActiveFocus();
    }

    FocusScope {
        id: pages
        objectName: "tvRootPages"
        x: menu.width
        width: shell.width - menu.width
        height: shell.height
        // Left that no control of the page took goes to the menu.
        Keys.onLeftPressed: (event) => {
            event.accepted = shell.tryFocus(shell.menuNames[shellModel.selectedPage] || "tvNavHome");
        }

        Loader {
            id: homePage
            objectName: "tv_root_home_page"
            anchors.fill: parent
            visible: shellModel.selectedPage === 0
            active: shellModel.selectedPage === 0 || (shellModel.keptPages & (1 << 0)) !== 0
            sourceComponent: TvHomeScreen {
                showRecentlyViewed: true
            }
            onLoaded: {
                const homeScreen = homePage.item as TvHomeScreen;
                homeScreen.shown = Qt.binding(function() { return shell.current && shellModel.selectedPage === 0; });
                homeScreen.signInAction = function() { shellModel.showGuestSignInSheet(); };
            }
        }
        RootTabPage {
            id: voicePage
            objectName: "tv_root_voice_history_page"
            anchors.fill: parent
            visible: shellModel.selectedPage === 1
            built: shellModel.selectedPage === 1 || (shellModel.keptPages & (1 << 1)) !== 0
            pageKey: shellModel.pageKey(1)
            pageName: "voiceHistoryScreen"
            outline: ({ title: qsTr("Озвучка") })
        }
        RootTabPage {
            objectName: "tv_root_schedule_page"
            anchors.fill: parent
            visible: shellModel.selectedPage === 2
            built: shellModel.selectedPage === 2
            pageKey: shellModel.pageKey(2)
            pageName: "scheduleScreen"
            outline: ({ title: qsTrId("nav_schedule"), inputs: ["generation: " + shellModel.scheduleGeneration] })
        }
        RootTabPage {
            objectName: "tv_root_my_list_page"
            anchors.fill: parent
            visible: shellModel.selectedPage === 3
            built: shellModel.selectedPage === 3 || (shellModel.keptPages & (1 << 3)) !== 0
            pageKey: shellModel.pageKey(3)
            pageName: "my_list_" + (shellModel.signedIn ? shellModel.pageScope.split("_")[0] : "0")
            screenName: "myListScreen"
            outline: ({ title: qsTrId("nav_my_list") })
        }
        RootTabPage {
            id: profilePage
            objectName: "tv_root_profile_page"
            anchors.fill: parent
            visible: shellModel.selectedPage === 4
            built: shellModel.selectedPage === 4 || (shellModel.keptPages & (1 << 4)) !== 0
            pageKey: shellModel.pageKey(4)
            // The TV shell's own keys for the profile screen it hosts.
            pageName: shellModel.signedIn ? "tv_profile_logged_in" : "tv_profile_guest"
            screenName: shellModel.signedIn ? "profile_logged_in" : "profile_guest"
            outline: ({ title: qsTrId("nav_profile") })
        }
    }
}
