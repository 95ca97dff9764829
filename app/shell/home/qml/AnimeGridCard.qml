import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// The catalog title card, least form: the poster through AppImage, the
// title and the year. The grid form is a poster card `tileWidth` wide; the
// list form is a row with a small poster.
Item {
    id: card

    property var anime: null
    property bool grid: true
    property int columns: 2
    property real tileWidth: 160
    signal tapped()

    readonly property string titleText: card.anime ? card.anime.title : ""
    readonly property string yearText: card.anime && card.anime.year !== undefined && card.anime.year !== null
                                       ? String(card.anime.year) : ""
    readonly property string posterSource: card.anime && card.anime.poster ? String(card.anime.poster) : ""
    readonly property bool small: card.tileWidth < 165

    implicitWidth: card.grid ? card.tileWidth : 320
    implicitHeight: card.grid ? card.tileWidth * 1.5 + 44 : 96

    Rectangle {
        id: surface
        anchors.fill: parent
        radius: 10
        color: AppColors.card
        border.color: hover.hovered ? AppColors.primary : AppColors.outlineVariant
        border.width: 1
        clip: true

        AppImage {
            id: poster
            objectName: "animeGridCardPoster"
            x: card.grid ? 0 : 6
            y: card.grid ? 0 : 6
            width: card.grid ? surface.width : (surface.height - 12) / 1.5
            height: card.grid ? Math.max(0, surface.height - texts.height - 8) : surface.height - 12
            source: card.posterSource
        }

        Column {
            id: texts
            x: card.grid ? 6 : poster.x + poster.width + 10
            y: card.grid ? poster.height + 4 : 10
            width: card.grid ? surface.width - 12 : surface.width - texts.x - 10
            spacing: 2

            Text {
                id: titleLine
                objectName: "animeGridCardTitle"
                width: texts.width
                text: card.titleText
                color: AppColors.surfaceForeground
                font.pixelSize: card.grid ? (card.small ? 12 : 14) : 15
                font.weight: Font.DemiBold
                maximumLineCount: card.grid && card.small ? 1 : 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
            }
            Text {
                objectName: "animeGridCardYear"
                width: texts.width
                visible: card.yearText.length > 0
                text: card.yearText
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: card.grid ? 11 : 13
                elide: Text.ElideRight
            }
        }
    }

    // A MouseArea, not a TapHandler: a modal sheet above the card must
    // keep its clicks (pointer handlers see them through the popup).
    MouseArea {
        id: hover
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        readonly property bool hovered: hover.containsMouse
        onClicked: card.tapped()
    }
}
