import QtQuick
import Quorvinel.Shell

// One tab's page: built once its tab has been visited, then kept alive while
// other tabs show. A new key drops the page and builds it again. Until the
// tabs' own screens arrive it shows a stand-in made from `outline`
// ({ title, inputs, links, bottomPadding }); `empty` gives an empty box.
// A screen registered under `screenName` (RootTabScreens; `pageName`
// unless given) replaces the stand-in
// and gets `screenProperties`.
Loader {
    id: page
    required property bool built
    required property string pageKey
    // The page's objectName.
    property string pageName
    // The name its screen is registered under, when that is not the page's.
    property string screenName: page.pageName
    property var outline: ({})
    property bool empty: false
    property var screenProperties: ({})
    readonly property url screenSource: RootTabScreens.sourceFor(page.screenName)
    readonly property bool registered: String(page.screenSource) !== ""

    active: page.built
    sourceComponent: page.registered ? null : (page.empty ? emptyBox : standIn)
    onActiveChanged: {
        if (page.active)
            page.loadScreen();
        else if (page.registered)
            page.source = "";
    }
    Component.onCompleted: page.loadScreen()
    onScreenSourceChanged: page.loadScreen()
    onScreenPropertiesChanged: page.applyScreenProperties()
    onLoaded: page.applyScreenProperties()
    function applyScreenProperties() {
        if (!page.item || !page.registered)
            return;
        for (const name in page.screenProperties) {
            if (name in page.item)
                page.item[name] = page.screenProperties[name];
        }
    }
    function loadScreen() {
        if (page.active && page.registered && String(page.source) !== String(page.screenSource))
            page.setSource(page.screenSource, Object.assign({}, page.screenProperties));
    }
    onPageKeyChanged: {
        if (!page.active)
            return;
        page.active = false;
        page.active = Qt.binding(function() { return page.built; });
    }

    Component {
        id: standIn
        RootStandInPage {}
    }
    Component {
        id: emptyBox
        Item {
            property var outline
        }
    }

    Binding {
        target: page.item
        property: "objectName"
        value: page.pageName
        when: page.item !== null
    }
    Binding {
        target: page.item
        property: "outline"
        when: page.item !== null && !page.registered
        value: page.outline
    }
}
