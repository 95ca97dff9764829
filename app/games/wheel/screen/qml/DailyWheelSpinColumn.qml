pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Games.Wheel

// The spin column: the stage with the track, the reaction, the spin action
// with its count menu and animations switch, and the recent wins; the last
// error under it.
Column {
    id: spinColumn
    required property DailyWheelScreenState wheel
    property real pageHeight: NaN
    readonly property real stageHeight: DailyWheelViews.stageHeight(spinColumn.pageHeight, 0, 0, spinColumn.width)
    spacing: 12
    Item {
        objectName: "daily-wheel-stage"
        width: spinColumn.width
        height: spinColumn.stageHeight
        Column {
            anchors.fill: parent
            spacing: 16
            Item {
                id: stage
                objectName: "daily-wheel-track"
                width: parent.width
                height: 190
                clip: true
                Repeater {
                    model: spinColumn.wheel.trackCards
                    delegate: Rectangle {
                        id: card
                        required property var modelData
                        required property int index
                        readonly property bool won: spinColumn.wheel.resultShown && card.index === spinColumn.wheel.stopIndex && spinColumn.wheel.trackCards.length > 1
                        objectName: "daily-wheel-card-" + card.index
                        x: stage.width / 2 - width / 2 + card.index * 128 - spinColumn.wheel.trackOffset
                        z: card.won ? 1 : 0
                        y: card.won ? 0 : 20
                        width: card.won ? 136 : 120
                        height: card.won ? 190 : 150
                        radius: 14
                        visible: x > -140 && x < stage.width + 10
                        color: AppColors.surface
                        border.width: card.won ? 3 : 1
                        border.color: card.won ? AppColors.primary : DailyWheelViews.rarityColor(card.modelData.rarity)
                        Column {
                            anchors.centerIn: parent
                            width: parent.width - 12
                            spacing: 6
                            DailyWheelPrizeBadge {
                                anchors.horizontalCenter: parent.horizontalCenter
                                prize: card.modelData
                                size: 44
                            }
                            Text {
                                width: parent.width
                                horizontalAlignment: Text.AlignHCenter
                                text: card.modelData.title
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: 3
                                elide: Text.ElideRight
                                color: AppColors.surfaceForeground
                                font.pixelSize: 14
                                font.weight: Font.Bold
                            }
                        }
                    }
                }
                Rectangle {
                    objectName: "daily-wheel-pointer"
                    anchors.horizontalCenter: parent.horizontalCenter
                    z: 2
                    width: 4
                    height: 14
                    radius: 2
                    color: AppColors.primary
                }
            }

            // The heroine's line after a spin.
            Rectangle {
                objectName: "daily-wheel-reaction"
                visible: spinColumn.wheel.hasReaction
                width: parent.width
                height: reactionColumn.implicitHeight + 24
                radius: 14
                color: AppColors.surface
                border.color: spinColumn.wheel.reactionCelebrates ? "#FFC857" : AppColors.outline
                Column {
                    id: reactionColumn
                    anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
                    spacing: 6
                    Text {
                        objectName: "daily-wheel-reaction-count"
                        text: "×" + spinColumn.wheel.reactionCount
                        textFormat: Text.PlainText
                        color: AppColors.primary
                        font.pixelSize: 18
                        font.weight: Font.Black
                    }
                    Text {
                        objectName: "daily-wheel-reaction-text"
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: spinColumn.wheel.reactionText
                        textFormat: Text.PlainText
                        color: AppColors.surfaceForeground
                        font.pixelSize: 15
                    }
                    Button {
                        objectName: "daily-wheel-reaction-close"
                        text: qsTr("Закрыть")
                        onClicked: spinColumn.wheel.dismissSpinResult()
                    }
                }
            }

            Row {
                spacing: 12
                Button {
                    objectName: "daily-wheel-spin"
                    enabled: spinColumn.wheel.canSpin
                    text: spinColumn.wheel.spinActionLabel
                    Accessible.name: spinColumn.wheel.spinActionLabel
                    highlighted: true
                    onClicked: spinColumn.wheel.pressSpinAction()
                }
                ComboBox {
                    objectName: "daily-wheel-spin-count"
                    visible: spinColumn.wheel.countMenuOffered
                    model: spinColumn.wheel.offeredCounts
                    currentIndex: {
                        const counts = spinColumn.wheel.offeredCounts;
                        for (let i = 0; i < counts.length; ++i) {
                            if (counts[i] === spinColumn.wheel.chosenCount)
                                return i;
                        }
                        return 0;
                    }
                    onActivated: function(index) { spinColumn.wheel.chooseSpinCount(spinColumn.wheel.offeredCounts[index]); }
                }
                Switch {
                    id: animationsSwitch
                    objectName: "daily-wheel-animations"
                    text: qsTr("Анимации")
                    checked: spinColumn.wheel.animationsEnabled
                    onToggled: spinColumn.wheel.setAnimationsEnabled(animationsSwitch.checked)
                }
            }

            // The recent wins on the stage.
            Rectangle {
                objectName: "daily-wheel-recent-wins"
                width: parent.width
                height: recentRow.implicitHeight + 20
                radius: 16
                color: "#E6141826"
                visible: spinColumn.wheel.stageRecentWins.length > 0
                Row {
                    id: recentRow
                    anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 10 }
                    spacing: 10
                    Repeater {
                        model: spinColumn.wheel.stageRecentWins
                        delegate: DailyWheelWinnerChip {
                            id: chip
                            required property var modelData
                            objectName: "daily-wheel-scene-recent-content-" + chip.modelData.id
                            width: Math.max(0, (recentRow.width - 20) / 3)
                            win: chip.modelData
                            ageText: chip.modelData.age || ""
                            highlighted: spinColumn.wheel.highlightedWinId > 0 && chip.modelData.id === spinColumn.wheel.highlightedWinId
                            compact: true
                            TapHandler { onTapped: spinColumn.wheel.openWinnerProfile(chip.modelData.userId) }
                        }
                    }
                }
            }
        }
    }
    DailyWheelWarningBanner {
        width: spinColumn.width
        visible: spinColumn.wheel.loadErrorText.length > 0
        text: spinColumn.wheel.loadErrorText
    }
}
