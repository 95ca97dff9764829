pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// One character of the title: a list row (avatar, name in two lines,
// chevron) or a small tile (avatar over the name), with the favourite mark
// on the avatar.
Item {
    id: tile
    property var character: ({"name": "", "imageUrl": null})
    property string displayName: tile.character ? tile.character.name : ""
    property var characterId: 0
    property int index: 0
    property color accentColor: "#4A90FF"
    property var honours: null
    property var characters: []
    property bool rowLayout: true
    property bool favorite: false
    property bool favoritePending: false
    property bool locked: false
    property bool hasTapAction: false
    signal tapped()
    signal favoriteToggled(var characterId)

    readonly property var avatar: TitlePhoneRules.avatarSize(tile.width, tile.height > 0 ? tile.height : Infinity,
                                                             tile.rowLayout)
    readonly property real boxSize: 2 * tile.avatar.ring + tile.avatar.diameter
    readonly property string pictureUrl: tile.character && tile.character.imageUrl ? String(tile.character.imageUrl) : ""

    implicitHeight: tile.rowLayout ? Math.max(tile.boxSize, nameRow.implicitHeight) + 4
                                   : tile.boxSize + 5 + tileName.implicitHeight
    Accessible.role: tile.rowLayout && tile.hasTapAction ? Accessible.Button : Accessible.StaticText
    Accessible.name: tile.displayName

    Component {
        id: avatarBox
        Item {
            width: tile.boxSize
            height: tile.boxSize
            TournamentRankAvatarFrame {
                anchors.centerIn: parent
                width: tile.avatar.diameter
                height: tile.avatar.diameter
                character: tile.character
                characters: tile.characters
                honours: tile.honours
                ringWidth: tile.avatar.ring
                CircleImageAvatar {
                    objectName: "modern-mobile-anime-character-avatar-" + tile.index
                    diameter: tile.avatar.diameter
                    url: tile.pictureUrl
                    accentColor: tile.accentColor
                }
            }
            FavoriteCharacterBadge {
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                characterId: tile.characterId
                favorite: tile.favorite
                busy: tile.favoritePending
                locked: tile.locked
                compact: true
                accentColor: tile.accentColor
                onToggled: tile.favoriteToggled(tile.characterId)
            }
        }
    }

    // Row layout.
    Item {
        id: nameRow
        objectName: tile.rowLayout ? "modern-mobile-anime-character-row-" + tile.index : ""
        visible: tile.rowLayout
        anchors.fill: parent
        implicitHeight: rowName.implicitHeight
        // Repeaters rather than Loaders: Qt 6.4's Loader cannot make bound components.
        Item {
            id: rowAvatar
            x: 1
            anchors.verticalCenter: parent.verticalCenter
            width: tile.rowLayout ? tile.boxSize : 0
            height: tile.boxSize
            Repeater {
                model: tile.rowLayout ? 1 : 0
                delegate: avatarBox
            }
        }
        Text {
            id: rowName
            objectName: tile.rowLayout ? "modern-mobile-anime-character-name-" + tile.index : ""
            readonly property bool oneWord: tile.displayName.trim().indexOf(" ") < 0
            anchors.left: rowAvatar.right
            anchors.leftMargin: 7
            anchors.right: chevron.left
            anchors.rightMargin: 2
            anchors.verticalCenter: parent.verticalCenter
            text: TitlePhoneRules.twoLineName(tile.displayName)
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 14
            font.weight: Font.Bold
            lineHeight: 1.08
            maximumLineCount: 2
            elide: Text.ElideRight
            fontSizeMode: rowName.oneWord ? Text.HorizontalFit : Text.FixedSize
            minimumPixelSize: 8
        }
        Rectangle {
            id: chevron
            objectName: tile.rowLayout ? "modern-mobile-anime-character-chevron-" + tile.index : ""
            anchors.right: parent.right
            anchors.rightMargin: 1
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            radius: 12
            color: Qt.alpha(tile.accentColor, 0.08)
            border.width: 1
            border.color: Qt.alpha(tile.accentColor, 0.22)
            AppIcon {
                anchors.centerIn: parent
                name: "chevron_right"
                size: 19
                color: tile.accentColor
            }
        }
        MouseArea {
            anchors.fill: parent
            z: -1
            enabled: tile.hasTapAction
            cursorShape: tile.hasTapAction ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: tile.tapped()
        }
    }

    // Tile layout.
    Column {
        visible: !tile.rowLayout
        width: tile.width
        spacing: 5
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: tile.boxSize
            height: tile.rowLayout ? 0 : tile.boxSize
            Repeater {
                model: tile.rowLayout ? 0 : 1
                delegate: avatarBox
            }
        }
        Text {
            id: tileName
            objectName: !tile.rowLayout ? "modern-mobile-anime-character-name-" + tile.index : ""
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
}
