pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// Every continue-watching entry of both lists, as a bottom sheet over the
// window. It shows copies taken when it opened; a card's open or clear
// closes the sheet first and acts 120 ms later.
Popup {
    id: sheet
    property var block: null
    property var recent: []
    property var voiceOver: []
    property int source: 0
    readonly property var shown: sheet.source === 1 ? sheet.voiceOver : sheet.recent
    readonly property real cardWidth: parent ? Math.max(240, Math.min(620, parent.width - 32)) : 600

    objectName: "continueWatchingSheet"
    parent: Overlay.overlay
    modal: true
    width: Math.min(parent ? parent.width : 640, sheet.cardWidth + 32)
    height: parent ? Math.max(260, Math.min(680, parent.height * 0.78)) : 620
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 16
    onClosed: {
        if (sheet.block)
            sheet.block.sheetClosed();
    }
    background: SheetGround {
        sheetPopup: sheet
        radius: 26
    }

    // The card's action, after the sheet has gone.
    Timer {
        id: later
        property var action: null
        interval: 120
        onTriggered: {
            const action = later.action;
            later.action = null;
            if (typeof action === "function")
                action();
        }
    }
    function closeThen(action) {
        sheet.close();
        later.action = action;
        later.restart();
    }

    Column {
        id: content
        anchors.fill: parent
        spacing: 12
        Row {
            spacing: 8
            Column {
                Text {
                    text: qsTr("Продолжить просмотр")
                    color: AppColors.surfaceForeground
                    font.pixelSize: 18
                    font.weight: Font.Black
                }
                Text {
                    objectName: "continueWatchingSheetCount"
                    text: sheet.block ? sheet.block.countLabel(sheet.source, sheet.shown.length) : ""
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 13
                }
            }
            BusyIndicator {
                anchors.verticalCenter: parent.verticalCenter
                width: 22
                height: 22
                visible: sheet.block !== null && sheet.block.loading
                running: visible
            }
        }
        ContinueWatchingListSwitch {
            namePrefix: "continueWatchingSheetSource"
            recentCount: sheet.recent.length
            voiceOverCount: sheet.voiceOver.length
            selected: sheet.source
            onChosen: index => {
                sheet.source = index;
                if (sheet.block)
                    sheet.block.source = index;
            }
        }
        Item {
            width: parent.width
            height: parent.height - y
            BusyIndicator {
                anchors.centerIn: parent
                visible: sheet.block !== null && sheet.block.loading && sheet.recent.length === 0 && sheet.voiceOver.length === 0
                running: visible
            }
            Text {
                objectName: "continueWatchingSheetEmpty"
                anchors.centerIn: parent
                width: parent.width - 24
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                visible: sheet.shown.length === 0 && !(sheet.block !== null && sheet.block.loading)
                text: sheet.source === 1 ? qsTr("Серии из плеера озвучек появятся здесь после просмотра Kodik.")
                                         : qsTr("Недавние просмотры появятся здесь после первого продолжения серии.")
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 13
            }
            ListView {
                objectName: "continueWatchingSheetRecent"
                anchors.fill: parent
                visible: sheet.source !== 1
                clip: true
                spacing: 10
                model: sheet.recent
                delegate: RecentContinueCard {
                    required property var modelData
                    entry: modelData
                    offeredWidth: sheet.cardWidth
                    onTapped: sheet.closeThen(() => sheet.block.openRecent(modelData.animeId))
                    onCleared: sheet.closeThen(() => sheet.block.clearRecent(modelData.animeId))
                }
            }
            ListView {
                objectName: "continueWatchingSheetVoiceOver"
                anchors.fill: parent
                visible: sheet.source === 1
                clip: true
                spacing: 10
                model: sheet.voiceOver
                delegate: KodikContinueCard {
                    required property var modelData
                    required property int index
                    cardIndex: index
                    entry: modelData
                    offeredWidth: sheet.cardWidth
                    onTapped: sheet.closeThen(() => sheet.block.openVoiceOver(modelData.slot))
                    onCleared: sheet.closeThen(() => sheet.block.clearVoiceOver(modelData.slot))
                }
            }
        }
    }
}
