pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Rooms

// "Озвучка и субтитры Kodik": the room's voice-over and subtitle options,
// the room's speed and this viewer's own Kodik quality. The values are the
// screen's voiceSheet (fixed when it opened, the options once loaded); the
// sheet answers through its signals and sends nothing itself.
Rectangle {
    id: sheet
    objectName: "watch-room-kodik-sheet"
    property var values: ({})
    signal optionChosen(int index)
    signal speedChosen(real speed)
    signal qualityChosen(string label)
    signal dismissed()

    readonly property bool loading: sheet.values.loading === true
    readonly property bool canChoose: sheet.values.canChoose === true
    readonly property var options: sheet.values.options || []
    readonly property int optionCount: sheet.options.length

    color: WatchRoomDarkTheme.panel
    radius: 24
    implicitHeight: content.implicitHeight + 24

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.topMargin: 4
        anchors.bottomMargin: 20
        contentHeight: content.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            width: flick.width
            spacing: 0

            Rectangle {
                width: 40; height: 4; radius: 2
                anchors.horizontalCenter: parent.horizontalCenter
                color: Qt.rgba(1, 1, 1, 0.24)
            }
            Item { width: 1; height: 14 }
            Text {
                objectName: "watch-room-kodik-sheet-title"
                text: qsTr("Озвучка и субтитры Kodik")
                color: WatchRoomDarkTheme.text
                font.weight: Font.Black
                font.pixelSize: 18
            }
            Item { width: 1; height: 6 }
            Text {
                objectName: "watch-room-kodik-sheet-explanation"
                width: parent.width
                wrapMode: Text.Wrap
                color: WatchRoomDarkTheme.mutedText
                font.pixelSize: 13
                text: sheet.canChoose
                      ? qsTr("Выберите озвучку или субтитры прямо здесь. Озвучка синхронизируется у всех участников, а качество Kodik остаётся личной настройкой этого устройства.")
                      : qsTr("Озвучку выбирает ведущий комнаты. Качество Kodik ниже можно менять лично для себя, без влияния на других участников.")
            }
            Item { width: 1; height: 14 }

            Item {
                visible: sheet.loading
                width: parent.width
                height: 28 + 40 + 28
                BusyIndicator {
                    objectName: "watch-room-kodik-sheet-spinner"
                    anchors.centerIn: parent
                    running: sheet.loading
                }
            }
            WatchRoomVoiceOptionList {
                objectName: "watch-room-voice-option-list"
                visible: !sheet.loading && sheet.optionCount > 0
                width: parent.width
                height: implicitHeight
                options: sheet.options
                canChoose: sheet.canChoose
                onSelected: (index) => sheet.optionChosen(index)
            }
            Rectangle {
                objectName: "watch-room-kodik-sheet-not-arrived"
                visible: !sheet.loading && sheet.optionCount === 0
                width: parent.width
                height: notArrived.implicitHeight + 28
                radius: 18
                color: Qt.rgba(1, 1, 1, 0.06)
                AppIcon {
                    id: notArrivedIcon
                    anchors.left: parent.left
                    anchors.leftMargin: 14
                    anchors.top: parent.top
                    anchors.topMargin: 14
                    name: "record_voice_over"
                    size: 20
                    color: WatchRoomDarkTheme.accent
                }
                Text {
                    id: notArrived
                    anchors.left: notArrivedIcon.right
                    anchors.leftMargin: 10
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.top: parent.top
                    anchors.topMargin: 14
                    wrapMode: Text.Wrap
                    color: WatchRoomDarkTheme.text
                    font.pixelSize: 13
                    text: qsTr("Список озвучек/субтитров пока не пришёл с Kodik API. Комната оставит текущий вариант и повторно догрузит список в фоне.")
                }
            }
            Item { width: 1; height: 8; visible: oneItemHint.visible }
            Rectangle {
                id: oneItemHint
                objectName: "watch-room-kodik-sheet-one-item-hint"
                visible: !sheet.loading && sheet.optionCount <= 1
                width: parent.width
                height: hintText.implicitHeight + 24
                radius: 18
                color: Qt.alpha(WatchRoomDarkTheme.accent, 0.08)
                Text {
                    id: hintText
                    anchors.fill: parent
                    anchors.margins: 12
                    wrapMode: Text.Wrap
                    color: WatchRoomDarkTheme.mutedText
                    font.pixelSize: 12
                    text: qsTr("Если здесь только текущий вариант, Kodik API ещё не успел вернуть полный список или по этой ссылке доступна одна озвучка. Комната повторно догружает варианты в фоне и больше не сбрасывает уже найденный список при переключении серий.")
                }
            }

            Item { width: 1; height: 10 }
            Text {
                text: qsTr("Скорость просмотра")
                color: WatchRoomDarkTheme.text
                font.weight: Font.Black
                font.pixelSize: 15
            }
            Item { width: 1; height: 8 }
            Flow {
                objectName: "watch-room-kodik-speed-chips"
                width: parent.width
                spacing: 8
                Repeater {
                    model: WatchRoomWidgetRules.speedChips(sheet.values.roomSpeed === undefined ? 1 : sheet.values.roomSpeed)
                    delegate: WatchRoomChoiceChip {
                        required property var modelData
                        required property int index
                        objectName: "watch-room-speed-chip-" + index
                        label: qsTr(modelData.label)
                        selected: modelData.selected
                        enabled: sheet.canChoose
                        onChosen: {
                            sheet.dismissed()
                            sheet.speedChosen(modelData.speed)
                        }
                    }
                }
            }

            Item { width: 1; height: 16 }
            Text {
                text: qsTr("Качество Kodik")
                color: WatchRoomDarkTheme.text
                font.weight: Font.Black
                font.pixelSize: 15
            }
            Item { width: 1; height: 8 }
            Flow {
                objectName: "watch-room-kodik-quality-chips"
                width: parent.width
                spacing: 8
                Repeater {
                    model: WatchRoomWidgetRules.kodikQualityChips(sheet.values.currentKodikQuality || "")
                    delegate: WatchRoomChoiceChip {
                        required property var modelData
                        required property int index
                        objectName: "watch-room-quality-chip-" + index
                        label: qsTr(modelData.label)
                        selected: modelData.selected
                        onChosen: {
                            sheet.dismissed()
                            sheet.qualityChosen(modelData.label)
                        }
                    }
                }
            }
            Item { width: 1; height: 8 }
            Text {
                objectName: "watch-room-kodik-quality-note"
                width: parent.width
                wrapMode: Text.Wrap
                color: WatchRoomDarkTheme.mutedText
                font.weight: Font.Bold
                font.pixelSize: 12
                text: sheet.values.personalQualitySet === true
                      ? qsTr("Сейчас качество применено только у вас. У других участников оно не поменяется.")
                      : qsTr("Качество применяется индивидуально на этом устройстве.")
            }
            Item { width: 1; height: 14 }
            Rectangle {
                width: parent.width
                height: infoText.implicitHeight + 24
                radius: 18
                color: Qt.alpha(WatchRoomDarkTheme.accent, 0.08)
                border.width: 1
                border.color: Qt.alpha(WatchRoomDarkTheme.accent, 0.18)
                AppIcon {
                    id: infoIcon
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.top: parent.top
                    anchors.topMargin: 12
                    name: "info"
                    size: 18
                    color: WatchRoomDarkTheme.accent
                }
                Text {
                    id: infoText
                    anchors.left: infoIcon.right
                    anchors.leftMargin: 10
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.top: parent.top
                    anchors.topMargin: 12
                    wrapMode: Text.Wrap
                    color: WatchRoomDarkTheme.text
                    font.pixelSize: 12
                    text: qsTr("Селекторы Kodik скрыты, iframe управляется комнатой. Серии, озвучка, play/pause/seek и скорость ведущего синхронизируются через Redis, а качество Kodik каждый зритель выбирает локально.")
                }
            }
            Item { width: 1; height: 18 }
            Button {
                objectName: "watch-room-kodik-sheet-done"
                width: parent.width
                text: qsTr("Понятно")
                onClicked: sheet.dismissed()
                background: Rectangle {
                    implicitHeight: 44
                    radius: 22
                    color: Qt.alpha(WatchRoomDarkTheme.accent, 0.22)
                }
                contentItem: Row {
                    spacing: 8
                    leftPadding: Math.max(0, (parent.width - implicitWidth) / 2 - 12)
                    AppIcon {
                        name: "check"
                        size: 18
                        color: WatchRoomDarkTheme.text
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        text: qsTr("Понятно")
                        color: WatchRoomDarkTheme.text
                        font.weight: Font.Bold
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }
    }
}
