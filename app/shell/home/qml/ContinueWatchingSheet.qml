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
    contentItem: Column {
        spacing: 12
        Row {
            spacing: 6
            Repeater {
                model: [qsTr("Плеер"), qsTr("Плеер озвучек")]
                delegate: Button {
                    required property int index
                    required property string modelData
                    text: modelData
                    checkable: true
                    checked: sheet.source === index
                    onClicked: sheet.source = index
                }
            }
        }
        ListView {
            width: parent.width
            height: sheet.availableHeight - 52
            clip: true
            spacing: 8
            model: sheet.source === 1 ? sheet.voiceOver : sheet.recent
            delegate: Loader {
                id: slot
                required property int index
                required property var modelData
                sourceComponent: sheet.source === 1 ? kodikCard : recentCard
                Component {
                    id: recentCard
                    RecentContinueCard {
                        entry: slot.modelData
                        offeredWidth: sheet.availableWidth
                        onTapped: {
                            sheet.close();
                            sheet.block.openRecent(slot.modelData.animeId);
                        }
                        onCleared: sheet.block.clearRecent(slot.modelData.animeId)
                    }
                }
                Component {
                    id: kodikCard
                    KodikContinueCard {
                        entry: slot.modelData
                        index: slot.index
                        offeredWidth: sheet.availableWidth
                        onTapped: {
                            sheet.close();
                            sheet.block.openVoiceOver(slot.modelData.slot);
                        }
                        onCleared: sheet.block.clearVoiceOver(slot.modelData.slot)
                    }
                }
            }
        }
    }
}
