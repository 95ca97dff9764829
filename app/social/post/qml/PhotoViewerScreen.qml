pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// Photos full screen: swipe between them, pinch, Ctrl and the wheel or a
// double tap zoom; a bar with the close button, the title and the position;
// thumbnails at the bottom with two or more. Esc, Alt+Left and the mouse's
// back button close it.
Rectangle {
    id: viewer
    objectName: "photoViewerScreen"
    property var photos: []
    property int initialIndex: 0
    property string title
    property real itemId: 0
    readonly property int count: viewer.photos.length
    readonly property int currentIndex: pager.currentIndex
    readonly property string shownTitle: viewer.title.trim().length > 0 ? viewer.title.trim() : qsTr("Фото")
    color: "black"
    focus: true

    function close() {
        if (viewer.StackView.view)
            viewer.StackView.view.pop();
    }

    Keys.onEscapePressed: viewer.close()
    Keys.onBackPressed: viewer.close()
    Shortcut {
        sequence: "Alt+Left"
        onActivated: viewer.close()
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.BackButton
        onClicked: viewer.close()
    }

    ZoomPhotoPager {
        id: pager
        objectName: "photoViewerPager"
        anchors.fill: parent
        sources: viewer.photos
        doubleTapScale: 2.1
        busySize: 36
        brokenSize: 44
        currentIndex: viewer.count < 2 ? 0 : Math.max(0, Math.min(viewer.initialIndex, viewer.count - 1))
        Component.onCompleted: pager.positionViewAtIndex(pager.currentIndex, ListView.Beginning)
    }

    Rectangle {
        width: parent.width
        height: 76
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.8) }
            GradientStop { position: 1; color: "transparent" }
        }
        ToolButton {
            id: closeButton
            objectName: "photoViewerClose"
            x: 8
            y: 8
            contentItem: AppIcon { name: "close"; size: 24; color: "white" }
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Закрыть")
            onClicked: viewer.close()
        }
        Column {
            anchors { left: closeButton.right; leftMargin: 8; right: parent.right; rightMargin: 16; top: closeButton.top; topMargin: 4 }
            Text {
                objectName: "photoViewerTitle"
                width: parent.width
                text: viewer.shownTitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: "white"
                font.bold: true
                font.pixelSize: 16
            }
            Text {
                objectName: "photoViewerCounter"
                visible: viewer.count > 1
                text: (viewer.currentIndex + 1) + " / " + viewer.count
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.8)
                font.pixelSize: 12
            }
        }
    }

    Rectangle {
        objectName: "photoViewerThumbnails"
        visible: viewer.count > 1
        anchors.bottom: parent.bottom
        width: parent.width
        height: 108
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.8) }
        }
        ListView {
            anchors { fill: parent; leftMargin: 12; rightMargin: 12; topMargin: 12; bottomMargin: 12 }
            orientation: ListView.Horizontal
            spacing: 8
            model: viewer.count > 1 ? viewer.photos : []
            delegate: Rectangle {
                id: thumb
                required property var modelData
                required property int index
                readonly property bool current: thumb.index === viewer.currentIndex
                objectName: "photoViewerThumb-" + thumb.index
                width: 68
                height: ListView.view.height
                radius: 10
                color: "transparent"
                border.width: thumb.current ? 2 : 1
                border.color: thumb.current ? "white" : Qt.rgba(1, 1, 1, 0.24)
                Behavior on border.width { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
                Behavior on border.color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
                // The current thumbnail's soft shadow, faded with its border.
                SoftShadow {
                    objectName: "photoViewerThumbShadow"
                    z: -1
                    width: thumb.width
                    height: thumb.height
                    cornerRadius: thumb.radius
                    blurRadius: 10
                    offsetY: 3
                    shadowOpacity: 0.45
                    opacity: thumb.current ? 1 : 0
                    visible: opacity > 0
                    Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
                }
                AppImage {
                    id: thumbPicture
                    anchors { fill: parent; margins: thumb.border.width }
                    source: String(thumb.modelData)
                    fillMode: Image.PreserveAspectCrop
                }
                BusyIndicator {
                    anchors.centerIn: parent
                    width: 16
                    height: 16
                    visible: !thumbPicture.ready && !thumbPicture.failed
                    running: visible
                }
                AppIcon {
                    anchors.centerIn: parent
                    visible: thumbPicture.failed
                    name: "broken_image"
                    size: 20
                    color: Qt.rgba(1, 1, 1, 0.7)
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: pager.showPage(thumb.index)
                }
            }
        }
    }
}
