import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile

// The root screen's profile tab: on TV the remote-driven page (built anew on
// every sign-in change); elsewhere the auth gate for a guest, the own
// profile otherwise.
FocusScope {
    id: tab
    property int refreshCounter: 0
    property var outline: ({})

    ProfileTabState {
        id: tabState
        onSignedInChanged: tab.loadContent()
    }
    Loader {
        id: content
        anchors.fill: parent
        focus: true
    }
    Binding {
        target: content.item
        property: "refreshCounter"
        value: tab.refreshCounter
        when: tabState.signedIn && content.status === Loader.Ready && !FormFactor.isTv
    }
    Component.onCompleted: tab.loadContent()
    function loadContent() {
        if (FormFactor.isTv) {
            content.source = ""
            content.setSource("ProfileTvPage.qml", { objectName: "profileTvPage" })
        } else if (tabState.signedIn)
            content.setSource("UserProfileScreen.qml",
                              { objectName: "profile_logged_in", refreshCounter: tab.refreshCounter });
        else
            content.setSource("qrc:/Quorvinel/Shell/AuthGate/AuthGatePanel.qml",
                              { objectName: "profile_guest", kind: "profile" });
    }
}
