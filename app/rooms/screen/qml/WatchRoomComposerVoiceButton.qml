import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Rooms

// Dictation into the hidden chat: a round button over the picture. It looks
// enabled while the viewer may write or while it listens; while busy it
// keeps its look and takes no taps.
AbstractButton {
    id: voiceButton
    property bool listening: false
    property bool busy: false
    property bool canChat: false
    readonly property bool looksEnabled: voiceButton.canChat || voiceButton.listening
    readonly property string tooltipText: voiceButton.listening ? qsTr("Остановить и отправить голосом")
                                                                 : qsTr("Надиктовать сообщение в скрытый чат")
    signal toggled()

    implicitWidth: 48
    implicitHeight: 48
    focusPolicy: Qt.TabFocus
    hoverEnabled: true
    Accessible.name: voiceButton.tooltipText

    background: Item {
        SoftShadow {
            anchors.fill: parent
            color: "black"
            shadowOpacity: 0.28
            blurRadius: 18
            cornerRadius: 24
            offsetY: 8
        }
        Rectangle {
            objectName: "watch-room-voice-button-disc"
            anchors.fill: parent
            radius: width / 2
            color: voiceButton.listening ? Qt.rgba(1, 1, 1, 0.22) : Qt.rgba(0, 0, 0, 0.62)
            border.width: voiceButton.listening ? 1.6 : 1
            border.color: voiceButton.listening ? Qt.alpha(WatchRoomDarkTheme.accent, 0.9) : Qt.rgba(1, 1, 1, 0.18)
            FocusRing { shown: voiceButton.visualFocus }
        }
    }
    contentItem: Item {
        AnimatedMicIcon {
            objectName: "watch-room-voice-button-icon"
            anchors.centerIn: parent
            width: 22
            height: 22
            listening: voiceButton.listening
            busy: voiceButton.busy
            unavailable: false
            color: voiceButton.looksEnabled ? "white" : Qt.rgba(1, 1, 1, 0.38)
        }
    }

    WatchRoomDarkToolTip {
        text: voiceButton.tooltipText
        visible: voiceButton.hovered
    }

    onClicked: if (voiceButton.looksEnabled && !voiceButton.busy) voiceButton.toggled()
}
