pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Shell.Title

// The Инфо tab: one of four layouts, chosen from the page's layout size
// (which may differ from the tab's own): the wide layout on tablets and
// desktop windows from 1180, the phone's upright and sideways layouts, and
// the compact one for every other window.
Item {
    id: tab
    objectName: "animeInfoTab"
    property AnimeDetailsPageState pageState: null
    property bool wide: false
    // "phonePortrait", "phoneLandscape", "wide" or "compact".
    property string layoutKind: tab.wide ? "wide" : "compact"
    property real layoutWidth: tab.width
    property real layoutHeight: tab.height
    property real bottomInset: 0

    Loader {
        id: layout
        anchors.fill: parent
        sourceComponent: tab.layoutKind === "wide" ? wideLayout
                         : (tab.layoutKind === "phonePortrait" ? portraitLayout
                            : (tab.layoutKind === "phoneLandscape" ? landscapeLayout : compactLayout))
    }
    Component {
        id: wideLayout
        TitleWideInfoLayout {}
    }
    Component {
        id: portraitLayout
        TitlePhonePortraitInfo {}
    }
    Component {
        id: landscapeLayout
        TitlePhoneLandscapeInfo {}
    }
    Component {
        id: compactLayout
        TitleCompactInfo {
            layoutWidth: tab.layoutWidth
            layoutHeight: tab.layoutHeight
        }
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
