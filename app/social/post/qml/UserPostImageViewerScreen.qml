pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// A post's pictures full screen on black: swipe between them, zoom with a
// pinch or Ctrl and the wheel, the position as "i / n"; Esc, Alt+Left or
// the mouse's back button close it.
Rectangle {
    id: viewer
    objectName: "userPostImageViewer"
    property var urls: []
    property int initialIndex: 0
    readonly property int count: viewer.urls.length
    readonly property int currentIndex: pages.currentIndex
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
        id: pages
        objectName: "userPostImagePages"
        anchors.fill: parent
        visible: viewer.count > 0
        sources: viewer.urls
        currentIndex: Math.max(0, Math.min(viewer.initialIndex, viewer.count - 1))
        Component.onCompleted: pages.positionViewAtIndex(pages.currentIndex, ListView.Beginning)
    }

    ToolButton {
        objectName: "userPostImageViewerClose"
        x: viewer.count > 0 ? 12 : (viewer.width - width) / 2
        y: viewer.count > 0 ? 12 : (viewer.height - height) / 2
        contentItem: AppIcon { name: "close"; size: 26; color: "white" }
        onClicked: viewer.close()
    }
    Rectangle {
        visible: viewer.count > 0
        anchors { right: parent.right; top: parent.top; margins: 14 }
        width: counter.implicitWidth + 20
        height: 30
        radius: 15
        color: Qt.rgba(0, 0, 0, 0.36)
        Text {
            id: counter
            objectName: "userPostImageViewerCounter"
            anchors.centerIn: parent
            text: (viewer.currentIndex + 1) + " / " + viewer.count
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
    }
}
