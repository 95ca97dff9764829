import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// A screenshot full screen on black, fitted inside, with pan and zoom; the
// close button or a tap outside closes it. Each showing starts unzoomed.
Popup {
    id: viewer
    objectName: "tvScreenshotViewer"
    property string source: ""

    parent: Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 0
    x: 32
    y: 32
    width: (parent ? parent.width : 128) - 64
    height: (parent ? parent.height : 128) - 64
    onOpened: closeCard.forceActiveFocus()
    onAboutToShow: pager.resetZoom(0)

    background: Rectangle {
        color: "black"
    }
    FocusScope {
        anchors.fill: parent
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Back) {
                event.accepted = true;
                viewer.close();
            }
        }
        // Pinch, Ctrl and the wheel, or a double tap zoom; a zoomed picture pans.
        ZoomPhotoPager {
            id: pager
            objectName: "tvScreenshotViewerPager"
            anchors.fill: parent
            sources: viewer.source !== "" ? [viewer.source] : []
            doubleTapScale: 2.1
            maximumScale: 4
            brokenSize: 64
            brokenColor: "white"
        }
        FocusableTapCard {
            id: closeCard
            objectName: "tvScreenshotViewerClose"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 12
            width: closeRow.implicitWidth + 32
            height: 48
            focusable: true
            tapAction: () => viewer.close()
            // Its own ring while focused: this box covers the card's focus look.
            Rectangle {
                objectName: "tvScreenshotViewerCloseBox"
                anchors.fill: parent
                radius: 18
                color: Qt.rgba(0, 0, 0, 0.55)
                border.width: closeCard.focused ? 2 : 0
                border.color: AppColors.primary
            }
            Row {
                id: closeRow
                anchors.centerIn: parent
                spacing: 8
                AppIcon {
                    name: "close"
                    size: 22
                    color: "white"
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    text: qsTr("Закрыть")
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 16
                    font.weight: 700
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }
}
