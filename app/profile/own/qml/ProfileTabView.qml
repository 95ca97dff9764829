import QtQuick
import Quorvinel.Shell.AuthGate
import Quorvinel.Profile

// The root screen's profile tab: the auth gate for a guest, the own profile
// otherwise.
Item {
    id: tab
    property int refreshCounter: 0
    property var outline: ({})

    ProfileTabState {
        id: tabState
    }
    Loader {
        id: content
        anchors.fill: parent
        sourceComponent: tabState.signedIn ? ownProfile : guest
    }
    Component {
        id: guest
        AuthGatePanel {
            objectName: "profile_guest"
            kind: "profile"
        }
    }
    Component {
        id: ownProfile
        UserProfileScreen {
            objectName: "profile_logged_in"
            refreshCounter: tab.refreshCounter
        }
    }
}
