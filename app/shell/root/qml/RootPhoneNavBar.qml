pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell

// The phone layout's bottom navigation (LegacyRootScreen._buildPhoneNavBar):
// the guest's four destinations, or the signed-in notched bar with the
// raised profile button (_buildFloatingNavBar). It floats above the pages,
// sideMargin from both edges and bottomInset + gap above the bottom.
Item {
    id: nav
    required property int selectedTab
    required property int unreadTotal
    required property bool signedIn
    // What the bar floats over; the bars blur it behind them.
    property Item blurSource: null
    signal tabTapped(int index)

    readonly property var metrics: navState.metrics
    readonly property bool compact: !!nav.metrics.compact
    readonly property real sideMargin: nav.metrics.sideMargin || 0
    readonly property real bottomOffset: (nav.metrics.bottomInset || 0) + (nav.metrics.gap || 0)
    readonly property bool phoneForm: FormFactor.isPhone
    onPhoneFormChanged: navState.refresh()

    RootPhoneNavBarState {
        id: navState
        view: nav.parent
    }

    visible: !!nav.metrics.visible && !navState.keyboardShown
    x: nav.sideMargin
    width: nav.parent ? nav.parent.width - 2 * nav.sideMargin : 0
    height: nav.signedIn ? floating.height : guest.height
    y: nav.parent ? nav.parent.height - nav.height - nav.bottomOffset : 0

    RootGuestNavBar {
        id: guest
        visible: !nav.signedIn
        enabled: visible
        width: nav.width
        height: nav.metrics.barHeight || 74
        compact: nav.compact
        blurSource: guest.visible ? nav.blurSource : null
        selectedIndex: navState.guestSelection(nav.selectedTab)
        onTabTapped: index => nav.tabTapped(index)
    }

    RootFloatingNavBar {
        id: floating
        visible: nav.signedIn
        enabled: visible
        width: nav.width
        barHeight: nav.metrics.barHeight || 74
        compact: nav.compact
        blurSource: floating.visible ? nav.blurSource : null
        geometry: navState.floatingLayout(nav.width)
        profile: navState.profile
        selectedTab: nav.selectedTab
        unreadTotal: nav.unreadTotal
        onTabTapped: index => nav.tabTapped(index)
    }
}
