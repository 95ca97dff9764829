pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Player.Kodik.Catalog

// The launch options of the voice-over player: one switch, whether it opens
// in fixed landscape. The switch always shows the app setting.
Popup {
    id: sheet
    objectName: "kodikLaunchSettingsSheet"
    required property KodikVoiceCatalogState catalogState

    parent: Overlay.overlay
    modal: true
    readonly property real screenWidth: parent ? parent.width : 800
    readonly property real screenHeight: parent ? parent.height : 600
    readonly property bool compact: sheet.screenWidth < 520 || sheet.screenHeight < 620
    width: Math.min(560, sheet.screenWidth - 16)
    height: Math.min(content.implicitHeight + sheet.topPadding + sheet.bottomPadding, sheet.screenHeight * 0.82)
    x: (sheet.screenWidth - sheet.width) / 2
    y: sheet.screenHeight - sheet.height - 8 + sheetDrag.offset
    leftPadding: sheet.compact ? 14 : 18
    rightPadding: sheet.leftPadding
    topPadding: 10
    bottomPadding: sheet.compact ? 16 : 20
    // Its own dim, backdrop or not.
    Overlay.modal: Rectangle {
        objectName: "sheetBarrier"
        color: Qt.rgba(0, 0, 0, 0.52)
    }
    // Corners of 24 at the top and 18 at the bottom, with a thin accent
    // border, on the sheets' ground.
    background: SheetGround {
        objectName: "kodikLaunchSettingsCard"
        sheetPopup: sheet
        radius: 24
        bottomRadius: 18
        borderColor: Qt.alpha(sheet.accent, 0.5)
    }
    // The theme's accent (a setting of its own) for the frame and the icons.
    readonly property color accent: AppColors.primary
    readonly property color accentInk: AppColors.primaryText

    // Under the content: a drag that neither the switch nor the scrolling
    // takes pulls the sheet down and, past half of it, closes it.
    Item {
        anchors.fill: parent
        z: -1
        SheetDragDismiss {
            id: sheetDrag
            objectName: "kodikLaunchSettingsDrag"
            sheetPopup: sheet
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: content.implicitHeight
        // Scrolls only when the card is too low for its content; else a drag is the sheet's.
        interactive: contentHeight > height
        clip: true
        Column {
            id: content
            width: parent.width
            spacing: 12
            Rectangle { anchors.horizontalCenter: parent.horizontalCenter; width: 42; height: 4; radius: 2; color: AppColors.outline }
            Item {
                width: parent.width
                height: headerIcon.height
                Rectangle {
                    id: headerIcon
                    width: sheet.compact ? 44 : 50
                    height: width
                    radius: 14
                    color: Qt.alpha(sheet.accent, 0.14)
                    AppIcon { anchors.centerIn: parent; name: "record_voice_over"; size: 24; color: sheet.accentInk }
                }
                Column {
                    anchors.left: headerIcon.right
                    anchors.leftMargin: 12
                    anchors.right: closeIcon.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        objectName: "kodikLaunchSettingsTitle"
                        width: parent.width
                        text: qsTr("Настройки плеера озвучек")
                        color: AppColors.surfaceForeground
                        font.pixelSize: 16
                        font.bold: true
                        elide: Text.ElideRight
                    }
                    Text {
                        width: parent.width
                        text: qsTr("Параметры запуска Kodik-плеера для озвучек")
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                }
                ToolButton {
                    id: closeIcon
                    objectName: "kodikLaunchSettingsClose"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    icon.name: "close"
                    icon.width: 24
                    icon.height: 24
                    Accessible.name: qsTr("Закрыть")
                    ToolTip.visible: closeIcon.hovered
                    ToolTip.text: qsTr("Закрыть")
                    onClicked: sheet.close()
                }
            }
            Rectangle {
                objectName: "kodikLaunchSettingsLandscape"
                width: parent.width
                height: Math.max(tileText.implicitHeight + 20, 64)
                radius: 16
                color: AppColors.surfaceNeutral
                Rectangle {
                    id: tileIcon
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: sheet.compact ? 42 : 48
                    height: width
                    radius: 12
                    color: Qt.alpha(sheet.accent, 0.14)
                    // The accent, darkened or lightened as far as the tile's tinted ground needs.
                    AppIcon {
                        anchors.centerIn: parent
                        name: "screen_rotation"
                        size: 22
                        color: AppColors.readableInk(sheet.accent, Qt.tint(AppColors.surfaceNeutral, Qt.alpha(sheet.accent, 0.14)), 3.5)
                    }
                }
                Column {
                    id: tileText
                    anchors.left: tileIcon.right
                    anchors.leftMargin: 12
                    anchors.right: landscapeSwitch.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    Text { width: parent.width; text: qsTr("Плеер озвучки"); color: AppColors.surfaceForeground; font.pixelSize: 15; font.bold: true; elide: Text.ElideRight }
                    Text {
                        width: parent.width
                        text: qsTr("Открывать озвучку сразу горизонтально без датчика поворота")
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                        maximumLineCount: sheet.compact ? 2 : 3
                        elide: Text.ElideRight
                    }
                }
                Switch {
                    id: landscapeSwitch
                    objectName: "kodikLaunchSettingsSwitch"
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    checked: sheet.catalogState.forceLandscape
                    onToggled: sheet.catalogState.forceLandscape = landscapeSwitch.checked
                }
            }
        }
    }
}
