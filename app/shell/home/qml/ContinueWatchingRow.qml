pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// The home screen's "Продолжить просмотр" row: the heading with the info and
// "all" buttons, the source switch, one carousel of cards per source, and
// the block's dialogs and sheet.
Item {
    id: row
    property var block: null
    property bool dense: false

    readonly property bool voiceOver: row.block ? row.block.source === 1 : false
    readonly property var entries: row.block ? (row.voiceOver ? row.block.voiceOverEntries : row.block.recentEntries) : []
    objectName: "home-continue-watching"
    implicitHeight: column.implicitHeight + 8

    Connections {
        target: row.block
        function onClearConfirmRequested(title, text, cancelLabel, confirmLabel) {
            confirm.title = title;
            confirm.text = text;
            confirm.cancelLabel = cancelLabel;
            confirm.confirmLabel = confirmLabel;
            confirm.open();
        }
        function onInfoRequested(title, text, buttonLabel) {
            info.title = title;
            info.text = text;
            info.buttonLabel = buttonLabel;
            info.open();
        }
        function onSheetRequested(recent, voiceOver, source) {
            sheet.recent = recent;
            sheet.voiceOver = voiceOver;
            sheet.source = source;
            sheet.open();
        }
        function onCarouselJumpRequested(source, index) {
            (source === 1 ? voiceCarousel : recentCarousel).positionViewAtIndex(index, ListView.Beginning);
        }
    }

    Column {
        id: column
        width: row.width
        spacing: 8
        Item {
            width: parent.width
            height: 36
            Text {
                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Продолжить просмотр")
                color: AppColors.surfaceForeground
                font.pixelSize: 16
                font.weight: Font.Black
            }
            Row {
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Repeater {
                    model: [qsTr("Плеер"), qsTr("Плеер озвучек")]
                    delegate: Rectangle {
                        id: chip
                        required property int index
                        required property string modelData
                        objectName: "continueWatchingSource" + index
                        height: 30
                        width: label.implicitWidth + 22
                        radius: 15
                        readonly property bool selected: (chip.index === 1) === row.voiceOver
                        color: selected ? AppColors.primary : AppColors.surfaceNeutral
                        Text {
                            id: label
                            anchors.centerIn: parent
                            text: parent.modelData
                            color: parent.selected ? AppColors.primaryForeground : AppColors.surfaceForeground
                            font.pixelSize: Math.round(12.5)
                            font.weight: Font.Bold
                        }
                        TapHandler { onTapped: row.block.source = chip.index }
                    }
                }
                HomeSquareIconButton {
                    objectName: "continueWatchingInfo"
                    side: 30
                    icon: "info_outline"
                    tooltip: qsTr("Продолжить просмотр")
                    onTapped: row.block.showInfo()
                }
                HomeSquareIconButton {
                    objectName: "continueWatchingAll"
                    side: 30
                    icon: "view_list"
                    tooltip: qsTr("Все")
                    onTapped: row.block.openSheet()
                }
            }
        }
        Item {
            width: parent.width
            height: row.dense ? 72 : 88
            ListView {
                id: recentCarousel
                objectName: "continueWatchingRecentCarousel"
                anchors.fill: parent
                visible: !row.voiceOver
                orientation: ListView.Horizontal
                spacing: 10
                leftMargin: 14
                rightMargin: 14
                clip: true
                model: row.block ? row.block.recentEntries : []
                onMovementEnded: row.block.recentIndex = Math.max(0, recentCarousel.indexAt(recentCarousel.contentX + 20, 10))
                delegate: RecentContinueCard {
                    required property var modelData
                    entry: modelData
                    dense: row.dense
                    offeredWidth: row.width - 60
                    onTapped: row.block.openRecent(modelData.animeId)
                    onCleared: row.block.clearRecent(modelData.animeId)
                }
            }
            ListView {
                id: voiceCarousel
                objectName: "continueWatchingVoiceOverCarousel"
                anchors.fill: parent
                visible: row.voiceOver
                orientation: ListView.Horizontal
                spacing: 10
                leftMargin: 14
                rightMargin: 14
                clip: true
                model: row.block ? row.block.voiceOverEntries : []
                onMovementEnded: row.block.voiceOverIndex = Math.max(0, voiceCarousel.indexAt(voiceCarousel.contentX + 20, 10))
                delegate: KodikContinueCard {
                    required property var modelData
                    required property int index
                    cardIndex: index
                    entry: modelData
                    dense: row.dense
                    offeredWidth: row.width - 60
                    onTapped: row.block.openVoiceOver(modelData.slot)
                    onCleared: row.block.clearVoiceOver(modelData.slot)
                }
            }
        }
    }

    Dialog {
        id: confirm
        objectName: "continueWatchingClearDialog"
        property string text: ""
        property string cancelLabel: ""
        property string confirmLabel: ""
        property bool answered: false
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(420, (parent ? parent.width : 420) - 48)
        modal: true
        onAboutToShow: confirm.answered = false
        onClosed: {
            if (!confirm.answered)
                row.block.answerClearConfirm(false);
        }
        contentItem: Column {
            spacing: 12
            Row {
                spacing: 8
                AppIcon { name: "delete_sweep"; size: 22; color: AppColors.primary }
                Text {
                    text: confirm.title
                    color: AppColors.surfaceForeground
                    font.pixelSize: 17
                    font.weight: Font.Bold
                }
            }
            Text {
                width: confirm.availableWidth
                text: confirm.text
                wrapMode: Text.Wrap
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: Math.round(13.5)
            }
            Row {
                anchors.right: parent.right
                spacing: 8
                Button {
                    text: confirm.cancelLabel
                    onClicked: confirm.close()
                }
                Button {
                    objectName: "continueWatchingClearConfirm"
                    text: confirm.confirmLabel
                    icon.name: "delete_sweep"
                    onClicked: {
                        confirm.answered = true;
                        confirm.close();
                        row.block.answerClearConfirm(true);
                    }
                }
            }
        }
    }
    Dialog {
        id: info
        objectName: "continueWatchingInfoDialog"
        property string text: ""
        property string buttonLabel: ""
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(420, (parent ? parent.width : 420) - 48)
        modal: true
        contentItem: Column {
            spacing: 12
            Text {
                text: info.title
                color: AppColors.surfaceForeground
                font.pixelSize: 17
                font.weight: Font.Bold
            }
            Text {
                width: info.availableWidth
                text: info.text
                wrapMode: Text.Wrap
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: Math.round(13.5)
            }
            Button {
                anchors.right: parent.right
                text: info.buttonLabel
                onClicked: info.close()
            }
        }
    }
    ContinueWatchingSheet {
        id: sheet
        block: row.block
    }
}
