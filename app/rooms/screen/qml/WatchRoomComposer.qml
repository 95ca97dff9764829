import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Rooms

// The room chat's composer: the text field (1 to 4 lines, locked while the
// chat is closed to the user), the dictation button with its microphone and
// the send button; a counter appears near the server's length limit.
Item {
    id: composerBar
    objectName: "watch-room-composer-bar"
    required property WatchRoomScreenState roomState
    property real textScale: 1.0
    readonly property var face: composerBar.roomState.composerFace
    readonly property string counterText: composerBar.roomState.composerCounter(field.length)

    function focusField() {
        if (field.enabled) field.forceActiveFocus()
    }

    implicitHeight: Math.max(field.height, 44) + 8 + 10 + (counter.visible ? counter.height : 0)

    Rectangle {
        id: fieldBox
        x: 10
        y: 8
        width: composerBar.width - 20 - 2 * 44 - 12
        height: Math.max(field.height, 44)
        radius: 16
        color: Qt.rgba(1, 1, 1, composerBar.face.fieldEnabled ? 0.08 : 0.04)
        border.color: field.activeFocus ? WatchRoomDarkTheme.accent : Qt.rgba(1, 1, 1, 0.12)

        AppIcon {
            id: lockIcon
            objectName: "watch-room-composer-lock"
            visible: composerBar.face.locked === true
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            name: "lock"
            size: 18
            color: WatchRoomDarkTheme.mutedText
        }

        TextArea {
            id: field
            objectName: "watch-room-composer"
            readonly property real lineHeight: fontMetrics.lineSpacing
            x: lockIcon.visible ? 32 : 4
            width: fieldBox.width - x - 4
            height: Math.min(Math.max(implicitHeight, lineHeight + topPadding + bottomPadding),
                             4 * lineHeight + topPadding + bottomPadding)
            anchors.verticalCenter: parent.verticalCenter
            enabled: composerBar.face.fieldEnabled === true
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            color: WatchRoomDarkTheme.text
            placeholderText: composerBar.face.hint || ""
            placeholderTextColor: WatchRoomDarkTheme.mutedText
            font.pixelSize: 14 * composerBar.textScale
            background: Item {}
            text: composerBar.roomState.composerText
            onTextChanged: if (text !== composerBar.roomState.composerText) composerBar.roomState.composerText = text
            onActiveFocusChanged: composerBar.roomState.composerFocused = activeFocus
            onPressed: composerBar.roomState.revealControls(false)
            // Return sends (stops and sends while dictating); Shift+Return breaks the line.
            function submit(event) {
                if (event.modifiers & Qt.ShiftModifier) { event.accepted = false; return }
                if (composerBar.roomState.dictating) composerBar.roomState.toggleDictation()
                else composerBar.roomState.sendComposer()
            }
            Keys.onReturnPressed: (event) => field.submit(event)
            Keys.onEnterPressed: (event) => field.submit(event)
            FontMetrics {
                id: fontMetrics
                font: field.font
            }
            Connections {
                target: composerBar.roomState
                // A tap on the video or the end of a dictation leaves the
                // composer: the caret and the keys typed next leave with it.
                function onComposerBlurRequested() {
                    if (field.activeFocus) field.focus = false
                }
                // The state's text (dictated, capped or cleared) replaces the
                // field's whole value, the cursor at its end.
                function onComposerTextChanged() {
                    if (field.text !== composerBar.roomState.composerText) field.text = composerBar.roomState.composerText
                    field.cursorPosition = field.length
                }
            }
        }
    }

    RoundButton {
        id: micButton
        objectName: "watch-room-dictation"
        x: fieldBox.x + fieldBox.width + 6
        anchors.bottom: fieldBox.bottom
        width: 44
        height: 44
        enabled: composerBar.face.micEnabled === true
        // Its own round ground: the app style's follows the app theme, and
        // its light ground vanishes on the room's dark panel.
        background: Rectangle {
            objectName: "watch-room-dictation-ground"
            implicitWidth: 44
            implicitHeight: 44
            radius: width / 2
            color: Qt.rgba(0.42, 0.77, 1, composerBar.roomState.dictating ? 0.42 : (micButton.down ? 0.3 : 0.2))
            opacity: micButton.enabled ? 1 : 0.5
        }
        contentItem: Item {
            AnimatedMicIcon {
                objectName: "watch-room-dictation-icon"
                anchors.centerIn: parent
                width: 22
                height: 22
                listening: composerBar.roomState.dictating
                busy: composerBar.roomState.dictationFinishing
                unavailable: false
                color: "white"
            }
        }
        WatchRoomDarkToolTip {
            text: composerBar.face.micTooltip || ""
            visible: micButton.hovered && text.length > 0
        }
        onClicked: composerBar.roomState.toggleDictation()
    }

    RoundButton {
        id: sendButton
        objectName: "watch-room-send"
        x: micButton.x + micButton.width + 6
        anchors.bottom: fieldBox.bottom
        width: 44
        height: 44
        enabled: composerBar.face.sendEnabled === true
        highlighted: true
        contentItem: Item {
            AppIcon {
                anchors.centerIn: parent
                visible: composerBar.face.sendBusy !== true
                name: "send"
                size: 20
                color: "white"
            }
            AppBusyIndicator {
                objectName: "watch-room-send-progress"
                anchors.centerIn: parent
                width: 18
                height: 18
                padding: 0
                // The filled button's ground is the primary colour the ring
                // would otherwise take.
                color: "white"
                visible: composerBar.face.sendBusy === true
                running: visible
            }
        }
        onClicked: composerBar.roomState.sendComposer()
    }

    Text {
        id: counter
        objectName: "watch-room-composer-counter"
        visible: composerBar.counterText !== ""
        anchors.right: fieldBox.right
        anchors.top: fieldBox.bottom
        anchors.topMargin: 2
        color: field.length >= composerBar.roomState.chatMessageLimit ? "#ff8a80" : WatchRoomDarkTheme.mutedText
        font.pixelSize: 11
        text: composerBar.counterText
    }
}
