pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Rooms

// The room's control bar along the bottom of the player area: one row when
// the width allows it, else the time and seek slider above the buttons.
Rectangle {
    id: bar
    objectName: "watch-room-control-bar"

    required property WatchRoomScreenState roomState
    property bool wide: false
    property real devicePixelRatio: 1.0
    // Read again on every change of the screen's state and of the bar's width.
    property var values: roomState.controlBarValues(width, wide, devicePixelRatio)
    function refresh() { values = roomState.controlBarValues(width, wide, devicePixelRatio) }
    onWidthChanged: refresh()
    onWideChanged: refresh()
    onDevicePixelRatioChanged: refresh()
    Connections {
        target: bar.roomState
        function onChanged() { bar.refresh() }
    }
    // A drag shows its value everywhere in the bar until it ends.
    property bool dragging: false
    property real dragValue: 0
    readonly property real shownPosition: dragging ? dragValue : values.position

    implicitHeight: values.oneRow ? 56 : 96
    gradient: Gradient {
        GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, 0) }
        GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.72) }
    }

    component BarButton: Button {
        id: barButton
        flat: true
        palette.buttonText: "white"
        // Every control that takes a press shows a click cursor.
        HoverHandler { cursorShape: barButton.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }
        // The hint, and whether nothing covers where it shows.
        property string tip
        property bool tipAllowed: true
        WatchRoomDarkToolTip {
            text: barButton.tip
            visible: barButton.hovered && barButton.tipAllowed && text.length > 0
            delay: 500
        }
    }

    // A button that shows one glyph of the icon font; its hint names it.
    component IconBarButton: BarButton {
        id: iconButton
        property string iconName
        Accessible.name: iconButton.tip
        contentItem: Item {
            implicitWidth: 24
            implicitHeight: 24
            AppIcon {
                objectName: iconButton.objectName + "-icon"
                anchors.centerIn: parent
                name: iconButton.iconName
                size: 22
                color: "white"
            }
        }
    }

    // The speed and quality menus: a pill face, the button only for input.
    component PillButton: BarButton {
        id: pillButton
        property string iconName
        padding: 0
        leftInset: 0
        rightInset: 0
        topInset: 0
        bottomInset: 0
        background: Item {}
        contentItem: WatchRoomControlPill {
            objectName: pillButton.objectName + "-face"
            label: pillButton.text
            icon: pillButton.iconName
            border.width: pillButton.visualFocus ? 2 : 0
            border.color: "white"
            color: pillButton.down ? Qt.rgba(1, 1, 1, 0.26)
                                   : (pillButton.hovered ? Qt.rgba(1, 1, 1, 0.22) : Qt.rgba(1, 1, 1, 0.16))
        }
    }

    // The room's slider: a light track with the room's accent on the black
    // bar, whatever the app theme is (the theme's own track is dark in light).
    component BarSlider: Slider {
        id: barSlider
        background: Rectangle {
            x: barSlider.leftPadding
            y: barSlider.topPadding + (barSlider.availableHeight - height) / 2
            implicitWidth: 200
            implicitHeight: 4
            width: barSlider.availableWidth
            height: 4
            radius: 2
            color: Qt.rgba(1, 1, 1, 0.24)
            opacity: barSlider.enabled ? 1 : 0.38
            Rectangle {
                width: barSlider.visualPosition * parent.width
                height: parent.height
                radius: 2
                color: WatchRoomDarkTheme.accent
            }
        }
        handle: Rectangle {
            x: barSlider.leftPadding + barSlider.visualPosition * (barSlider.availableWidth - width)
            y: barSlider.topPadding + (barSlider.availableHeight - height) / 2
            implicitWidth: 16
            implicitHeight: 16
            radius: 8
            color: barSlider.enabled ? WatchRoomDarkTheme.accent : Qt.rgba(1, 1, 1, 0.38)
            FocusRing { shown: barSlider.visualFocus; border.color: "white" }
        }
    }

    component TimeLabel: Text {
        color: "white"
        font.pixelSize: 13
        textFormat: Text.PlainText
    }

    IconBarButton {
        id: playButton
        objectName: "watch-room-play-button"
        enabled: bar.values.canPlay
        // Dimmed while it cannot take a press (a follower, a player opening).
        opacity: enabled ? 1 : 0.45
        iconName: bar.values.playing ? "pause" : "play_arrow"
        Accessible.name: bar.values.playing ? qsTr("Пауза") : qsTr("Плей")
        implicitWidth: 40
        implicitHeight: 40
        padding: 0
        // A filled round button.
        background: Rectangle {
            radius: width / 2
            color: playButton.down ? Qt.darker(WatchRoomDarkTheme.accent, 1.25) : WatchRoomDarkTheme.accent
            border.width: playButton.visualFocus ? 2 : 0
            border.color: "white"
        }
        onClicked: bar.roomState.togglePlayback()
    }

    Rectangle {
        id: volumeBox
        objectName: "watch-room-volume"
        visible: bar.values.volumeWidth > 0
        width: bar.values.volumeWidth
        height: 38
        radius: 19
        color: Qt.rgba(1, 1, 1, 0.12)
        // Follows the volume alone: a change repaints only this box.
        Button {
            id: muteButton
            objectName: "watch-room-mute"
            flat: true
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            width: 34
            height: 34
            padding: 0
            contentItem: Item {
                AppIcon {
                    objectName: "watch-room-mute-icon"
                    anchors.centerIn: parent
                    name: bar.roomState.volumeIcon === "muted" ? "volume_off"
                                                               : (bar.roomState.volumeIcon === "low" ? "volume_down" : "volume_up")
                    size: 20
                    color: "white"
                }
            }
            onClicked: bar.roomState.toggleMute()
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }
        BarSlider {
            objectName: "watch-room-volume-slider"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 44
            from: 0
            to: 1
            value: Math.max(0, Math.min(1, bar.roomState.volume))
            onMoved: bar.roomState.setVolume(value)
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }
    }

    TimeLabel {
        id: positionLabel
        objectName: "watch-room-position"
        font.bold: true
        text: bar.roomState.formatTime(bar.shownPosition)
    }

    BarSlider {
        id: seekSlider
        objectName: "watch-room-seek"
        enabled: bar.values.canSeek
        from: 0
        to: bar.values.sliderMax
        value: Math.max(0, Math.min(bar.shownPosition, bar.values.sliderMax))
        // The drag lives in the bar: only the bar repaints while it runs.
        onPressedChanged: {
            if (pressed) {
                bar.dragValue = value
                bar.dragging = true
                return
            }
            const target = bar.dragValue
            bar.dragging = false
            bar.roomState.seekTo(target)
        }
        onMoved: bar.dragValue = value
        HoverHandler { cursorShape: seekSlider.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }
    }

    TimeLabel {
        id: durationLabel
        objectName: "watch-room-duration"
        color: Qt.rgba(1, 1, 1, 0.7)
        text: bar.values.durationText
    }

    Item {
        id: spacer
        Layout.fillWidth: true
    }

    PillButton {
        id: qualityButton
        objectName: "watch-room-quality"
        tip: bar.roomState.voiceRoom ? qsTr("Качество Kodik") : qsTr("Качество")
        tipAllowed: !qualityMenu.visible
        iconName: "hd"
        text: qsTr(bar.values.qualityLabel)
        // A picker that cannot choose shows its label without its menu, and
        // no click cursor (the style's own follows `enabled`).
        enabled: bar.values.qualityPickable
        opacity: bar.values.qualityPickable ? 1 : 0.62
        onClicked: qualityMenu.open()
        // Above the pill, also while its rows are still being made.
        WatchRoomDarkMenu {
            id: qualityMenu
            y: -height
            objectName: "watch-room-quality-menu"
            Repeater {
                model: bar.roomState.voiceRoom ? bar.values.kodikQualities : bar.roomState.internalQualityOptions()
                delegate: WatchRoomDarkMenuItem {
                    id: qualityEntry
                    required property var modelData
                    required property int index
                    // The Kodik menu lists labels, the internal one options.
                    readonly property bool kodik: typeof qualityEntry.modelData === "string"
                    objectName: "watch-room-quality-entry-" + qualityEntry.index
                    text: qualityEntry.kodik ? qsTr(qualityEntry.modelData) : qualityEntry.modelData.label
                    iconName: qualityEntry.kodik ? "" : (qualityEntry.modelData.auto ? "auto_awesome" : "hd")
                    onTriggered: {
                        if (qualityEntry.kodik) bar.roomState.setKodikQuality(qualityEntry.modelData)
                        else bar.roomState.setInternalQuality(qualityEntry.index)
                    }
                }
            }
        }
    }

    PillButton {
        id: speedButton
        objectName: "watch-room-speed-pill"
        enabled: bar.values.canControl
        tip: qsTr("Скорость")
        // The open menu covers where the hint would be.
        tipAllowed: !speedMenu.visible
        iconName: "speed"
        text: bar.values.speedLabel
        onClicked: speedMenu.open()
        WatchRoomDarkMenu {
            id: speedMenu
            y: -height
            objectName: "watch-room-speed-menu"
            Repeater {
                model: bar.values.speeds
                delegate: WatchRoomDarkMenuItem {
                    id: speedEntry
                    required property var modelData
                    text: speedEntry.modelData.label
                    onTriggered: bar.roomState.setRoomSpeed(speedEntry.modelData.speed)
                }
            }
        }
    }

    IconBarButton {
        id: fillButton
        objectName: "watch-room-fill"
        tip: bar.roomState.fillVideo ? qsTr("Показывать целиком") : qsTr("Заполнить экран")
        iconName: bar.roomState.fillVideo ? "fit_screen" : "aspect_ratio"
        onClicked: {
            bar.roomState.fillVideo = !bar.roomState.fillVideo
            bar.roomState.revealControls(false)
        }
    }

    IconBarButton {
        id: chatButton
        objectName: "watch-room-chat-toggle"
        tip: bar.roomState.chatVisible ? qsTr("Скрыть чат") : qsTr("Открыть чат")
        iconName: bar.roomState.chatVisible ? "chat_bubble" : "chat_bubble_outline"
        onClicked: bar.roomState.toggleChat()
    }

    IconBarButton {
        id: roomButton
        objectName: "watch-room-bar-room-action"
        visible: bar.values.roomButton
        tip: bar.roomState.hasRoomActions ? qsTr("Действия комнаты") : qsTr("Выйти из комнаты")
        iconName: bar.roomState.hasRoomActions ? "more_horiz" : "logout"
        onClicked: bar.roomState.roomButton()
    }

    // One row: every control side by side, the slider taking the rest.
    RowLayout {
        id: oneRow
        visible: bar.values.oneRow
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 0
    }

    // Two rows: the time above, the buttons below.
    ColumnLayout {
        id: twoRows
        visible: !bar.values.oneRow
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 0
        RowLayout { id: timeRow; Layout.fillWidth: true; spacing: 0 }
        RowLayout { id: buttonRow; Layout.fillWidth: true; spacing: 0 }
    }

    function place() {
        const one = values.oneRow
        const row = one ? oneRow : buttonRow
        const items = one ? [playButton, volumeBox, positionLabel, seekSlider, durationLabel, qualityButton,
                             speedButton, fillButton, chatButton, roomButton]
                          : [playButton, volumeBox, spacer, qualityButton, speedButton, fillButton, chatButton,
                             roomButton]
        if (!one) {
            positionLabel.parent = timeRow
            seekSlider.parent = timeRow
            durationLabel.parent = timeRow
            positionLabel.Layout.preferredWidth = 56
            durationLabel.Layout.preferredWidth = 62
            durationLabel.horizontalAlignment = Text.AlignRight
        } else {
            positionLabel.Layout.preferredWidth = -1
            durationLabel.Layout.preferredWidth = -1
            durationLabel.horizontalAlignment = Text.AlignLeft
        }
        seekSlider.Layout.fillWidth = true
        spacer.visible = !one
        for (let i = 0; i < items.length; ++i) items[i].parent = row
        positionLabel.Layout.leftMargin = one ? 8 : 0
        durationLabel.Layout.rightMargin = one ? 8 : 0
        volumeBox.Layout.leftMargin = 8
        // The pickers and the fill button stand apart: 6 in one row, 4 in two.
        speedButton.Layout.leftMargin = one ? 6 : 4
        fillButton.Layout.leftMargin = one ? 6 : 4
    }

    onValuesChanged: place()
    Component.onCompleted: place()
}
