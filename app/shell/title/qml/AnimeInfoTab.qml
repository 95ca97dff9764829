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
    // The tab stands once its slot gives it a parent, whole. Its layout is
    // started only then: started while the tab was still being completed,
    // it was made first (the engine makes what was started last first), and
    // on a slow machine the tab came only with all of it.
    readonly property bool standing: tab.parent !== null

    // Each layout is made between frames, as the tab is (a Repeater would
    // make it whole in the step that completes the tab); the tab stays empty
    // meanwhile, as before it stood, and shows no part of a layout still
    // being made. The components are not bound (Qt 6.4's Loader cannot make
    // bound ones): they reach the tab by its id.
    // qmllint disable unqualified
    Loader {
        active: tab.standing && tab.layoutKind === "wide"
        asynchronous: true
        visible: status === Loader.Ready
        sourceComponent: TitleWideInfoLayout {
            width: tab.width
            height: tab.height
            pageState: tab.pageState
            bottomInset: tab.bottomInset
        }
    }
    Loader {
        active: tab.standing && tab.layoutKind === "phonePortrait"
        asynchronous: true
        visible: status === Loader.Ready
        sourceComponent: TitlePhonePortraitInfo {
            width: tab.width
            height: tab.height
            pageState: tab.pageState
            bottomInset: tab.bottomInset
        }
    }
    Loader {
        active: tab.standing && tab.layoutKind === "phoneLandscape"
        asynchronous: true
        visible: status === Loader.Ready
        sourceComponent: TitlePhoneLandscapeInfo {
            width: tab.width
            height: tab.height
            pageState: tab.pageState
            bottomInset: tab.bottomInset
        }
    }
    Loader {
        active: tab.standing && tab.layoutKind === "compact"
        asynchronous: true
        visible: status === Loader.Ready
        sourceComponent: TitleCompactInfo {
            width: tab.width
            height: tab.height
            pageState: tab.pageState
            bottomInset: tab.bottomInset
            layoutWidth: tab.layoutWidth
            layoutHeight: tab.layoutHeight
        }
    }
    // qmllint enable unqualified
}
