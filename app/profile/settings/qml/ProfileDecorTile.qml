import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Core.MediaView
import Quorvinel.Core.Widgets
import Quorvinel.Profile.Views
import Quorvinel.Profile.Settings

// One variant of the decoration picker: its preview filling the tile, the
// current variant's border and check mark, an exclusive variant's badge and
// bottom chip. A tap (or Enter) chooses it.
FocusableTapCard {
    id: tile
    required property var tileData
    required property string kind
    required property ProfileDecorPickerState picker
    readonly property bool current: tile.tileData.current === true
    readonly property bool exclusive: tile.tileData.exclusive === true
    readonly property real side: Math.min(tile.width, tile.height)
    readonly property bool wide: tile.kind === "header" || tile.kind === "background"

    objectName: tile.tileData.objectName
    // The tile takes its cell's size; its content follows it.
    implicitWidth: 0
    implicitHeight: 0
    borderRadius: 16
    tapAction: function() { tile.picker.choose(tile.tileData.key); }

    ToolTip.visible: tile.hovered
    ToolTip.delay: 500
    ToolTip.text: tile.tileData.tooltip

    Rectangle {
        id: shape
        anchors.fill: parent
        radius: 16
        color: AppColors.surfaceNeutral
        clip: true

        // One preview per kind; the others stay empty and hidden. The
        // shape's clip cuts square: the picture is cut to its corners.
        RoundedClip {
            anchors.fill: parent
            radius: shape.radius
            visible: tile.wide
            ProfileBackdropMedia {
                objectName: "profile-decor-tile-media"
                anchors.fill: parent
                mediaUrl: !tile.wide ? "" : (tile.kind === "background"
                                             ? (AppColors.dark ? tile.tileData.darkPath : tile.tileData.lightPath)
                                             : tile.tileData.path)
                dimStrength: 0.24
                muted: true
                volume: 0
                decodeWidth: 512
                decodeHeight: 320
                // Only the current header plays; every other tile is a still.
                autoplay: tile.kind === "header" && tile.current
                looping: true
                stillPosterForClips: !(tile.kind === "header" && tile.current)
            }
        }

        Item {
            anchors.fill: parent
            visible: tile.kind === "frame"
            UserAvatarView {
                id: frameAvatar
                anchors.centerIn: parent
                visible: tile.kind === "frame"
                name: tile.picker.accountName
                photoUrl: tile.kind === "frame" ? tile.picker.avatarPhoto : ""
                decorationAvatarPath: tile.kind === "frame" ? tile.picker.avatarDecorationPath : ""
                radius: tile.picker.frameAvatarSize(tile.side) / 2
                frameExtra: 0
                // Without a picture the frame goes round a person outline, not a letter.
                letterColor: "transparent"
                AppIcon {
                    objectName: "decorTileAvatarPlaceholder"
                    anchors.centerIn: parent
                    visible: frameAvatar.letterShown
                    name: "person"
                    size: frameAvatar.diameter * 0.5
                    color: AppColors.primary
                }
            }
            AppMediaView {
                anchors.fill: parent
                anchors.margins: 7
                source: tile.kind === "frame" ? tile.tileData.path : ""
                fillMode: Image.PreserveAspectFit
                decodeWidth: 384
                decodeHeight: 384
                alignmentX: 0.5
                alignmentY: 0.5
            }
        }

        UserAvatarView {
            anchors.centerIn: parent
            visible: tile.kind === "avatar"
            name: tile.picker.accountName
            decorationAvatarPath: tile.kind === "avatar" ? tile.tileData.path : ""
            radius: tile.picker.avatarTileSize(tile.side) / 2
            frameExtra: 0
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: "transparent"
        border.width: tile.current ? 3 : 1
        border.color: tile.current ? AppColors.primary : AppColors.outlineVariant
    }

    Rectangle {
        objectName: "decorTileCurrentMark"
        visible: tile.current
        anchors { top: parent.top; right: parent.right; margins: 8 }
        width: 26
        height: 26
        radius: 13
        color: AppColors.primary
        AppIcon { anchors.centerIn: parent; name: "check"; size: 18; color: AppColors.primaryForeground }
    }

    Rectangle {
        objectName: "decorTileExclusiveBadge"
        visible: tile.exclusive
        anchors { top: parent.top; left: parent.left; margins: 8 }
        width: badgeText.implicitWidth + 14
        height: 22
        radius: 11
        color: AppColors.primary
        Text {
            id: badgeText
            anchors.centerIn: parent
            text: qsTr("Эксклюзив")
            textFormat: Text.PlainText
            color: AppColors.primaryForeground
            font.pixelSize: 11
            font.weight: Font.Bold
        }
    }

    Rectangle {
        objectName: "decorTileChip"
        visible: tile.exclusive
        anchors { bottom: parent.bottom; left: parent.left; right: parent.right; margins: 8 }
        height: 24
        radius: 12
        color: Qt.alpha(AppColors.dialog, 0.86)
        Text {
            objectName: "decorTileChipText"
            anchors { fill: parent; leftMargin: 8; rightMargin: 8 }
            text: tile.tileData.chip
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: AppColors.surfaceForeground
            font.pixelSize: 12
        }
    }

    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
