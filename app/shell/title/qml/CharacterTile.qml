import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Shell.Title

// A character of the phone blocks: the avatar in its rank frame with the
// favourite badge, the name under it. The badge asks the page to toggle.
Item {
    id: tile
    // {name, displayName, imageUrl, index}
    property var entry: ({})
    property color accentColor: "#4A90FF"
    property var honours: []
    property var characters: []
    property bool favorite: false
    property bool busy: false
    property bool locked: false
    property bool pagerMode: false
    signal tapped()
    signal toggleRequested(int index)

    readonly property real side: Math.max(0, Math.min(tile.width, tile.height - name.implicitHeight - 6))
    ToolTip.text: tile.entry.displayName || ""
    ToolTip.visible: hover.hovered
    Accessible.name: tile.entry.displayName || ""

    Item {
        id: imageArea
        width: tile.side
        height: tile.side
        anchors.horizontalCenter: parent.horizontalCenter
        TournamentRankAvatarFrame {
            anchors.fill: parent
            character: tile.entry
            honours: tile.honours
            characters: tile.characters
            Rectangle {
                anchors.fill: parent
                radius: tile.pagerMode ? 12 : width / 2
                color: Qt.alpha(tile.accentColor, 0.13)
                border.width: 1
                border.color: Qt.alpha(tile.accentColor, 0.27)
                clip: true
                AppIcon {
                    anchors.centerIn: parent
                    visible: !tile.entry.imageUrl || picture.failed || !picture.ready
                    name: "person"
                    size: 32
                    color: tile.accentColor
                }
                AppImage {
                    id: picture
                    anchors.fill: parent
                    visible: !!tile.entry.imageUrl
                    source: tile.entry.imageUrl || ""
                }
            }
        }
        TapHandler {
            onTapped: tile.tapped()
        }
        FavoriteCharacterBadge {
            x: imageArea.width - width + 1
            y: imageArea.height - height + 1
            characterId: tile.entry.index === undefined ? -1 : tile.entry.index
            favorite: tile.favorite
            busy: tile.busy
            locked: tile.locked
            compact: true
            accentColor: tile.accentColor
            onToggled: tile.toggleRequested(tile.entry.index)
        }
    }
    Text {
        id: name
        anchors.top: imageArea.bottom
        anchors.topMargin: 6
        width: tile.width
        text: tile.entry.displayName || ""
        textFormat: Text.PlainText
        color: AppColors.surfaceForeground
        font.pixelSize: 11
        font.weight: Font.DemiBold
        lineHeight: 1.08
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    HoverHandler {
        id: hover
    }
}
