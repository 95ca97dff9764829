import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell
import Quorvinel.Shell.Home

// Root tab 0: the home screen of the form factor, chosen at every build. On
// TV the TV home (registered by the TV area under "tvHomeScreen"; a stand-in
// without it) with continue watching only; elsewhere the catalog with the
// root's actions.
Item {
    id: view
    property bool continueWatchingEnabled: true
    signal signInRequested()
    signal settingsRequested()
    signal dailyWheelRequested()
    signal rootTabRequested(int index)
    // The catalog's state once it is loaded, for the root's links.
    property CatalogScreenState catalogState: null

    readonly property bool tv: view.FormFactor.isTv
    readonly property url tvHomeSource: RootTabScreens.sourceFor("tvHomeScreen")
    readonly property bool tvHomeRegistered: String(view.tvHomeSource) !== ""

    Loader {
        id: tvHomeScreen
        objectName: "tvHomeScreenLoader"
        anchors.fill: parent
        active: view.tv && view.tvHomeRegistered
        source: tvHomeScreen.active ? view.tvHomeSource : ""
        onLoaded: {
            tvHomeScreen.item.showRecentlyViewed = Qt.binding(function() { return view.continueWatchingEnabled; });
            tvHomeScreen.item.signInAction = function() { view.signInRequested(); };
        }
    }
    Loader {
        id: home
        anchors.fill: parent
        active: !(view.tv && view.tvHomeRegistered)
        sourceComponent: view.tv ? tvHome : catalog
        onLoaded: {
            const screen = home.item as CatalogScreen;
            if (!screen)
                return;
            screen.continueWatchingEnabled = Qt.binding(function() { return view.continueWatchingEnabled; });
            screen.signInRequested.connect(view.signInRequested);
            screen.settingsRequested.connect(view.settingsRequested);
            screen.dailyWheelRequested.connect(view.dailyWheelRequested);
            screen.rootTabRequested.connect(view.rootTabRequested);
            view.catalogState = screen.screenState;
        }
    }

    Component {
        id: catalog
        CatalogScreen {
            objectName: "catalogScreen"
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
