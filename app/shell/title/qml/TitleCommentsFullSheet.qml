pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The title's comments in a floating card over a phone held sideways,
// opened from the top bar's comments button; the comments view comes
// through the page's hook and never asks for the composer's focus here.
Popup {
    id: fullSheet
    objectName: "anime-details-comments-sheet"
    property url sheetSource
    property real postId: 0
    property real commentCount: 0
    property string title: qsTr("Комментарии")
    property color accentColor: "#4A90FF"
    // An app backdrop lies behind the page: a translucent card and a darker barrier.
    property bool backdrop: false
    readonly property real areaWidth: fullSheet.parent ? fullSheet.parent.width : 0
    readonly property real areaHeight: fullSheet.parent ? fullSheet.parent.height : 0

    modal: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    x: 12
    width: Math.max(0, fullSheet.areaWidth - 24)
    height: Math.max(0, Math.min(fullSheet.areaHeight * 0.92, fullSheet.areaHeight - 24))
    y: fullSheet.areaHeight - 12 - fullSheet.height
    // Over the app backdrop a darker dim than the app's sheets; elsewhere theirs.
    Overlay.modal: SheetBarrier {
        objectName: "anime-details-comments-sheet-barrier"
        sheetPopup: fullSheet
        overBackdrop: fullSheet.backdrop
        backdropColor: Qt.rgba(0, 0, 0, AppColors.dark ? 0.58 : 0.40)
    }
    background: Item {
        // Over the backdrop the card floats: a wide soft shadow and a close one.
        SoftShadow {
            objectName: "anime-details-comments-sheet-shadow-far"
            visible: fullSheet.backdrop
            anchors.fill: parent
            cornerRadius: 24
            blurRadius: 24
            offsetY: 8
            shadowOpacity: AppColors.dark ? 0.34 : 0.14
        }
        SoftShadow {
            objectName: "anime-details-comments-sheet-shadow-near"
            visible: fullSheet.backdrop
            anchors.fill: parent
            cornerRadius: 24
            blurRadius: 6
            offsetY: 2
            shadowOpacity: AppColors.dark ? 0.22 : 0.08
        }
        Rectangle {
            anchors.fill: parent
            radius: 24
            color: fullSheet.backdrop
                   ? Qt.alpha(AppColors.surface.a > 0.05 ? AppColors.surface : (AppColors.dark ? "#0E1724" : "#ffffff"),
                              AppColors.dark ? 0.91 : 0.94)
                   : (AppColors.pageBackground.a > 0.05 ? AppColors.pageBackground
                                                        : Qt.alpha(AppColors.surface, 1))
            border.width: 1
            border.color: fullSheet.backdrop ? Qt.alpha(fullSheet.accentColor, AppColors.dark ? 0.34 : 0.26)
                                             : AppColors.outlineVariant
        }
    }

    Item {
        anchors.fill: parent
        clip: true
        Rectangle {
            id: handle
            anchors.horizontalCenter: parent.horizontalCenter
            y: 10
            width: 42
            height: 4
            radius: 2
            color: AppColors.outlineVariant
        }
        Item {
            id: bar
            y: handle.y + handle.height + 8
            x: 14
            width: parent.width - 22
            height: 48
            Rectangle {
                id: badge
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
                radius: 12
                color: Qt.alpha(fullSheet.accentColor, 0.14)
                AppIcon {
                    anchors.centerIn: parent
                    name: "chat_bubble_outline"
                    size: 20
                    color: fullSheet.accentColor
                }
            }
            Text {
                objectName: "anime-details-comments-sheet-title"
                anchors.left: badge.right
                anchors.leftMargin: 12
                anchors.right: close.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: fullSheet.title
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.pixelSize: 18
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
            ToolButton {
                id: close
                objectName: "anime-details-comments-sheet-close"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                ToolTip.text: qsTr("Закрыть")
                ToolTip.visible: close.hovered
                contentItem: AppIcon {
                    name: "close"
                    size: 22
                    color: AppColors.surfaceForeground
                }
                onClicked: fullSheet.close()
            }
        }
        Rectangle {
            id: divider
            y: bar.y + bar.height + 6
            width: parent.width
            height: 1
            color: Qt.alpha(AppColors.outlineVariant, 0.6)
        }
        AppFlickable {
            id: scroll
            anchors.fill: parent
            anchors.topMargin: divider.y + 1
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
                    "composerFocusRequest": 0,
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
