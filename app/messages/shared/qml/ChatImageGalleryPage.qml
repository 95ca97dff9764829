pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Messages.Shared

// A message's pictures full screen on black: a pager with one page per
// image (pinch, Ctrl and the wheel zoom it and a drag pans it; a double tap
// zooms 2.2 times about the top left corner and back), a header with the close
// button, the name and the position, and a strip of thumbnails with two or
// more images. Esc, Alt+Left and the mouse's back button close it.
Rectangle {
    id: page
    objectName: "ChatImageGalleryPage"

    property var attachments: []
    property int startIndex: 0
    readonly property ChatImageGalleryState galleryState: gallery

    color: "black"
    focus: true

    function close() {
        if (page.StackView.view)
            page.StackView.view.pop()
    }

    ChatImageGalleryState {
        id: gallery
        attachments: page.attachments
        startIndex: page.startIndex
    }

    Keys.onEscapePressed: page.close()
    Keys.onBackPressed: page.close()
    Shortcut {
        sequence: "Alt+Left"
        onActivated: page.close()
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.BackButton
        onClicked: page.close()
    }

    Text {
        objectName: "chatGalleryEmpty"
        anchors.centerIn: parent
        visible: gallery.count === 0
        text: qsTr("Изображения не найдены")
        color: Qt.rgba(1, 1, 1, 0.7)
        font.pixelSize: 15
    }

    ListView {
        id: pager
        objectName: "chatGalleryPager"
        anchors.fill: parent
        visible: gallery.count > 0
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 240
        boundsBehavior: Flickable.StopAtBounds
        // A zoomed page pans instead of swiping.
        interactive: (gallery.zooms[gallery.currentIndex] || 1) <= 1.0001
        clip: true
        model: gallery.images
        currentIndex: gallery.currentIndex
        Component.onCompleted: pager.positionViewAtIndex(gallery.currentIndex, ListView.Beginning)
        onCurrentIndexChanged: gallery.pageChanged(pager.currentIndex)

        // A thumbnail's page comes in 240 ms on the ease-out cubic curve; the
        // current page follows the view as it passes, as after a swipe.
        function showPage(index) {
            if (!gallery.selectThumbnail(index))
                return;
            slide.stop();
            slide.page = index;
            slide.from = pager.contentX;
            slide.to = pager.originX + index * pager.width;
            slide.restart();
        }
        NumberAnimation {
            id: slide
            objectName: "chatGallerySlide"
            property int page: -1
            target: pager
            property: "contentX"
            duration: 240
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
            onFinished: if (slide.page >= 0 && pager.currentIndex !== slide.page) pager.currentIndex = slide.page
        }

        delegate: Item {
            id: pageItem
            required property var modelData
            required property int index
            width: pager.width
            height: pager.height
            clip: true

            // The page's zoom lives in the gallery's state: the picture shows
            // it, and hands back what a pinch, the wheel or a pan left.
            function showZoom() {
                const zoom = gallery.zoomAt(pageItem.index);
                picture.scale = zoom[0];
                picture.x = zoom[1];
                picture.y = zoom[2];
            }
            function keepZoom() {
                gallery.setZoom(pageItem.index, picture.scale, picture.x, picture.y);
                pageItem.showZoom();
            }
            Component.onCompleted: pageItem.showZoom()
            Connections {
                target: gallery
                function onZoomChanged() { pageItem.showZoom(); }
            }

            LocalImageFileView {
                id: picture
                objectName: "chatGalleryPicture" + pageItem.index
                width: pageItem.width
                height: pageItem.height
                transformOrigin: Item.TopLeft
                attachment: pageItem.modelData.attachment
                fillMode: Image.PreserveAspectFit
                // The page's own spinner stands for the loading picture.
                loadingRing: false
                PinchHandler {
                    minimumScale: 1
                    maximumScale: 5
                    onActiveChanged: if (!active) pageItem.keepZoom()
                }
                WheelHandler {
                    acceptedModifiers: Qt.ControlModifier
                    target: null
                    onWheel: event => {
                        // About the pointer: the point under it stays there.
                        const factor = event.angleDelta.y > 0 ? 1.15 : 1 / 1.15;
                        const scale = Math.max(1, Math.min(5, picture.scale * factor));
                        const at = picture.mapToItem(pageItem, event.x, event.y);
                        const ratio = scale / picture.scale;
                        picture.x = at.x - (at.x - picture.x) * ratio;
                        picture.y = at.y - (at.y - picture.y) * ratio;
                        picture.scale = scale;
                        pageItem.keepZoom();
                    }
                }
            }
            // The page's double tap, and the pan of a zoomed picture within the
            // page (the picture always covers it). One tap handler: a second
            // one on the picture took the same double tap and undid it.
            MouseArea {
                objectName: "chatGalleryPan" + pageItem.index
                anchors.fill: parent
                drag.target: picture.scale > 1.0001 ? picture : null
                drag.minimumX: pageItem.width - picture.width * picture.scale
                drag.maximumX: 0
                drag.minimumY: pageItem.height - picture.height * picture.scale
                drag.maximumY: 0
                onReleased: pageItem.keepZoom()
                TapHandler {
                    onDoubleTapped: gallery.doubleTap(pageItem.index)
                }
            }
            // A picture that fails shows a large broken-image mark, white at
            // 70 %, over the image view's small one. An evening chat photo
            // draws its own loading and placeholders: the image view below it
            // has no address and reads as failed.
            Rectangle {
                anchors.centerIn: parent
                width: 48
                height: 48
                color: "black"
                visible: picture.failed && !picture.eveningMedia
                AppIcon {
                    objectName: "chatGalleryBroken"
                    anchors.centerIn: parent
                    name: "broken_image"
                    size: 44
                    color: Qt.rgba(1, 1, 1, 0.7)
                }
            }
            BusyIndicator {
                anchors.centerIn: parent
                width: 36
                height: 36
                visible: !picture.ready && !picture.failed
                running: visible
            }
        }
    }

    Rectangle {
        id: header
        objectName: "chatGalleryHeader"
        width: parent.width
        height: 72
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.8) }
            GradientStop { position: 1; color: "transparent" }
        }
        ToolButton {
            id: closeButton
            objectName: "chatGalleryClose"
            x: 8
            y: 8
            contentItem: AppIcon { name: "close"; size: 24; color: "white" }
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Закрыть")
            onClicked: page.close()
        }
        Column {
            anchors.left: closeButton.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: closeButton.verticalCenter
            Text {
                objectName: "chatGalleryTitle"
                width: parent.width
                text: gallery.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: "white"
                font.weight: Font.Bold
                font.pixelSize: 16
            }
            Text {
                objectName: "chatGalleryPosition"
                visible: gallery.count > 1
                text: gallery.positionText
                color: Qt.rgba(1, 1, 1, 0.8)
                font.pixelSize: 12
            }
        }
    }

    Rectangle {
        objectName: "chatGalleryThumbnails"
        anchors.bottom: parent.bottom
        width: parent.width
        height: 102
        visible: gallery.count > 1
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.8) }
        }
        ListView {
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, contentWidth)
            height: 64
            orientation: ListView.Horizontal
            spacing: 8
            model: gallery.images
            delegate: Rectangle {
                id: thumb
                required property var modelData
                required property int index
                readonly property bool current: thumb.index === gallery.currentIndex
                objectName: "chatGalleryThumb" + thumb.index
                width: 64
                height: 64
                radius: 10
                color: "transparent"
                border.width: thumb.current ? 2 : 1
                border.color: thumb.current ? "white" : Qt.rgba(1, 1, 1, 0.25)
                Behavior on border.width { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
                Behavior on border.color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
                // The current page's thumbnail lifts on a soft shadow.
                SoftShadow {
                    objectName: "chatGalleryThumbShadow" + thumb.index
                    anchors.fill: parent
                    z: -1
                    cornerRadius: thumb.radius
                    blurRadius: 10
                    offsetY: 2
                    shadowOpacity: 0.45
                    opacity: thumb.current ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
                }
                // Inside the border, rounded as the thumbnail is.
                RoundedClip {
                    objectName: "chatGalleryThumbClip" + thumb.index
                    anchors.fill: parent
                    anchors.margins: 2
                    radius: thumb.radius - 2
                    LocalImageFileView {
                        id: thumbPicture
                        anchors.fill: parent
                        attachment: thumb.modelData.attachment
                        loadingRing: false
                    }
                }
                BusyIndicator {
                    anchors.centerIn: parent
                    width: 16
                    height: 16
                    visible: !thumbPicture.ready && !thumbPicture.failed
                    running: visible
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: pager.showPage(thumb.index)
                }
            }
        }
    }
}
