pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Settings

// The donation sheet: the four donation pages and the login to name in a
// donation, with its copy button. A tile opens its page and leaves the
// sheet open.
Popup {
    id: sheet
    objectName: "donation-sheet"
    required property SettingsScreenState settings
    parent: Overlay.overlay
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    readonly property real overlayWidth: parent ? parent.width : 600
    readonly property real overlayHeight: parent ? parent.height : 800
    width: Math.min(sheet.overlayWidth, 640)
    x: (sheet.overlayWidth - sheet.width) / 2
    y: sheet.overlayHeight - sheet.height + sheetDrag.offset
    height: Math.min(body.implicitHeight + 28 + 8 + 24, sheet.overlayHeight * 0.82)
    padding: 0
    focus: true
    enter: Transition { NumberAnimation { property: "y"; from: sheet.overlayHeight; duration: 180; easing.type: Easing.OutCubic } }
    background: SheetGround {
        sheetPopup: sheet
        radius: 28
        plainColor: AppColors.surface
    }

    // Under the content: a drag that no tile or scrolling takes (the handle
    // above all) pulls the sheet down and closes it.
    Item {
        anchors.fill: parent
        z: -1
        SheetDragDismiss {
            id: sheetDrag
            objectName: "donation-sheet-drag"
            sheetPopup: sheet
        }
    }

    Item {
        anchors.fill: parent
        Rectangle {
            objectName: "donation-sheet-handle"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 10
            width: 36
            height: 4
            radius: 2
            color: Qt.alpha(AppColors.surfaceForegroundVariant, 0.5)
        }
        AppFlickable {
            anchors { fill: parent; topMargin: 28 }
            contentHeight: body.implicitHeight + 8 + 24
            clip: true
            Column {
                id: body
                x: 20
                y: 8
                width: parent.width - 40
                Text {
                    width: body.width
                    text: qsTrId("donate")
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForeground
                    font.pixelSize: 22
                    font.weight: Font.Black
                }
                Item { width: 1; height: 8 }
                Text {
                    width: body.width
                    text: qsTrId("donate_hint")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 14
                }
                Item { width: 1; height: 18 }
                Flow {
                    width: body.width
                    spacing: 12
                    Repeater {
                        model: sheet.settings.donationTiles
                        delegate: Item {
                            id: tile
                            required property var modelData
                            objectName: "donation-tile-" + tile.modelData.id
                            width: 108
                            height: tileColumn.implicitHeight + 28
                            // Reached by Tab like the sheet's button; Enter or Space opens it.
                            activeFocusOnTab: true
                            Keys.onPressed: function(event) {
                                if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                                        && !event.isAutoRepeat) {
                                    event.accepted = true;
                                    sheet.settings.openSupportLinkFromView(tile.modelData.id);
                                }
                            }
                            SoftShadow {
                                anchors.fill: parent
                                color: tile.modelData.color
                                shadowOpacity: 0.22
                                offsetY: 6
                                blurRadius: 16
                                cornerRadius: 22
                            }
                            Rectangle {
                                id: tileGround
                                anchors.fill: parent
                                radius: 22
                                color: tileArea.containsMouse ? Qt.tint(AppColors.card, Qt.alpha(tile.modelData.color, 0.06)) : AppColors.card
                                border.width: 1
                                border.color: AppColors.outlineVariant
                            }
                            Column {
                                id: tileColumn
                                anchors.centerIn: parent
                                spacing: 10
                                Rectangle {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    width: 46
                                    height: 46
                                    radius: 23
                                    color: Qt.alpha(tile.modelData.color, 0.12)
                                    AppIcon { anchors.centerIn: parent; name: tile.modelData.icon; size: 24; color: tile.modelData.color }
                                }
                                Text {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: tile.modelData.label
                                    textFormat: Text.PlainText
                                    color: AppColors.surfaceForeground
                                    font.pixelSize: 14
                                    font.weight: Font.ExtraBold
                                }
                            }
                            FocusRing {
                                shape: tileGround
                                shown: tile.activeFocus
                            }
                            MouseArea {
                                id: tileArea
                                anchors.fill: parent
                                hoverEnabled: true
                                cursorShape: Qt.PointingHandCursor
                                onClicked: sheet.settings.openSupportLinkFromView(tile.modelData.id)
                            }
                        }
                    }
                }
                Item { width: 1; height: 18 }
                Rectangle {
                    objectName: "donation-login-box"
                    width: body.width
                    height: loginColumn.implicitHeight + 32
                    radius: 22
                    color: Qt.alpha(AppColors.surfaceNeutral, 0.35)
                    border.width: 1
                    border.color: AppColors.outlineVariant
                    Column {
                        id: loginColumn
                        x: 16
                        y: 16
                        width: parent.width - 32
                        Text {
                            objectName: "donation-login"
                            width: loginColumn.width
                            text: sheet.settings.loginText
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: AppColors.surfaceForeground
                            font.pixelSize: 15
                            font.weight: Font.ExtraBold
                        }
                        Item { width: 1; height: 8 }
                        Text {
                            width: loginColumn.width
                            text: qsTrId("donate_hint")
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: AppColors.surfaceForegroundVariant
                            font.pixelSize: 13
                        }
                        Item { width: 1; height: 12 }
                        Button {
                            id: copy
                            objectName: "copy_login"
                            width: loginColumn.width
                            enabled: sheet.settings.hasLogin
                            text: qsTrId("copy_login")
                            // The ink for text on the primary fill, as the style gives it.
                            readonly property color labelColor: copy.enabled ? AppColors.primaryForeground : Qt.alpha(AppColors.surfaceForeground, 0.38)
                            contentItem: Item {
                                implicitHeight: 24
                                Row {
                                    anchors.centerIn: parent
                                    spacing: 8
                                    AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "content_copy"; size: 18; color: copy.labelColor }
                                    Text {
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: copy.text
                                        color: copy.labelColor
                                        font.pixelSize: 14
                                        font.weight: Font.Bold
                                    }
                                }
                            }
                            onClicked: sheet.settings.copyLogin(sheet)
                        }
                    }
                }
            }
        }
    }
}
