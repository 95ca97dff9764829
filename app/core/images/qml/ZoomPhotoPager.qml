pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// Full-screen pictures one page each: swipe between them; pinch, Ctrl and
// the wheel, or a double tap zoom the shown one. A zoomed page pans and
// does not swipe; the page left behind is shown unzoomed again.
ListView {
    id: pager
    // Picture addresses, one page each.
    property var sources: []
    // A double tap zooms this many times and back; 0: no double tap.
    property real doubleTapScale: 0
    property real maximumScale: 5
    property int busySize: 32
    property int brokenSize: 42
    property color brokenColor: Qt.rgba(1, 1, 1, 0.7)
    // The scale of the shown page.
    property real currentScale: 1
    signal pageShown(int index)
    signal resetRequested(int index)

    // Back to the unzoomed view.
    function resetZoom(index) {
        pager.resetRequested(index);
    }
    // Animates to a page in 240 ms on the ease-out cubic curve; the current
    // page follows the view as it passes, as after a swipe.
    function showPage(index) {
        if (index < 0 || index >= pager.count || index === pager.currentIndex)
            return;
        pager.resetZoom(pager.currentIndex);
        slide.stop();
        slide.page = index;
        slide.from = pager.contentX;
        slide.to = pager.originX + index * pager.width;
        slide.restart();
    }
    NumberAnimation {
        id: slide
        objectName: "zoomPhotoSlide"
        property int page: -1
        target: pager
        property: "contentX"
        duration: 240
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
        onFinished: if (slide.page >= 0 && pager.currentIndex !== slide.page) pager.currentIndex = slide.page
    }

    orientation: ListView.Horizontal
    snapMode: ListView.SnapOneItem
    highlightRangeMode: ListView.StrictlyEnforceRange
    highlightMoveDuration: 240
    boundsBehavior: Flickable.StopAtBounds
    interactive: pager.currentScale <= 1.0001
    clip: true
    model: pager.sources
    property int shownIndex: -1
    onCurrentIndexChanged: {
        if (pager.shownIndex >= 0 && pager.shownIndex !== pager.currentIndex)
            pager.resetZoom(pager.shownIndex);
        pager.shownIndex = pager.currentIndex;
        pager.currentScale = 1;
        pager.pageShown(pager.currentIndex);
    }

    delegate: Item {
        id: page
        required property var modelData
        required property int index
        readonly property real zoom: picture.scale
        width: pager.width
        height: pager.height
        clip: true
        onZoomChanged: if (page.ListView.isCurrentItem) pager.currentScale = page.zoom

        Connections {
            target: pager
            function onResetRequested(index) {
                if (index === page.index)
                    page.resetZoom();
            }
        }

        function resetZoom() {
            picture.scale = 1;
            picture.x = 0;
            picture.y = 0;
        }

        AppImage {
            id: picture
            objectName: "zoomPhotoPage-" + page.index
            width: page.width
            height: page.height
            source: String(page.modelData || "")
            fillMode: Image.PreserveAspectFit
            transformOrigin: Item.Center
            PinchHandler {
                minimumScale: 1
                maximumScale: pager.maximumScale
                onActiveChanged: if (!active && picture.scale <= 1.0001) page.resetZoom()
            }
            WheelHandler {
                acceptedModifiers: Qt.ControlModifier
                target: null
                onWheel: event => {
                    const factor = event.angleDelta.y > 0 ? 1.15 : 1 / 1.15;
                    picture.scale = Math.max(1, Math.min(pager.maximumScale, picture.scale * factor));
                    if (picture.scale <= 1.0001)
                        page.resetZoom();
                }
            }
            TapHandler {
                enabled: pager.doubleTapScale > 0
                onDoubleTapped: {
                    if (picture.scale <= 1.0001 && picture.x === 0 && picture.y === 0) {
                        // About the view's top left corner: it stays where it is.
                        picture.scale = pager.doubleTapScale;
                        picture.x = (pager.doubleTapScale - 1) * picture.width / 2;
                        picture.y = (pager.doubleTapScale - 1) * picture.height / 2;
                    } else {
                        page.resetZoom();
                    }
                }
            }
        }
        // Pans a zoomed photo: an area in the page's place over the picture
        // (the picture's double tap still counts). A drag handler on the
        // scaled picture took the presses meant for the bars and the
        // thumbnails laid over the pages.
        MouseArea {
            objectName: "zoomPhotoPan"
            anchors.fill: parent
            enabled: picture.scale > 1.0001
            drag.target: picture
            // Over the picture, a double tap on a zoomed photo ends here.
            TapHandler {
                onDoubleTapped: page.resetZoom()
            }
        }
        // White at 0.70 on the black page, as the broken-picture icon.
        AppBusyIndicator {
            objectName: "zoomPhotoBusy"
            anchors.centerIn: parent
            width: pager.busySize
            height: pager.busySize
            visible: !picture.ready && !picture.failed
            running: visible
            color: Qt.rgba(1, 1, 1, 0.7)
        }
        AppIcon {
            anchors.centerIn: parent
            visible: picture.failed
            name: "broken_image"
            size: pager.brokenSize
            color: pager.brokenColor
        }
    }
}
