pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Social.Comments

// The article's comments in a bottom sheet over the window: it opens at 82 %
// of the height and drags between 48 % and 96 % by its bar; the keyboard's
// height is kept free under it.
Popup {
    id: frame
    property real postId: 0
    property var commentCount: 0
    property string title
    // The sheet's share of the height above the keyboard.
    property real extent: 0.82
    readonly property real minExtent: 0.48
    readonly property real maxExtent: 0.96
    // Typed loosely: qmllint knows Qt.inputMethod only as a QObject.
    readonly property var inputMethod: Qt.inputMethod
    // Whether the page that opened the sheet stands under the app's backdrop.
    property bool overBackdrop: false

    objectName: "site-news-comments-sheet"
    parent: Overlay.overlay
    modal: true
    padding: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    background: Item {}
    Overlay.modal: SheetBarrier {
        sheetPopup: frame
        overBackdrop: frame.overBackdrop
        backdropColor: Qt.rgba(0, 0, 0, AppColors.dark ? 0.58 : 0.4)
    }

    function dragBy(dy) {
        const available = inset.y;
        if (available <= 0)
            return;
        frame.extent = Math.max(frame.minExtent, Math.min(frame.maxExtent, frame.extent - dy / available));
    }

    Item {
        anchors.fill: parent
        Item {
            id: inset
            objectName: "site-news-comments-ime-inset"
            width: parent.width
            height: frame.inputMethod.visible ? frame.inputMethod.keyboardRectangle.height : 0
            y: parent.height - height
        }

        Rectangle {
            id: surface
            objectName: "site-news-comments-sheet-surface"
            width: parent.width
            height: inset.y * frame.extent
            y: inset.y - height
            radius: 26
            color: AppColors.surface
            // Only the top corners are round.
            Rectangle {
                width: parent.width
                height: 26
                y: parent.height - 26
                color: parent.color
            }

            TapOutsideUnfocus {
                anchors.fill: parent

                Item {
                    id: handleBar
                    width: parent.width
                    height: 44
                    Rectangle {
                        anchors.centerIn: parent
                        width: 40
                        height: 4
                        radius: 2
                        color: AppColors.outlineVariant
                    }
                    DragHandler {
                        id: drag
                        target: null
                        yAxis.enabled: true
                        xAxis.enabled: false
                        property real lastY: 0
                        onActiveChanged: drag.lastY = drag.translation.y
                        onTranslationChanged: {
                            frame.dragBy(drag.translation.y - drag.lastY);
                            drag.lastY = drag.translation.y;
                        }
                    }
                    ToolButton {
                        objectName: "site-news-comments-close"
                        anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
                        ToolTip.visible: hovered
                        ToolTip.text: qsTr("Закрыть")
                        contentItem: AppIcon { name: "close"; size: 22; color: AppColors.surfaceForeground }
                        onClicked: frame.close()
                    }
                }

                Row {
                    id: titleRow
                    x: 16
                    y: handleBar.height
                    spacing: 10
                    Rectangle {
                        width: 34
                        height: 34
                        radius: 11
                        color: Qt.alpha(AppColors.primary, 0.14)
                        AppIcon { anchors.centerIn: parent; name: "mode_comment"; size: 19; color: AppColors.primaryText }
                    }
                    Text {
                        objectName: "site-news-comments-title"
                        anchors.verticalCenter: parent.verticalCenter
                        text: frame.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: AppColors.surfaceForeground
                        font.pixelSize: 17
                        font.weight: Font.Black
                    }
                }

                Rectangle {
                    id: divider
                    y: titleRow.y + titleRow.height + 10
                    width: parent.width
                    height: 1
                    color: AppColors.outlineVariant
                }

                AppFlickable {
                    id: scroller
                    objectName: "site-news-comments-scroll"
                    anchors { left: parent.left; right: parent.right; bottom: parent.bottom; top: divider.bottom }
                    contentHeight: comments.implicitHeight + 24
                    clip: true
                    boundsBehavior: Flickable.DragOverBounds
                    onMovementStarted: surface.forceActiveFocus()
                    // Pulling the content down at its top drags the sheet, as its bar does.
                    property real lastPull: 0
                    onVerticalOvershootChanged: {
                        const pull = Math.min(0, scroller.verticalOvershoot);
                        if (scroller.dragging)
                            frame.dragBy(scroller.lastPull - pull);
                        scroller.lastPull = pull;
                    }
                    ScrollBar.vertical: AppScrollBar {}
                    AnimeCommentsSheet {
                        id: comments
                        x: 16
                        y: 12
                        width: scroller.width - 32
                        postId: frame.postId
                        initialCommentCount: frame.commentCount
                        composerFocusRequest: 0
                        hostFlickable: scroller
                    }
                }
            }
        }
    }
}
