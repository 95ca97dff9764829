import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// The body's vertical scroll view with the loaded titles as plain rows,
// until the card layouts arrive. It reports its scrolling to the state:
// a user's drag or wheel starts a scroll, each position change is a step
// (an overscroll beyond either end) and the movement's end ends it.
AppFlickable {
    id: view
    objectName: "homeContentScroll"
    property CatalogScreenState screenState: null
    property real lastY: 0
    readonly property real maxExtent: Math.max(0, view.contentHeight - view.height)

    contentWidth: view.width
    contentHeight: rows.height + 24

    onMovementStarted: {
        if (!view.screenState)
            return;
        view.screenState.contentUserScroll(false);
        view.screenState.contentScrollStarted(view.dragging);
    }
    onContentYChanged: {
        const step = view.contentY - view.lastY;
        view.lastY = view.contentY;
        if (!view.screenState)
            return;
        if (view.moving) {
            const outside = view.contentY < 0 || view.contentY > view.maxExtent;
            if (outside)
                view.screenState.contentOverscrolled(step, view.contentY, view.height, view.dragging);
            else
                view.screenState.contentScrolled(step, view.contentY, view.height, view.dragging);
        }
        view.screenState.contentOffsetChanged(view.contentY, view.maxExtent);
    }
    onMovementEnded: {
        if (!view.screenState)
            return;
        view.screenState.contentScrollEnded();
        view.screenState.contentUserScroll(true);
    }

    NumberAnimation {
        id: toTop
        target: view
        property: "contentY"
        to: 0
        duration: 400
        easing.type: Easing.Bezier
        easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
    }
    Connections {
        target: view.screenState
        function onScrollToTopRequested() {
            toTop.start();
        }
    }

    Column {
        id: rows
        x: 16
        y: 12
        width: view.width - 32
        spacing: 6
        Repeater {
            model: view.screenState ? view.screenState.shownItems : []
            Text {
                id: row
                required property var modelData
                width: row.parent ? row.parent.width : 0
                text: row.modelData.title
                color: AppColors.surfaceForeground
                font.pixelSize: 15
                elide: Text.ElideRight
            }
        }
    }
}
