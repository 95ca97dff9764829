pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Downloads

// The running downloads by title, dropped down at the top right over the
// whole app. Follows the queue live and closes itself once nothing is left.
Popup {
    id: overlay
    objectName: "downloads-overlay"
    readonly property real screenWidth: overlay.parent ? overlay.parent.width : 0
    readonly property real screenHeight: overlay.parent ? overlay.parent.height : 0
    readonly property real dropTop: 54
    readonly property real maxHeight: Math.max(0, Math.min(overlay.screenHeight * 0.62, 460,
                                                            overlay.screenHeight - overlay.dropTop - 12))

    // Closes itself when no title is left (after the current frame).
    function closeWhenEmpty() {
        if (!indicatorState.hasGroups && overlay.opened)
            emptyCheck.restart();
    }

    parent: Overlay.overlay
    modal: true
    dim: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.max(0, Math.min(overlay.screenWidth - 24, 420))
    height: Math.min(overlay.maxHeight, card.implicitHeight)
    x: overlay.screenWidth - overlay.width - 12
    y: overlay.dropTop
    onOpened: overlay.closeWhenEmpty()

    Overlay.modal: Rectangle {
        objectName: "downloads-overlay-barrier"
        color: Qt.rgba(0, 0, 0, 0.18)
    }

    enter: Transition {
        ParallelAnimation {
            NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 180; easing.type: Easing.OutCubic }
            NumberAnimation {
                property: "y"
                from: overlay.dropTop - overlay.screenHeight * 0.03
                to: overlay.dropTop
                duration: 180
                easing.type: Easing.OutCubic
            }
        }
    }
    exit: Transition {
        ParallelAnimation {
            NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 180; easing.type: Easing.InCubic }
            NumberAnimation {
                property: "y"
                from: overlay.dropTop
                to: overlay.dropTop - overlay.screenHeight * 0.03
                duration: 180
                easing.type: Easing.InCubic
            }
        }
    }

    DownloadsIndicatorState {
        id: indicatorState
        view: overlay.contentItem
        onChanged: overlay.closeWhenEmpty()
    }
    Timer {
        id: emptyCheck
        interval: 0
        onTriggered: if (!indicatorState.hasGroups) overlay.close()
    }

    background: Item {
        SoftShadow {
            anchors.fill: parent
            blurRadius: 18
            cornerRadius: 24
            shadowOpacity: 0.28
            offsetY: 6
        }
        Rectangle {
            anchors.fill: parent
            radius: 24
            color: AppColors.dialog
        }
    }

    Item {
        id: card
        objectName: "downloads-overlay-card"
        anchors.fill: parent
        implicitHeight: 16 + header.height + 16 + bar.height + 12 + 1 + Math.max(0, list.contentHeight) + 24
        visible: indicatorState.hasGroups

        Item {
            id: header
            x: 16
            y: 16
            width: parent.width - 32
            height: Math.max(tile.height, titles.implicitHeight, closeButton.height)
            Rectangle {
                id: tile
                width: 40
                height: 40
                radius: 12
                color: Qt.alpha(AppColors.primary, 0.14)
                AppIcon {
                    anchors.centerIn: parent
                    name: "download"
                    size: 22
                    color: AppColors.primaryText
                }
            }
            Column {
                id: titles
                anchors.left: tile.right
                anchors.leftMargin: 12
                anchors.right: percent.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    objectName: "downloads-overlay-title"
                    width: parent.width
                    text: indicatorState.label
                    color: AppColors.surfaceForeground
                    font.pixelSize: 16
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    objectName: "downloads-overlay-summary"
                    visible: indicatorState.summaryLine.length > 0
                    width: parent.width
                    text: indicatorState.summaryLine
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
            Text {
                id: percent
                objectName: "downloads-overlay-percent"
                anchors.right: closeButton.left
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                text: indicatorState.percentText
                color: AppColors.surfaceForeground
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }
            ToolButton {
                id: closeButton
                objectName: "downloads-overlay-close"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36
                ToolTip.visible: closeButton.hovered
                ToolTip.text: qsTr("Закрыть")
                contentItem: AppIcon {
                    name: "close"
                    size: 20
                    color: AppColors.surfaceForeground
                }
                onClicked: overlay.close()
            }
        }
        DownloadProgressBar {
            id: bar
            objectName: "downloads-overlay-progress"
            anchors.top: header.bottom
            anchors.topMargin: 16
            x: 16
            width: parent.width - 32
            height: 6
            value: indicatorState.progress
        }
        Rectangle {
            id: divider
            anchors.top: bar.bottom
            anchors.topMargin: 12
            width: parent.width
            height: 1
            color: AppColors.outlineVariant
        }
        AppListView {
            id: list
            objectName: "downloads-overlay-list"
            anchors.top: divider.bottom
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 12
            clip: true
            spacing: 8
            interactive: list.contentHeight > list.height
            model: indicatorState.groups
            delegate: DownloadTitleGroupRow {
                required property var modelData
                width: ListView.view.width
                group: modelData
            }
        }
    }
}
