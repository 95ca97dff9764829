pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Games.Wheel

// The daily wheel page: the prize track with its pointer, the spin button,
// the reaction after a spin, the recent wins and the prize history.
Rectangle {
    id: page
    // Called by the back action when the wheel is shown in its own shell.
    property var onClose: null
    readonly property alias state: wheel

    color: AppColors.pageBackground

    DailyWheelScreenState {
        id: wheel
        onToastRequested: function(text) { AppToast.showText(page, text); }
    }

    BusyIndicator {
        objectName: "daily-wheel-progress"
        anchors.centerIn: parent
        visible: wheel.loading && !wheel.hasWheelState
        running: visible
    }

    DailyWheelLoadErrorView {
        anchors.centerIn: parent
        visible: !wheel.loading && !wheel.hasWheelState
        errorText: wheel.loadErrorText
        onRetry: wheel.loadWheel()
    }

    Row {
        id: topBar
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 16 }
        height: 48
        spacing: 12
        Button {
            objectName: "daily-wheel-back"
            visible: page.onClose !== null
            text: qsTr("Назад")
            onClicked: {
                const close = page.onClose;
                if (close)
                    close();
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Карусель удачи")
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 20
            font.weight: Font.Black
        }
        Text {
            objectName: "daily-wheel-remaining"
            anchors.verticalCenter: parent.verticalCenter
            visible: wheel.hasWheelState
            text: AppTexts.fill(qsTr("Осталось прокруток: {count}"), { count: wheel.remainingSpins })
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 14
        }
    }
    Button {
        objectName: "daily-wheel-page-refresh"
        anchors { right: parent.right; top: parent.top; margins: 16 }
        text: "RESET"
        icon.name: "view-refresh"
        enabled: wheel.canInteract
        palette.buttonText: AppColors.primary
        onClicked: wheel.loadWheel()
    }

    Column {
        objectName: "daily-wheel-content"
        visible: wheel.hasWheelState
        anchors { left: parent.left; right: parent.right; top: topBar.bottom; topMargin: 16; leftMargin: 16; rightMargin: 16 }
        spacing: 16

        // The track: card i at i × 128 px, the pointer in the middle.
        Item {
            id: stage
            objectName: "daily-wheel-track"
            width: parent.width
            height: 190
            clip: true
            Repeater {
                model: wheel.trackCards
                delegate: Rectangle {
                    id: card
                    required property var modelData
                    required property int index
                    readonly property bool won: wheel.resultShown && card.index === wheel.stopIndex && wheel.trackCards.length > 1
                    objectName: "daily-wheel-card-" + card.index
                    x: stage.width / 2 - width / 2 + card.index * 128 - wheel.trackOffset
                    z: card.won ? 1 : 0
                    y: card.won ? 0 : 20
                    width: card.won ? 136 : 120
                    height: card.won ? 190 : 150
                    radius: 14
                    visible: x > -140 && x < stage.width + 10
                    color: AppColors.surface
                    border.width: card.won ? 3 : 1
                    border.color: card.won ? AppColors.primary : AppColors.outline
                    Column {
                        anchors.centerIn: parent
                        width: parent.width - 12
                        spacing: 6
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: card.modelData.title
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 3
                            elide: Text.ElideRight
                            color: AppColors.surfaceForeground
                            font.pixelSize: 15
                            font.weight: Font.Bold
                        }
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: card.modelData.rarity
                            textFormat: Text.PlainText
                            color: AppColors.surfaceForeground
                            opacity: 0.7
                            font.pixelSize: 12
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
            visible: wheel.hasReaction
            width: parent.width
            height: reactionColumn.implicitHeight + 24
            radius: 14
            color: AppColors.surface
            border.color: wheel.reactionCelebrates ? "#FFC857" : AppColors.outline
            Column {
                id: reactionColumn
                anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
                spacing: 6
                Text {
                    objectName: "daily-wheel-reaction-count"
                    text: "×" + wheel.reactionCount
                    textFormat: Text.PlainText
                    color: AppColors.primary
                    font.pixelSize: 18
                    font.weight: Font.Black
                }
                Text {
                    objectName: "daily-wheel-reaction-text"
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: wheel.reactionText
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForeground
                    font.pixelSize: 15
                }
                Button {
                    objectName: "daily-wheel-reaction-close"
                    text: qsTr("Закрыть")
                    onClicked: wheel.dismissSpinResult()
                }
            }
        }

        Text {
            objectName: "daily-wheel-warning"
            visible: wheel.loadErrorText.length > 0
            width: parent.width
            wrapMode: Text.Wrap
            text: wheel.loadErrorText
            textFormat: Text.PlainText
            color: AppColors.error
        }

        Row {
            spacing: 12
            Button {
                objectName: "daily-wheel-spin"
                enabled: wheel.canInteract && wheel.remainingSpins > 0
                text: wheel.spinning ? qsTr("Карусель вращается") : qsTr("Крутить")
                onClicked: wheel.pressSpin()
            }
            ComboBox {
                objectName: "daily-wheel-spin-count"
                model: wheel.offeredCounts
                enabled: wheel.canInteract
                currentIndex: {
                    const counts = wheel.offeredCounts;
                    for (let i = 0; i < counts.length; ++i) {
                        if (counts[i] === wheel.spinCount)
                            return i;
                    }
                    return 0;
                }
                onActivated: function(index) { wheel.spinCount = wheel.offeredCounts[index]; }
            }
        }

        // History: the latest ten, more on request.
        Column {
            objectName: "daily-wheel-history"
            width: parent.width
            spacing: 10
            Row {
                spacing: 8
                Repeater {
                    model: [qsTr("Все"), "XP", qsTr("Оформление")]
                    delegate: Button {
                        required property string modelData
                        required property int index
                        checkable: true
                        checked: wheel.historySection === index
                        text: modelData
                        onClicked: wheel.selectHistorySection(index)
                    }
                }
            }
            Repeater {
                model: wheel.historyRows
                delegate: Text {
                    required property var modelData
                    text: modelData.title
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForeground
                    font.pixelSize: 14
                }
            }
            Button {
                objectName: "daily-wheel-history-more"
                visible: wheel.historyHasMore && wheel.historyRows.length > 0
                enabled: !wheel.historyPageLoading
                text: wheel.historyPageLoading ? qsTr("Загружаем...") : qsTr("Показать ещё 10")
                onClicked: wheel.loadMoreHistory()
            }
        }
    }
}
