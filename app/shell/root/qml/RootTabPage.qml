import QtQuick
import Quorvinel.Shell

// One tab's page: built once its tab has been visited, then kept alive while
// other tabs show. A new key drops the page and builds it again. Until the
// tabs' own screens arrive it shows a stand-in made from `outline`
// ({ title, inputs, links, bottomPadding }); `empty` gives an empty box.
Loader {
    id: page
    required property bool built
    required property string pageKey
    // The page's objectName.
    property string pageName
    property var outline: ({})
    property bool empty: false

    active: page.built
    sourceComponent: page.empty ? emptyBox : standIn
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
        value: page.outline
        when: page.item !== null
    }
}
