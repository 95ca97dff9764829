import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Rooms.Lobby

// One room of the list: its chips, poster, title, episode, members and
// "Войти". The whole tile opens the room, as the button does.
Rectangle {
    id: tile
    objectName: "watch-room-tile-" + (room ? room.roomId : "")
    // A row of WatchRoomsTabState.rooms.
    property var room: null
    property bool animated: true
    signal opened()

    // The tab's blurred backdrop behind the card (none: a plain card).
    property StillBlur frost: null
    // A larger text size of the user's does not enlarge the tile's texts.
    AppTextScale.maximum: 1

    readonly property var m: WatchRoomsLobbyLayout.tileMetrics(width, Screen.devicePixelRatio)
    readonly property color textColor: AppColors.dark ? "white" : "#14171f"
    readonly property color mutedColor: AppColors.dark ? Qt.rgba(1, 1, 1, 0.7) : "#4a4f5a"
    readonly property real padding: m.compact ? 10 : 14

    implicitHeight: padding * 2 + chipsBox.height + 10 + m.posterHeight
    radius: 22
    color: AppColors.dark ? Qt.rgba(0.09, 0.1, 0.14, 0.74) : Qt.rgba(1, 1, 1, 0.82)
    border.color: hover.hovered ? (AppColors.dark ? Qt.rgba(0.62, 0.83, 1, 0.45) : Qt.rgba(0.16, 0.43, 0.86, 0.35))
                                : (AppColors.dark ? Qt.rgba(1, 1, 1, 0.1) : Qt.rgba(0, 0, 0, 0.07))

    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: tile.opened() }

    // The chips never wrap: the row shrinks as a whole to the tile's width.
    Item {
        id: chipsBox
        x: tile.padding
        y: tile.padding
        width: tile.width - tile.padding * 2
        height: chipRow.height * chipRow.scale
        Row {
            id: chipRow
            objectName: "watch-room-tile-chips"
            spacing: 6
            transformOrigin: Item.TopLeft
            scale: implicitWidth > 0 ? Math.min(1, chipsBox.width / implicitWidth) : 1
            RoomFeatureChip {
                icon: tile.room && tile.room.voice ? "record_voice_over" : "videocam"
                label: tile.room && tile.room.voice ? qsTr("Озвучка") : qsTr("Внутренний")
                dense: tile.m.dense
                maximumWidth: tile.m.playerChipWidth
            }
            RoomFeatureChip {
                icon: tile.room && tile.room.privateRoom ? "lock" : "public"
                label: tile.room && tile.room.privateRoom ? qsTr("По приглашению") : qsTr("Публичная")
                dense: tile.m.dense
                maximumWidth: tile.m.accessChipWidth
            }
            RoomFeatureChip {
                objectName: "watch-room-tile-quality"
                icon: "hd"
                label: tile.room ? tile.room.quality : ""
                dense: tile.m.dense
                maximumWidth: tile.m.qualityChipWidth
            }
            RoomFeatureChip {
                objectName: "watch-room-tile-voice-over"
                visible: tile.room !== null && tile.room.voiceOver.length > 0
                icon: "record_voice_over"
                label: tile.room ? tile.room.voiceOver : ""
                dense: tile.m.dense
                maximumWidth: tile.m.voiceChipWidth
            }
            RoomFeatureChip {
                objectName: "watch-room-tile-auto-next"
                visible: tile.room !== null && tile.room.autoNext
                icon: "skip_next"
                label: qsTr("Авто")
                dense: tile.m.dense
                maximumWidth: tile.m.autoNextChipWidth
            }
        }
    }

    Rectangle {
        id: posterBox
        x: tile.padding
        y: chipsBox.y + chipsBox.height + 10
        width: tile.m.posterWidth
        height: tile.m.posterHeight
        radius: 14
        clip: true
        color: AppColors.dark ? Qt.rgba(0.42, 0.7, 1, 0.14) : Qt.rgba(0.16, 0.43, 0.86, 0.1)
        AppIcon {
            anchors.centerIn: parent
            visible: !tile.room || tile.room.poster.length === 0
            name: "movie"
            size: 28
            color: AppColors.dark ? "#9fd3ff" : "#2a6fdb"
        }
        // The poster keeps the box's rounded corners.
        RoundedClip {
            objectName: "watch-room-tile-poster-clip"
            anchors.fill: parent
            radius: posterBox.radius
            visible: tile.room !== null && tile.room.poster.length > 0
            AppImage {
                objectName: "watch-room-tile-poster"
                anchors.fill: parent
                source: tile.room ? tile.room.poster : ""
                fillMode: Image.PreserveAspectCrop
                maxWidth: 120
                animate: tile.animated
            }
        }
    }

    Item {
        id: details
        x: posterBox.x + posterBox.width + tile.m.posterGap
        y: posterBox.y
        width: Math.max(0, tile.width - x - tile.padding)
        height: posterBox.height

        Text {
            objectName: "watch-room-tile-title"
            width: parent.width
            text: tile.room ? tile.room.title : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.weight: Font.Black
            font.pixelSize: tile.m.titleFontSize
            color: tile.textColor
        }

        Row {
            id: bottomRow
            anchors.bottom: parent.bottom
            height: tile.m.bottomRowHeight
            spacing: tile.m.columnGap
            Column {
                width: Math.max(0, details.width - tile.m.buttonWidth - tile.m.membersWidth - 2 * tile.m.columnGap)
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Row {
                    width: parent.width
                    spacing: 4
                    AppIcon {
                        id: episodeIcon
                        name: "video_library"
                        size: tile.m.episodeFontSize + 2
                        color: tile.mutedColor
                    }
                    Text {
                        objectName: "watch-room-tile-episode"
                        width: Math.max(0, parent.width - episodeIcon.width - 4)
                        text: tile.room ? tile.room.episodeLine : ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: tile.m.episodeFontSize
                        color: tile.mutedColor
                    }
                }
                Row {
                    spacing: 5
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8
                        height: 8
                        radius: 4
                        color: "#ff3b47"
                    }
                    Text {
                        objectName: "watch-room-tile-live"
                        text: qsTr("ЭФИР")
                        font.bold: true
                        font.pixelSize: 11
                        font.letterSpacing: 0.8
                        color: "#ff5a63"
                    }
                }
            }
            Column {
                width: tile.m.membersWidth
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Rectangle {
                    width: Math.min(parent.width, membersRow.implicitWidth + 12)
                    height: 22
                    radius: 11
                    color: AppColors.dark ? Qt.rgba(1, 1, 1, 0.1) : Qt.rgba(0, 0, 0, 0.06)
                    Row {
                        id: membersRow
                        anchors.centerIn: parent
                        spacing: 3
                        AppIcon { name: "group"; size: 14; color: tile.textColor }
                        Text {
                            objectName: "watch-room-tile-members"
                            text: tile.room ? tile.room.membersLine : ""
                            font.bold: true
                            font.pixelSize: 12
                            color: tile.textColor
                        }
                    }
                }
                Row {
                    width: parent.width
                    spacing: 3
                    AppIcon { id: creatorIcon; name: "person"; size: 13; color: tile.mutedColor }
                    Text {
                        objectName: "watch-room-tile-creator"
                        width: Math.max(0, parent.width - creatorIcon.width - 3)
                        text: tile.room ? tile.room.creator : ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 11
                        color: tile.mutedColor
                    }
                }
            }
            Button {
                objectName: "watch-room-tile-enter"
                width: tile.m.buttonWidth
                height: Math.min(tile.m.bottomRowHeight, 40)
                anchors.verticalCenter: parent.verticalCenter
                onClicked: tile.opened()
                background: Rectangle {
                    radius: 12
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: "#4a90ff" }
                        GradientStop { position: 1; color: "#7b5cff" }
                    }
                }
                contentItem: Row {
                    spacing: 4
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "play_arrow"
                        size: 18
                        color: "white"
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Войти")
                        font.bold: true
                        font.pixelSize: 13
                        color: "white"
                    }
                }
            }
        }
    }

    FrostGround {
        objectName: "watch-rooms-frost"
        z: -1
        anchors.fill: parent
        blur: tile.frost
        radius: tile.radius
    }
}
