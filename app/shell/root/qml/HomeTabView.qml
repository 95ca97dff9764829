import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// Root tab 0: the home screen of the form factor, chosen at every build. On
// TV its own home stands in until the TV home arrives; elsewhere the catalog
// with the root's actions.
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

    Loader {
        id: home
        anchors.fill: parent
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
