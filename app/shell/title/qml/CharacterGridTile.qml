pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// One character of the all-characters grid: a square picture area taking
// the height its name leaves (the avatar in the character's tournament
// frame), the favourite badge on the area's lower right corner, the name
// under it.
Item {
    id: tile
    property var character: ({"name": "", "imageUrl": null})
    property string displayName: tile.character ? (tile.character.name || "") : ""
    property var characterId: 0
    property int index: 0
    property color accentColor: "#4A90FF"
    property var honours: null
    property var characters: []
    property bool favorite: false
    property bool favoritePending: false
    property bool locked: false
    signal favoriteToggled(var characterId)

    readonly property real side: Math.max(0, Math.min(tile.width, tile.height - 6 - name.implicitHeight))
    // The frame reaches this far beyond the avatar, inside the area.
    readonly property real ring: tile.side >= 68 ? 7 : 6
    readonly property string pictureUrl: tile.character && tile.character.imageUrl ? String(tile.character.imageUrl) : ""

    Accessible.role: Accessible.StaticText
    Accessible.name: tile.displayName
    ToolTip.text: tile.displayName
    ToolTip.visible: hover.hovered && tile.displayName !== ""
    HoverHandler {
        id: hover
    }

    Item {
        id: area
        objectName: "character-grid-tile-picture-area"
        x: (tile.width - tile.side) / 2
        width: tile.side
        height: tile.side
        TournamentRankAvatarFrame {
            x: tile.ring
            y: tile.ring
            width: Math.max(0, tile.side - 2 * tile.ring)
            height: width
            character: tile.character
            characters: tile.characters
            honours: tile.honours
            ringWidth: tile.ring
            CircleImageAvatar {
                objectName: "modern-mobile-anime-character-avatar-" + tile.index
                diameter: Math.max(0, tile.side - 2 * tile.ring)
                placeholderSize: 32
                url: tile.pictureUrl
                accentColor: tile.accentColor
            }
        }
        FavoriteCharacterBadge {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: -1
            anchors.bottomMargin: -1
            characterId: tile.characterId
            favorite: tile.favorite
            busy: tile.favoritePending
            locked: tile.locked
            compact: true
            accentColor: tile.accentColor
            onToggled: tile.favoriteToggled(tile.characterId)
        }
    }
    Text {
        id: name
        objectName: "modern-mobile-anime-character-name-" + tile.index
        y: area.height + 6
        width: tile.width
        text: tile.displayName
        textFormat: Text.PlainText
        color: AppColors.surfaceForeground
        font.pixelSize: 13
        font.weight: Font.DemiBold
        lineHeight: 1.08
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
}
