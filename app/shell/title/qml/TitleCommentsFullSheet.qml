import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The title's comments over the whole page, opened from the app bar's
// comments button; the comments sheet comes through the page's hook.
Popup {
    id: fullSheet
    objectName: "anime-details-comments-sheet"
    property url sheetSource
    property real postId: 0
    property real commentCount: 0
    property string title: qsTr("Комментарии")
    modal: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    background: Rectangle { color: AppColors.pageBackground }

    Item {
        anchors.fill: parent
        Row {
            id: bar
            x: 8
            height: 48
            spacing: 8
            ToolButton {
                objectName: "anime-details-comments-sheet-close"
                anchors.verticalCenter: parent.verticalCenter
                contentItem: AppIcon {
                    name: "close"
                    size: 22
                    color: AppColors.surfaceForeground
                }
                onClicked: fullSheet.close()
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: fullSheet.title
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.pixelSize: 18
                font.weight: Font.DemiBold
            }
        }
        AppFlickable {
            id: scroll
            anchors.fill: parent
            anchors.topMargin: bar.height
            contentWidth: width
            contentHeight: slot.height + 24
            Loader {
                id: slot
                x: 16
                y: 8
                width: scroll.width - 32
                active: fullSheet.opened && String(fullSheet.sheetSource) !== ""
                height: slot.item ? (slot.item as Item).implicitHeight : 0
                onActiveChanged: if (slot.active) slot.setSource(fullSheet.sheetSource, {
                    "postId": fullSheet.postId,
                    "initialCommentCount": fullSheet.commentCount,
                    "hostFlickable": scroll
                })
                Binding {
                    target: slot.item
                    property: "width"
                    value: slot.width
                    when: slot.item !== null
                }
            }
        }
    }
}
