import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell

// The settings route the root pushes: the settings screen of the form factor
// (registered by the settings area under "settingsScreen" or
// "tvSettingsScreen", else a stand-in), framed on the desktop at most 1320
// wide, top centre, inside the page padding on the page background.
Rectangle {
    id: route
    objectName: "settingsRouteView"
    // The form factor follows the interface mode of the settings.
    readonly property bool tv: route.FormFactor.isTv
    readonly property bool desktop: !route.tv && route.FormFactor.isDesktop
    readonly property string screenName: route.tv ? "tvSettingsScreen" : "settingsScreen"
    readonly property url screenSource: RootTabScreens.sourceFor(route.screenName)
    readonly property real maxWidth: 1320

    color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground

    function close() {
        if (route.StackView.view)
            route.StackView.view.pop();
    }

    Item {
        id: body
        objectName: "settingsRouteBody"
        readonly property real padH: route.desktop ? 24 : 0
        readonly property real padV: route.desktop ? 12 : 0
        width: Math.min(route.width - 2 * body.padH, route.desktop ? route.maxWidth : route.width)
        x: (route.width - body.width) / 2
        y: body.padV
        height: route.height - 2 * body.padV

        Loader {
            id: screen
            anchors.fill: parent
            active: String(route.screenSource) !== ""
            function show() {
                if (screen.active)
                    screen.setSource(route.screenSource, {});
            }
            Component.onCompleted: screen.show()
            // A change of the interface mode swaps the screen at once.
            Connections {
                target: route
                function onScreenSourceChanged() { screen.show(); }
            }
            // A screen with its own back action closes the route through it.
            onLoaded: {
                if (screen.item.hasOwnProperty("onClose"))
                    screen.item.onClose = function() { route.close(); };
            }
        }
        RootStandInPage {
            objectName: route.screenName
            visible: !screen.active
            anchors.fill: parent
            outline: ({ title: qsTrId("settings"), inputs: ["tv: " + route.tv, "desktop frame: " + route.desktop] })
        }
        Button {
            objectName: "settingsRouteClose"
            visible: !screen.active
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 16
            text: qsTr("Закрыть")
            onClicked: route.close()
        }
    }
}
