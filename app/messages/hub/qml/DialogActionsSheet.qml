pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets

// An actions sheet over the window: a header with the avatar, the title and
// a subtitle, then the entries; a tap closes it with the entry's id, any
// other way of closing with nothing. The dialog and the chat menus share it.
Popup {
    id: sheet
    objectName: sheet.sheetData.objectName || "dialogActionsSheet"
    required property var sheetData
    signal done(var result)
    property bool answered: false

    modal: true
    width: Math.min(560, parent ? parent.width : 560)
    x: parent ? (parent.width - sheet.width) / 2 : 0
    y: parent ? parent.height - sheet.height : 0
    height: Math.min(column.implicitHeight + 24, (parent ? parent.height : 600) * 0.82)
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: SheetGround {
        sheetPopup: sheet
        radius: 18
        plainColor: AppColors.card
    }

    function choose(id: string) {
        sheet.answered = true;
        sheet.done(id);
        sheet.close();
    }
    onClosed: if (!sheet.answered) sheet.done(null)

    Flickable {
        anchors.fill: parent
        anchors.topMargin: 12
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: column
            width: parent.width
            Item {
                objectName: "actionsSheetHeader"
                width: parent.width
                height: 64
                UserAvatarView {
                    id: avatar
                    objectName: "actionsSheetAvatar"
                    // A member's face with its frame and decoration; a chat's
                    // picture or letter alone.
                    readonly property var face: sheet.sheetData.avatar || ({})
                    readonly property string faceUrl: avatar.face.photoUrl || sheet.sheetData.avatarUrl || ""
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    radius: 20
                    name: sheet.sheetData.letterName || sheet.sheetData.title || "#"
                    photoUrl: /^https?:\/\//.test(avatar.faceUrl) ? avatar.faceUrl : ""
                    decorationAvatarPath: avatar.face.decorationPath || ""
                    framePath: avatar.face.framePath || ""
                }
                Column {
                    anchors.left: avatar.right
                    anchors.leftMargin: 12
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        objectName: "actionsSheetTitle"
                        width: parent.width
                        text: sheet.sheetData.title || ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: AppColors.surfaceForeground
                        font.pixelSize: 16
                        font.weight: Font.Bold
                    }
                    Text {
                        objectName: "actionsSheetSubtitle"
                        width: parent.width
                        text: sheet.sheetData.subtitle || ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 13
                    }
                }
            }
            Rectangle {
                width: parent.width
                height: 1
                color: AppColors.outlineVariant
            }
            Repeater {
                model: sheet.sheetData.entries || []
                Item {
                    id: entry
                    required property var modelData
                    objectName: "actionsSheetEntry_" + entry.modelData.id
                    width: column.width
                    height: 60
                    // The keyboard reaches every entry in reading order; Enter
                    // or Space chooses it.
                    activeFocusOnTab: true
                    Keys.onReturnPressed: sheet.choose(entry.modelData.id)
                    Keys.onEnterPressed: sheet.choose(entry.modelData.id)
                    Keys.onSpacePressed: sheet.choose(entry.modelData.id)
                    Rectangle {
                        anchors.fill: parent
                        color: entryArea.containsMouse ? Qt.alpha(AppColors.surfaceForeground, 0.06) : "transparent"
                    }
                    FocusRing {
                        shown: entry.activeFocus
                        anchors.margins: 2
                    }
                    AppIcon {
                        id: entryIcon
                        // The icon font has filled glyphs only: "<name>_outline"
                        // draws the glyph's outline.
                        readonly property bool outlined: entry.modelData.icon.endsWith("_outline")
                        readonly property color tone: entry.modelData.id === "delete_dialog" || entry.modelData.id === "leave"
                                                      ? AppColors.error : AppColors.surfaceForeground
                        x: 20
                        anchors.verticalCenter: parent.verticalCenter
                        name: entryIcon.outlined ? entry.modelData.icon.slice(0, -8) : entry.modelData.icon
                        size: 22
                        color: entryIcon.outlined ? "transparent" : entryIcon.tone
                        style: entryIcon.outlined ? Text.Outline : Text.Normal
                        styleColor: entryIcon.tone
                    }
                    Column {
                        anchors.left: entryIcon.right
                        anchors.leftMargin: 16
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Text {
                            width: parent.width
                            text: entry.modelData.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: AppColors.surfaceForeground
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                        }
                        Text {
                            width: parent.width
                            text: entry.modelData.subtitle
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: AppColors.surfaceForegroundVariant
                            font.pixelSize: 12
                        }
                    }
                    MouseArea {
                        id: entryArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: sheet.choose(entry.modelData.id)
                    }
                }
            }
            Item {
                width: 1
                height: 10
            }
        }
    }
}
