import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Games.Wheel

// The top bar's left side: back, the wheel level, the spins left and the
// progress to the next level. Compact below 180 px; the progress counts from 170 px.
Item {
    // Sizes its texts with its own (capped) text scale.
    AppTextScale.factor: 1
    id: header
    property var levelInfo: ({})
    property int remainingSpins: 0
    property var backAction: null
    // Presses draw their tint only while the page's motion runs.
    property bool feedback: true
    // The app's text scale, limited inside the header.
    property real fontScale: AppSettings.fontScale
    readonly property real textScale: DailyWheelViews.headerTextScale(header.fontScale)

    readonly property bool compact: header.width < 180
    readonly property bool progressTextShown: header.width >= 170
    readonly property color accent: DailyWheelViews.accentColor(header.levelInfo.theme || "", AppColors.primary)
    readonly property color gold: "#FFD76A"
    readonly property real gap: header.compact ? 4 : 6
    readonly property bool hasBack: header.backAction !== null && header.backAction !== undefined

    implicitHeight: 80
    height: 80

    component Chip: Rectangle {
        id: chip
        property color tint
        radius: height / 2
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.alpha(chip.tint, AppColors.dark ? 0.2 : 0.12) }
            GradientStop { position: 1; color: Qt.alpha(AppColors.surface, AppColors.dark ? 0.13 : 0.42) }
        }
        border.width: 1
        border.color: Qt.alpha(chip.tint, AppColors.dark ? 0.34 : 0.24)
    }

    Row {
        id: firstRow
        width: parent.width
        height: 44
        spacing: header.gap
        DailyWheelBackButton {
            visible: header.hasBack
            accent: header.accent
            tapAction: header.backAction
            feedback: header.feedback
        }
        Chip {
            objectName: "daily-wheel-page-level"
            anchors.verticalCenter: parent.verticalCenter
            tint: header.accent
            height: 34
            width: levelRow.implicitWidth + 16
            Row {
                id: levelRow
                anchors.centerIn: parent
                spacing: 4
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "shield"
                    size: header.compact ? 13 : 16
                    color: header.accent
                }
                Text {
                    objectName: "daily-wheel-page-level-text"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "LV." + (header.levelInfo.level || 0)
                    textFormat: Text.PlainText
                    font.pixelSize: (header.compact ? 10 : 12) * header.textScale
                    font.weight: Font.Black
                    color: AppColors.surfaceForeground
                }
            }
        }
        Chip {
            id: spinsChip
            objectName: "daily-wheel-page-spins"
            anchors.verticalCenter: parent.verticalCenter
            tint: header.gold
            height: 34
            readonly property real least: header.compact ? 44 : 54
            readonly property real most: header.compact ? 58 : 82
            readonly property real room: Math.max(0, firstRow.width - x)
            width: Math.min(room, Math.max(least, Math.min(most, spinsRow.implicitWidth + 16)))
            clip: true
            Row {
                id: spinsRow
                anchors.verticalCenter: parent.verticalCenter
                x: 8
                spacing: 4
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "casino"
                    size: header.compact ? 13 : 16
                    color: header.gold
                }
                Text {
                    objectName: "daily-wheel-page-spins-text"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(0, spinsChip.width - 16 - 4 - (header.compact ? 13 : 16))
                    text: String(header.remainingSpins)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: (header.compact ? 10 : 12) * header.textScale
                    font.weight: Font.Black
                    color: AppColors.surfaceForeground
                }
            }
        }
    }

    Chip {
        objectName: "daily-wheel-page-progress"
        y: firstRow.height + 6
        width: parent.width
        height: 30
        tint: header.accent
        Row {
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            spacing: 8
            DailyWheelProgressBar {
                objectName: "daily-wheel-page-progress-bar"
                anchors.verticalCenter: parent.verticalCenter
                height: 7
                width: parent.width - (progressText.visible ? progressText.width + 8 : 0)
                value: header.levelInfo.progress || 0
                fill: header.accent
            }
            Text {
                id: progressText
                objectName: "daily-wheel-page-progress-text"
                anchors.verticalCenter: parent.verticalCenter
                visible: header.progressTextShown
                text: (header.levelInfo.spinProgress || 0) + " / " + (header.levelInfo.spinLevelNeed || 0) + " XP"
                textFormat: Text.PlainText
                font.pixelSize: 8 * header.textScale
                font.weight: Font.Black
                color: Qt.alpha(AppColors.surfaceForeground, 0.82)
            }
        }
    }
}
