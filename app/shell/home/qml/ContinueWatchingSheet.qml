pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// Every continue-watching entry of both sources, as a bottom sheet over the
// window. It shows copies taken when it opened.
Popup {
    id: sheet
    property var block: null
    property var recent: []
    property var voiceOver: []
    property int source: 0

    objectName: "continueWatchingSheet"
    parent: Overlay.overlay
    modal: true
    width: parent ? Math.min(parent.width, 640) : 640
    height: parent ? Math.min(parent.height * 0.8, 620) : 620
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 16
    onClosed: {
        if (sheet.block)
            sheet.block.sheetClosed();
    }
    background: Rectangle {
        color: AppColors.surface
        radius: 26
    }
    Column {
        anchors.fill: parent
        spacing: 12
        Row {
            spacing: 6
            Repeater {
                model: [qsTr("Плеер"), qsTr("Плеер озвучек")]
                delegate: Button {
                    id: sourceButton
                    required property int index
                    required property string modelData
                    text: modelData
                    checkable: true
                    checked: sheet.source === sourceButton.index
                    onClicked: sheet.source = sourceButton.index
                }
            }
        }
        ListView {
            objectName: "continueWatchingSheetRecent"
            width: parent.width
            height: parent.height - 52
            visible: sheet.source !== 1
            clip: true
            spacing: 8
            model: sheet.recent
            delegate: RecentContinueCard {
                required property var modelData
                entry: modelData
                offeredWidth: sheet.availableWidth
                onTapped: {
                    sheet.close();
                    sheet.block.openRecent(modelData.animeId);
                }
                onCleared: sheet.block.clearRecent(modelData.animeId)
            }
        }
        ListView {
            objectName: "continueWatchingSheetVoiceOver"
            width: parent.width
            height: parent.height - 52
            visible: sheet.source === 1
            clip: true
            spacing: 8
            model: sheet.voiceOver
            delegate: KodikContinueCard {
                required property var modelData
                required property int index
                cardIndex: index
                entry: modelData
                offeredWidth: sheet.availableWidth
                onTapped: {
                    sheet.close();
                    sheet.block.openVoiceOver(modelData.slot);
                }
                onCleared: sheet.block.clearVoiceOver(modelData.slot)
            }
        }
    }
}
