import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.AuthGate
import Quorvinel.Shell.SignIn

// What a guest sees in place of a screen that needs an account: a hero
// panel, four features and the sign-in and registration buttons, each
// opening the sign-in sheet. The owner replaces the panel after a sign-in.
Item {
    id: panel
    // "profile", "myList" or "feed".
    property string kind: "feed"
    // Runs after a sign-in or registration in the sheet.
    property var signedInAction: null
    property real leftPadding: 18
    property real topPadding: 18
    property real rightPadding: 18
    property real bottomPadding: 118
    // The entrance, 0 to 1 over 1150 ms, started once when the panel is made.
    property real entrance: 0
    readonly property AuthGatePanelState gateState: gate
    readonly property bool entranceRunning: entranceAnimation.running

    AuthGatePanelState {
        id: gate
        kind: panel.kind
        view: panel
        screenWidth: panel.Window.width
        screenHeight: panel.Window.height
        phone: panel.FormFactor.isPhone
        tablet: panel.FormFactor.isTablet
        desktop: panel.FormFactor.isDesktop
        availableWidth: Math.max(0, list.width - panel.leftPadding - panel.rightPadding)
        paddingLeft: panel.leftPadding
        paddingTop: panel.topPadding
        paddingRight: panel.rightPadding
        paddingBottom: panel.bottomPadding
    }

    NumberAnimation {
        id: entranceAnimation
        target: panel
        property: "entrance"
        from: 0
        to: 1
        duration: 1150
    }
    Component.onCompleted: {
        panel.arrange()
        panel.startEntrance()
    }
    Connections {
        target: gate
        function onLayoutChanged() { panel.arrange() }
    }

    // Loads the arrangement the layout asks for; the entrance goes on, never restarts.
    property int arrangedAs: -1
    function arrange() {
        const wide = gate.wide ? 1 : 0
        if (panel.arrangedAs === wide) return
        panel.arrangedAs = wide
        arrangement.setSource(wide ? "AuthGateWideArrangement.qml" : "AuthGateColumnArrangement.qml", { panel: panel })
    }

    function startEntrance() { entranceAnimation.start() }

    // Opens the sign-in sheet over the panel; the panel's callback runs only
    // after a sign-in, never on a dismissal.
    function openSignInSheet(startInRegistration) {
        return SignInSheet.open(panel, startInRegistration, function() {
            const action = panel.signedInAction
            if (action) action()
        })
    }

    // The pull-to-refresh has nothing to reload.
    function onPullRefresh() {}

    AppFlickable {
        id: list
        anchors.fill: parent
        contentWidth: width
        contentHeight: page.height
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        onDragEnded: if (list.contentY < -72) panel.onPullRefresh()

        Item {
            id: page
            width: list.width
            height: Math.max(list.height, content.height + panel.topPadding + gate.outerBottom)

            Item {
                id: content
                objectName: "auth-gate-content"
                width: gate.wide ? gate.contentWidth : gate.availableWidth
                height: arrangement.height
                x: gate.wide ? (page.width - content.width) / 2 : panel.leftPadding
                y: gate.alignTop
                   ? panel.topPadding
                   : Math.max(panel.topPadding,
                              panel.topPadding + (page.height - panel.topPadding - gate.outerBottom - content.height) / 2)

                // One arrangement at a time: side by side when wide, else a column.
                Loader {
                    id: arrangement
                    width: content.width
                }
            }
        }
    }

    // The pull's indicator, shown only while the list is pulled down.
    AppIcon {
        name: "refresh"
        size: 26
        color: AppColors.primaryText
        anchors.horizontalCenter: parent.horizontalCenter
        y: 8
        visible: list.contentY < -8
        opacity: Math.min(1, -list.contentY / 72)
        rotation: -list.contentY * 3
    }
}
