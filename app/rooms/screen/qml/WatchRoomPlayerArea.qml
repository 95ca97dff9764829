pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Quorvinel.Core.Ui
import Quorvinel.Player
import Quorvinel.Rooms
import Quorvinel.Rooms.Kodik

// The room's video and everything over it, bottom to top: the player, the
// surface that takes taps, the members' chips, the leader's play button,
// the re-sync button, the leader's episode bar, the chat bubbles and the
// dictation button of the hidden chat, the ready banner and the control
// bar. Which of them are there is the state's (playerAreaValues).
Rectangle {
    id: area
    objectName: "watch-room-player-area"

    required property WatchRoomScreenState roomState
    property bool landscape: false
    // The screen's safe-area paddings.
    property real safeLeft: 0
    property real safeTop: 0
    property real safeRight: 0
    property real safeBottom: 0

    property var values: roomState.playerAreaValues(landscape)
    function refresh() { values = roomState.playerAreaValues(landscape) }
    onLandscapeChanged: refresh()
    Connections {
        target: area.roomState
        function onChanged() { area.refresh() }
        function onEpisodeListRequested() {
            episodeList.rows = area.roomState.episodeListRows()
            episodeList.open()
        }
    }
    readonly property bool overlayShown: values.overlayVisible === true

    color: "black"
    clip: true

    // 1. The player: one Kodik view for the whole screen's life (a new one
    // would load the page again), or the internal player's picture.
    WatchRoomKodikView {
        id: kodikView
        objectName: "watch-room-kodik-view"
        anchors.fill: parent
        visible: area.roomState.voiceRoom
        playerLink: area.roomState.kodikPlayerLink
        controller: area.roomState.kodikController
        canControl: area.roomState.userLeads
        playing: area.values.playing === true
        adClickThrough: area.values.adClickThrough === true
        fillScreen: area.roomState.fillVideo
        volume: area.roomState.playerVolume
    }
    Item {
        id: internalVideo
        objectName: "watch-room-internal-video"
        anchors.fill: parent
        visible: !area.roomState.voiceRoom

        BusyIndicator {
            objectName: "watch-room-internal-opening"
            anchors.centerIn: parent
            palette.dark: "white"
            visible: area.values.internalError === "" && !area.values.internalReady
            running: visible
        }
        Column {
            objectName: "watch-room-internal-error"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 360)
            spacing: 10
            visible: !area.values.internalOpening && area.values.internalError !== ""
            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "error_outline"
                size: 32
                color: "white"
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                color: "white"
                text: area.values.internalError
            }
            Button {
                anchors.horizontalCenter: parent.horizontalCenter
                icon.name: "refresh"
                text: qsTr("Повторить")
                onClicked: area.roomState.retryInternalPlayer()
            }
        }
        // The video view keeps its player's render output: a new generation
        // (after a size change) only lays it out again under its new key.
        Item {
            id: videoBox
            objectName: area.values.videoKey
            readonly property real ratio: area.values.videoWidth / area.values.videoHeight
            readonly property bool cover: area.roomState.fillVideo
            visible: area.values.internalReady === true && !area.values.internalOpening
            anchors.centerIn: parent
            width: cover ? Math.max(parent.width, parent.height * ratio) : Math.min(parent.width, parent.height * ratio)
            height: width / ratio
            LibmpvVideoView {
                anchors.fill: parent
                controller: area.roomState.internalVideo
            }
        }
    }

    // 2. Taps on the picture: controls back, keyboard down, a follower
    // catches up. Left out while an ad takes the clicks.
    Item {
        objectName: "watch-room-player-surface"
        anchors.fill: parent
        visible: area.values.surfaceTaps === true
        TapHandler { onTapped: area.roomState.onPlayerSurfaceTap() }
    }

    // 3. A member's chips: the episode, the voice-over and quality.
    Row {
        objectName: "watch-room-info-chips"
        x: area.safeLeft + 12
        y: area.safeTop + 16
        width: area.width - x - area.safeRight - (area.landscape ? 24 : 12)
        spacing: 8
        visible: area.values.infoChips === true
        WatchRoomOverlayChip {
            objectName: "watch-room-episode-chip"
            icon: "video_collection"
            label: area.values.episodeLabel || ""
        }
        WatchRoomOverlayChip {
            objectName: "watch-room-voice-chip"
            visible: area.roomState.voiceRoom
            icon: "record_voice_over"
            label: area.values.voiceLabel || ""
            tappable: !area.values.voiceOptionsLoading
            onTapped: area.roomState.openKodikSettings()
        }
        WatchRoomOverlayChip {
            objectName: "watch-room-kodik-quality-chip"
            visible: area.roomState.voiceRoom
            icon: "hd"
            label: area.values.kodikQualityLabel || ""
            tappable: true
            onTapped: area.roomState.openKodikSettings()
        }
        WatchRoomOverlayChip {
            objectName: "watch-room-quality-chip"
            visible: !area.roomState.voiceRoom
            icon: "hd"
            label: area.values.taggedQualityLabel || ""
        }
    }

    // 4. The leader's centre play button.
    Button {
        id: centerButton
        objectName: "watch-room-center-play"
        anchors.centerIn: parent
        width: 92
        height: 92
        visible: area.values.centerButton === true
        enabled: area.values.centerEnabled === true
        readonly property bool playing: area.values.buttonPlaying === true
        Accessible.name: playing ? qsTr("Пауза") : qsTr("Плей")
        scale: playing ? 0.96 : 1.0
        Behavior on scale {
            NumberAnimation { duration: 180; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1, 1, 1] }
        }
        contentItem: Item {
            AppIcon {
                objectName: "watch-room-center-play-icon"
                anchors.centerIn: parent
                name: centerButton.playing ? "pause" : "play_arrow"
                size: 48
                color: "white"
                opacity: centerButton.enabled ? 1 : 0.45
            }
        }
        background: Rectangle {
            radius: 46
            color: Qt.rgba(0, 0, 0, 0.5)
            border.color: Qt.rgba(1, 1, 1, 0.2)
        }
        HoverHandler { cursorShape: centerButton.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }
        onClicked: area.roomState.togglePlayback()
    }

    // 5. A follower far off the room's course.
    WatchRoomOverlayButton {
        objectName: "watch-room-restore-sync"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: area.safeBottom + area.values.resyncBottom
        width: Math.min(implicitWidth, area.width - 32)
        visible: area.values.resyncButton === true
        iconName: "sync"
        label: qsTr("Восстановить синхронизацию")
        hasAction: true
        onClicked: area.roomState.restoreSync()
    }

    // 6. The leader's episode bar.
    Item {
        objectName: "watch-room-episode-bar"
        x: area.safeLeft + 12
        y: area.safeTop + 16
        width: area.width - x - area.safeRight - 12
        height: 44
        visible: area.values.episodeBar === true
        opacity: area.overlayShown ? 1 : 0
        enabled: area.overlayShown
        Behavior on opacity { NumberAnimation { duration: 180 } }
        Row {
            anchors.left: parent.left
            spacing: 8
            WatchRoomEpisodeSwitcher {
                objectName: "watch-room-episode-navigator"
                label: area.values.episodeLabel || ""
                canPrevious: area.values.previousEnabled === true
                canNext: area.values.nextEnabled === true
                hasPreviousAction: true
                hasListAction: area.values.episodeListEnabled === true
                hasNextAction: true
                onPreviousPressed: area.roomState.previousEpisode()
                onListOpened: area.roomState.openEpisodeList()
                onNextPressed: area.roomState.nextEpisode()
            }
            WatchRoomOverlayButton {
                id: leaderVoice
                objectName: "watch-room-leader-voice-chip"
                visible: area.roomState.voiceRoom
                iconName: "record_voice_over"
                label: area.values.leaderVoiceLabel || ""
                hasAction: !area.values.voiceOptionsLoading
                onClicked: area.roomState.openVoiceMenu()
            }
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            WatchRoomQualityPicker {
                id: leaderQuality
                objectName: "watch-room-leader-quality-chip"
                visible: !area.roomState.voiceRoom
                currentLabel: area.values.internalQualityLabel || qsTr("Авто")
                loading: area.values.internalQualityLoading === true
                variants: area.values.internalQualityRows || []
                onSelected: (index) => area.roomState.setInternalQuality(index)
            }
            WatchRoomOverlayButton {
                objectName: "watch-room-auto-next"
                iconName: area.values.autoNext ? "skip_next" : "last_page"
                label: area.values.autoNextLabel || ""
                hasAction: true
                onClicked: area.roomState.toggleAutoNext()
            }
        }
    }

    // 7. The newest messages while the chat is hidden.
    WatchRoomFloatingMessages {
        objectName: "watch-room-chat-bubbles"
        anchors.left: parent.left
        anchors.leftMargin: area.safeLeft + 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: area.safeBottom + area.values.bubblesBottom
        width: area.width - area.safeLeft - 16 - area.safeRight - 82
        visible: area.values.bubbles === true
        enabled: false
        screenWidth: area.width
        messages: area.roomState.floatingRows
    }

    // 8. Dictation into the hidden chat.
    WatchRoomComposerVoiceButton {
        objectName: "watch-room-hidden-chat-dictation"
        anchors.right: parent.right
        anchors.rightMargin: area.safeRight + 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: area.safeBottom + area.values.bannerBottom
        visible: area.values.dictationButton === true
        listening: area.roomState.dictating
        busy: area.roomState.microphoneDialogOpen || area.roomState.dictationFinishing || area.roomState.sending
        canChat: area.roomState.canWriteChat
        onToggled: area.roomState.toggleDictation()
    }

    // 9. The room's latest word while the chat is hidden.
    Rectangle {
        objectName: "watch-room-ready-banner"
        anchors.left: parent.left
        anchors.leftMargin: area.safeLeft + 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: area.safeBottom + area.values.bannerBottom
        width: Math.min(440, area.width - area.safeLeft - 16 - area.safeRight - 82)
        height: bannerText.height + 20
        radius: 14
        color: Qt.rgba(0, 0, 0, 0.6)
        visible: area.values.readyBanner === true
        AppIcon {
            id: bolt
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            name: "bolt"
            size: 16
            color: WatchRoomDarkTheme.accent
        }
        Text {
            id: bannerText
            objectName: "watch-room-ready-text"
            anchors.left: bolt.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            textFormat: Text.PlainText
            color: "white"
            font.bold: true
            font.pixelSize: 13
            text: area.values.readyText || ""
        }
    }

    // 10. The control bar.
    WatchRoomControlBar {
        id: controlBar
        anchors.left: parent.left
        anchors.leftMargin: area.safeLeft
        anchors.right: parent.right
        anchors.rightMargin: area.safeRight
        anchors.bottom: parent.bottom
        anchors.bottomMargin: area.safeBottom
        height: implicitHeight
        visible: area.values.controlBar === true
        opacity: area.overlayShown ? 1 : 0
        enabled: area.overlayShown
        Behavior on opacity { NumberAnimation { duration: 180 } }
        roomState: area.roomState
        wide: area.landscape
        devicePixelRatio: Screen.devicePixelRatio
    }

    // The leader's episode list.
    Popup {
        id: episodeList
        objectName: "watch-room-episode-list"
        property var rows: []
        modal: true
        width: Math.min(area.width - 24, 420)
        height: Math.min(area.height - 24, 480)
        x: (area.width - width) / 2
        y: (area.height - height) / 2
        padding: 0
        background: Rectangle { color: WatchRoomDarkTheme.panel; radius: 12 }
        ListView {
            anchors.fill: parent
            clip: true
            model: episodeList.rows
            delegate: ItemDelegate {
                id: row
                required property var modelData
                width: row.ListView.view ? row.ListView.view.width : 0
                contentItem: Row {
                    spacing: 12
                    Text {
                        text: row.modelData.number
                        color: WatchRoomDarkTheme.mutedText
                        width: 32
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Column {
                        width: row.width - 100
                        Text {
                            width: parent.width
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                            color: "white"
                            text: row.modelData.title
                        }
                        Text {
                            visible: text.length > 0
                            textFormat: Text.PlainText
                            color: WatchRoomDarkTheme.accent
                            font.pixelSize: 11
                            text: row.modelData.subtitle
                        }
                    }
                    AppIcon {
                        objectName: "watch-room-episode-current-mark"
                        visible: row.modelData.current === true
                        name: "check"
                        size: 20
                        color: WatchRoomDarkTheme.accent
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: Qt.rgba(1, 1, 1, 0.08)
                }
                onClicked: {
                    episodeList.close()
                    area.roomState.chooseEpisode(row.modelData.index)
                }
            }
        }
    }

    // The leader's quick voice menu, below the voice chip and inside the area
    // (fixed margins while the chip's box is unknown).
    Connections {
        target: area.roomState
        function onVoiceMenuRequested() {
            const box = leaderVoice.width > 0 ? leaderVoice.mapToItem(area, 0, 0) : null
            voiceMenu.x = box ? Math.max(16, Math.min(box.x, area.width - voiceMenu.width - 16)) : 16
            voiceMenu.y = box ? Math.min(box.y + leaderVoice.height + 6, Math.max(16, area.height - voiceMenu.height - 16)) : 88
            voiceMenu.open()
        }
    }
    Popup {
        id: voiceMenu
        objectName: "watch-room-voice-menu"
        width: Math.min(360, area.width - 32)
        height: Math.min(voiceMenuColumn.implicitHeight + 16, area.height - 32)
        padding: 8
        background: Rectangle {
            radius: 22
            color: WatchRoomDarkTheme.panel
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.08)
        }
        onClosed: area.roomState.revealControls(false)
        Flickable {
            anchors.fill: parent
            contentHeight: voiceMenuColumn.implicitHeight
            clip: true
            Column {
                id: voiceMenuColumn
                width: parent.width
                Text {
                    width: parent.width
                    height: 44
                    leftPadding: 12
                    verticalAlignment: Text.AlignVCenter
                    text: qsTr("Выберите озвучку или субтитры")
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.weight: Font.Bold
                    font.pixelSize: 12
                }
                Repeater {
                    model: area.roomState.voiceMenuRows
                    delegate: Item {
                        id: menuEntry
                        required property var modelData
                        required property int index
                        width: voiceMenuColumn.width
                        height: 62
                        WatchRoomVoiceMenuRow {
                            anchors.fill: parent
                            anchors.leftMargin: 12
                            anchors.rightMargin: 12
                            option: menuEntry.modelData
                            selected: menuEntry.modelData.selected === true
                        }
                        TapHandler {
                            onTapped: {
                                voiceMenu.close()
                                area.roomState.chooseVoiceMenuOption(menuEntry.index)
                            }
                        }
                        HoverHandler { cursorShape: Qt.PointingHandCursor }
                    }
                }
                Row {
                    height: 42
                    leftPadding: 12
                    spacing: 8
                    opacity: 0.6
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "tune"
                        font.family: "Material Icons"
                        font.pixelSize: 16
                        color: "white"
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Скорость и качество — в “Действия”")
                        color: "white"
                        font.pixelSize: 12
                    }
                }
            }
        }
    }
}
