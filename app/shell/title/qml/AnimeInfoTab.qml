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

    // Repeaters rather than a Loader: Qt 6.4's Loader cannot make bound components.
    Repeater {
        model: tab.layoutKind === "wide" ? 1 : 0
        delegate: TitleWideInfoLayout {
            width: tab.width
            height: tab.height
            pageState: tab.pageState
            bottomInset: tab.bottomInset
        }
    }
    Repeater {
        model: tab.layoutKind === "phonePortrait" ? 1 : 0
        delegate: TitlePhonePortraitInfo {
            width: tab.width
            height: tab.height
            pageState: tab.pageState
            bottomInset: tab.bottomInset
        }
    }
    Repeater {
        model: tab.layoutKind === "phoneLandscape" ? 1 : 0
        delegate: TitlePhoneLandscapeInfo {
            width: tab.width
            height: tab.height
            pageState: tab.pageState
            bottomInset: tab.bottomInset
        }
    }
    Repeater {
        model: tab.layoutKind === "compact" ? 1 : 0
        delegate: TitleCompactInfo {
            width: tab.width
            height: tab.height
            pageState: tab.pageState
            bottomInset: tab.bottomInset
            layoutWidth: tab.layoutWidth
            layoutHeight: tab.layoutHeight
        }
    }
}
