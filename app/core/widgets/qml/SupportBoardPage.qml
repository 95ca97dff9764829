import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets

// The support board on a page of its own: a back button, the title and the
// board's view below it.
Item {
    id: page
    objectName: "supportBoardPage"
    property string title

    Row {
        id: header
        x: 12
        y: 8
        width: page.width - 24
        spacing: 8

        ToolButton {
            id: back
            objectName: "supportBoardBack"
            implicitWidth: 40
            implicitHeight: 40
            contentItem: AppIcon {
                name: "arrow_back"
                size: 24
                color: AppColors.surfaceForeground
            }
            onClicked: {
                const nav = page.StackView.view;
                if (nav && nav.depth > 1)
                    nav.pop();
            }
        }
        Text {
            objectName: "supportBoardTitle"
            width: header.width - back.width - header.spacing
            anchors.verticalCenter: back.verticalCenter
            text: page.title
            color: AppColors.surfaceForeground
            font.pixelSize: 20
            font.weight: Font.Black
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
        }
    }

    AppFlickable {
        id: scroller
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: page.width
        contentWidth: scroller.width
        contentHeight: board.height + 28
        Loader {
            id: board
            objectName: "supportBoard"
            x: 12
            y: 4
            width: scroller.width - 24
            // The page reads the packaged board only: it opens when the server
            // does not answer. Given at creation, before the board's first load.
            readonly property url boardSource: SupportBoardHook.boardSource
            function loadBoard() {
                board.setSource(board.boardSource, { packagedOnly: true });
            }
            onBoardSourceChanged: board.loadBoard()
            Component.onCompleted: board.loadBoard()
        }
    }
}
