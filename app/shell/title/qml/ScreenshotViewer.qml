pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Shell.Title

// The phone's full-screen pager over a title's screenshots with the counter
// and the close button.
Rectangle {
    id: viewer
    objectName: "modern-mobile-anime-screenshots-dialog"
    property var entries: []
    property int startIndex: 0
    property color accentColor: "#4A90FF"
    property int currentIndex: 0
    signal closeRequested()

    // The list may change while open: the page stays within it.
    onEntriesChanged: {
        const clamped = TitleMediaRules.clampPage(viewer.currentIndex, viewer.entries.length);
        viewer.currentIndex = clamped;
        Qt.callLater(() => {
            if (pager.currentIndex !== viewer.currentIndex) pager.currentIndex = viewer.currentIndex;
        });
    }
    Component.onCompleted: {
        viewer.currentIndex = TitleMediaRules.clampPage(viewer.startIndex, viewer.entries.length);
        pager.positionViewAtIndex(viewer.currentIndex, ListView.Beginning);
        pager.currentIndex = viewer.currentIndex;
        viewer.forceActiveFocus();
    }

    color: "#02050B"
    focus: true
    Keys.onEscapePressed: viewer.closeRequested()
    Keys.onBackPressed: viewer.closeRequested()

    ListView {
        id: pager
        objectName: "modern-mobile-anime-screenshots-page-view"
        anchors.fill: parent
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 220
        boundsBehavior: Flickable.StopAtBounds
        model: viewer.entries
        // Swipes store the page; a model reset does not.
        onMovementEnded: {
            const i = pager.indexAt(pager.contentX + pager.width / 2, pager.height / 2);
            if (i >= 0 && i !== viewer.currentIndex) viewer.currentIndex = i;
        }
        delegate: Item {
            id: page
            required property string modelData
            required property int index
            objectName: "modern-mobile-anime-screenshot-page-" + page.index
            width: pager.width
            height: pager.height
            Accessible.name: (page.index + 1) + "/" + viewer.entries.length
            AppImage {
                id: picture
                x: 12
                y: 68
                width: page.width - 24
                height: Math.max(0, page.height - 68 - 34)
                source: page.modelData
                fillMode: Image.PreserveAspectFit
                filterQuality: 2
            }
            Column {
                objectName: "modern-mobile-anime-screenshot-failed-" + page.index
                anchors.centerIn: parent
                visible: picture.failed
                spacing: 10
                AppIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "broken_image"
                    size: 58
                    color: viewer.accentColor
                }
                Text {
                    text: qsTr("Изображение недоступно")
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 14
                }
            }
        }
    }
    Rectangle {
        id: counter
        objectName: "modern-mobile-anime-screenshots-counter"
        readonly property string text: (viewer.currentIndex + 1) + "/" + viewer.entries.length
        x: 12
        y: 10
        width: counterText.implicitWidth + 24
        height: counterText.implicitHeight + 16
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.54)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.14)
        Text {
            id: counterText
            anchors.centerIn: parent
            text: counter.text
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 14
            font.weight: Font.ExtraBold
        }
    }
    RoundButton {
        objectName: "modern-mobile-anime-screenshots-close"
        x: viewer.width - width - 8
        y: 6
        ToolTip.text: qsTr("Закрыть")
        ToolTip.visible: hovered
        background: Rectangle {
            radius: width / 2
            color: Qt.rgba(0, 0, 0, 0.54)
        }
        contentItem: AppIcon {
            name: "close"
            size: 22
            color: "white"
        }
        onClicked: viewer.closeRequested()
    }
}
