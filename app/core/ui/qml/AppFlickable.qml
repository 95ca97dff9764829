import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The app's scroll view for free content: mouse, touch and stylus drag it,
// wheels and touchpads scroll it, the content stops at its ends, the thin
// scrollbars show while scrolling, and the middle button autoscrolls. A
// control inside that keys move the focus to is scrolled into view.
Flickable {
    id: view
    boundsBehavior: Flickable.StopAtBounds
    pressDelay: 0
    clip: true
    ScrollBar.vertical: AppScrollBar {}
    ScrollBar.horizontal: AppScrollBar {}

    readonly property MiddleClickAutoScroll autoScroll: region

    // Brings `item` (inside the content) into view with a little room
    // round it, moving no more than it takes. Left untyped: Qt 6.4's
    // compiled form of it never moved the view.
    function showItem(item) {
        let at = item;
        while (at && at !== view.contentItem)
            at = at.parent;
        if (!at || item === view.contentItem)
            return;
        const room = 12;
        const place = item.mapToItem(view.contentItem, 0, 0, item.width, item.height);
        if (view.contentHeight > view.height) {
            const lowest = view.originY + view.contentHeight - view.height;
            if (place.y - room < view.contentY)
                view.contentY = Math.max(view.originY, place.y - room);
            else if (place.y + place.height + room > view.contentY + view.height)
                view.contentY = Math.min(lowest, Math.min(place.y - room, place.y + place.height + room - view.height));
        }
        if (view.contentWidth > view.width) {
            const rightmost = view.originX + view.contentWidth - view.width;
            if (place.x - room < view.contentX)
                view.contentX = Math.max(view.originX, place.x - room);
            else if (place.x + place.width + room > view.contentX + view.width)
                view.contentX = Math.min(rightmost, Math.min(place.x - room, place.x + place.width + room - view.width));
        }
    }
    Connections {
        target: view.Window.window
        function onActiveFocusItemChanged() {
            const window = view.Window.window;
            const item = window ? window.activeFocusItem : null;
            if (!item)
                return;
            // Only keys move the view: focus handed back after a popup or
            // to a button enabled again must not pull the view away from
            // where the person has scrolled meanwhile.
            // A control's own; other items have none (undefined).
            const reasonOf = "focusReason";
            const reason = item[reasonOf];
            if (reason !== undefined && reason !== Qt.TabFocusReason && reason !== Qt.BacktabFocusReason
                    && reason !== Qt.ShortcutFocusReason)
                return;
            // Keys land only on items that take focus from them; a scope such
            // as a section's loader holds it when its focused button turns
            // busy, and bringing that into view jumped to the content's top.
            if (reason === undefined && !item.activeFocusOnTab)
                return;
            view.showItem(item);
        }
    }
    MiddleClickAutoScroll {
        id: region
        objectName: "middleClickAutoScroll"
        parent: view
        anchors.fill: parent
        z: 1000
        flickable: view
        vertical: view.contentHeight > view.height || view.contentWidth <= view.width
        AutoScrollIndicator {
            region: region
        }
    }
}
