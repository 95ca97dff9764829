pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// Root tab 0: the home screen of the form factor, chosen at every build. On
// TV its own home stands in until the TV home arrives; elsewhere the catalog
// with the root's actions.
Loader {
    id: view
    property bool continueWatchingEnabled: true
    signal signInRequested()
    signal settingsRequested()
    signal dailyWheelRequested()
    signal rootTabRequested(int index)

    readonly property bool tv: view.FormFactor.isTv
    sourceComponent: view.tv ? tvHome : catalog

    Component {
        id: catalog
        CatalogScreen {
            objectName: "catalogScreen"
            continueWatchingEnabled: view.continueWatchingEnabled
            onSignInRequested: view.signInRequested()
            onSettingsRequested: view.settingsRequested()
            onDailyWheelRequested: view.dailyWheelRequested()
            onRootTabRequested: index => view.rootTabRequested(index)
        }
    }
    Component {
        id: tvHome
        RootStandInPage {
            objectName: "tvHomeScreen"
            outline: ({ title: qsTrId("title_anime"), inputs: ["continue watching: true"] })
        }
    }
}
