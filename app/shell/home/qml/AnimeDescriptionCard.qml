import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// The catalog card with the title's description, least form: poster,
// title, year, the current episode ("Серия: {label}") and "Описание".
Item {
    id: card

    property var anime: null
    signal tapped()

    readonly property string titleText: card.anime ? card.anime.title : ""
    readonly property string yearText: card.anime && card.anime.year !== undefined && card.anime.year !== null
                                       ? String(card.anime.year) : ""
    readonly property string posterSource: card.anime && card.anime.poster ? String(card.anime.poster) : ""
    readonly property string episodeLabel: card.anime && card.anime.currentEpisodeLabel
                                           ? String(card.anime.currentEpisodeLabel) : ""
    readonly property string story: card.anime ? card.anime.fullStory : ""

    implicitWidth: 640
    implicitHeight: 180

    Rectangle {
        id: surface
        anchors.fill: parent
        radius: 12
        color: AppColors.card
        border.color: hover.hovered ? AppColors.primary : AppColors.outlineVariant
        border.width: 1
        clip: true

        AppImage {
            id: poster
            x: 8
            y: 8
            width: (surface.height - 16) / 1.5
            height: surface.height - 16
            source: card.posterSource
        }
        Column {
            x: poster.x + poster.width + 12
            y: 10
            width: surface.width - poster.width - 32
            spacing: 4

            Text {
                objectName: "animeDescriptionCardTitle"
                width: parent.width
                text: card.titleText
                color: AppColors.surfaceForeground
                font.pixelSize: 16
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                visible: card.yearText.length > 0
                text: card.yearText
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 13
            }
            Text {
                width: parent.width
                visible: card.episodeLabel.length > 0
                text: AppTexts.fill(qsTr("Серия: {label}"), {"label": card.episodeLabel})
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 13
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: qsTr("Описание")
                color: AppColors.surfaceForeground
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            Text {
                width: parent.width
                text: card.story
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 13
                wrapMode: Text.Wrap
                maximumLineCount: 4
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
