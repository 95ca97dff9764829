import QtQuick
import Quorvinel.Shell.Title

// The Инфо tab: the wide layout on tablets and desktop windows from 1180,
// else the blocks in one column.
Item {
    id: tab
    objectName: "animeInfoTab"
    property AnimeDetailsPageState pageState: null
    property bool wide: false
    property real bottomInset: 0

    Loader {
        id: layout
        anchors.fill: parent
        sourceComponent: tab.wide ? wideLayout : stackedLayout
    }
    Component {
        id: wideLayout
        TitleWideInfoLayout {}
    }
    Component {
        id: stackedLayout
        TitleStackedInfoLayout {}
    }
    Binding {
        target: layout.item
        property: "pageState"
        value: tab.pageState
        when: layout.item !== null
    }
    Binding {
        target: layout.item
        property: "bottomInset"
        value: tab.bottomInset
        when: layout.item !== null
    }
}
