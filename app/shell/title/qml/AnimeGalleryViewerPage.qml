import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Shell.Title

// One picture of the gallery in its card; a character with a toggle carries
// the favourite badge at the card's corner.
Item {
    id: page
    property var item: ({})
    property color accentColor: "#4A90FF"
    property bool favorite: false
    property bool busy: false
    property bool locked: false
    property bool wide: true
    property real screenWidth: width
    property real screenHeight: height
    signal toggleRequested(int id)

    readonly property bool character: !!page.item.character
    readonly property bool hasToggle: page.character && page.item.id >= 0
    readonly property var bounds: TitleMediaRules.galleryCardBounds(page.character, page.screenWidth,
                                                                    page.screenHeight, page.wide,
                                                                    page.item.caption || "")
    readonly property real aspect: page.character ? 2 / 3 : 16 / 9
    // The largest box of the card's aspect inside the bounds, which already
    // hold the margins and keep their floor on a tiny screen.
    readonly property real cardWidth: Math.min(page.bounds.maxWidth, page.bounds.maxHeight * page.aspect)
    readonly property real cardHeight: page.cardWidth / page.aspect
    // The picture's card: a tap on it is not a tap beside the picture.
    readonly property alias card: card

    SoftShadow {
        objectName: "anime-gallery-card-shadow"
        x: card.x
        y: card.y
        width: card.width
        height: card.height
        color: "black"
        shadowOpacity: 0.45
        blurRadius: 28
        offsetY: 14
        cornerRadius: 22
    }
    Rectangle {
        id: card
        objectName: "anime-gallery-card"
        x: (page.width - width) / 2
        y: page.bounds.topMargin + (page.height - page.bounds.topMargin - page.bounds.bottomMargin - height) / 2
        width: page.cardWidth
        height: page.cardHeight
        radius: 22
        color: Qt.rgba(1, 1, 1, 0.04)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.1)
        clip: true
        Rectangle {
            anchors.fill: parent
            anchors.margins: 1
            radius: 21
            color: Qt.rgba(0, 0, 0, 0.18)
        }
        RoundedClip {
            anchors.fill: parent
            radius: parent.radius
            AppImage {
                id: picture
                anchors.fill: parent
                visible: (page.item.imageUrl || "").trim() !== ""
                source: (page.item.imageUrl || "").trim()
                fillMode: Image.PreserveAspectFit
                filterQuality: AppSettings.trafficSaverEnabled ? 0 : 1
                decodeWidth: AppSettings.trafficSaverEnabled ? (page.character ? 900 : 1400) : 0
            }
        }
        AppIcon {
            objectName: "anime-gallery-placeholder"
            anchors.centerIn: parent
            visible: !picture.visible || picture.failed
            name: page.character ? "person" : "image_not_supported"
            size: page.character ? 72 : 64
            color: Qt.alpha(page.accentColor, 0.92)
        }
    }
    FavoriteCharacterBadge {
        visible: page.hasToggle
        x: card.x + card.width - width + 8
        y: card.y + card.height - height + 8
        characterId: page.item.id === undefined ? -1 : page.item.id
        favorite: page.favorite
        busy: page.busy
        locked: page.locked
        accentColor: page.accentColor
        onToggled: page.toggleRequested(page.item.id)
    }
}
