import QtQuick
import QtQuick.Window
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Shell.Home

// The wide card of the description layout: the poster with its badge, the
// counters, title, genre, info chips and an excerpt under "Описание".
Item {
    id: card

    property var anime: null
    signal tapped()

    readonly property real mediaWidth: card.Window.width > 0 ? card.Window.width : 1280
    readonly property bool wide: card.mediaWidth >= 1280
    readonly property bool narrow: card.mediaWidth < 980
    readonly property real inset: card.narrow ? 10 : 12
    readonly property real posterWidth: card.wide ? 156 : (card.narrow ? 126 : 142)
    readonly property bool backdrop: card.AppScopes.hasAppBackdrop

    readonly property string titleText: card.anime ? card.anime.title : ""
    readonly property string posterSource: card.anime && card.anime.poster ? String(card.anime.poster).trim() : ""
    readonly property string genreText: card.anime && card.anime.genre ? String(card.anime.genre).trim() : ""
    readonly property string yearText: card.anime && card.anime.year ? String(card.anime.year).trim() : ""
    readonly property string typeText: card.anime && card.anime.type ? String(card.anime.type).trim() : ""
    readonly property string episodeLabel: card.anime && card.anime.currentEpisodeLabel
                                           ? String(card.anime.currentEpisodeLabel).trim() : ""
    readonly property var kindStyle: CatalogCards.kindBadge(card.anime)
    readonly property bool hasKindBadge: card.kindStyle.label !== undefined
    readonly property var counters: CatalogCards.counters(card.anime)
    readonly property string excerpt: CatalogCards.excerpt(card.anime)
    readonly property var infoChips: {
        const chips = [];
        if (card.yearText.length > 0)
            chips.push({"glyph": "calendar_today", "text": card.yearText, "filled": true});
        if (card.typeText.length > 0)
            chips.push({"glyph": "movie", "text": card.typeText, "filled": false});
        if (card.episodeLabel.length > 0)
            chips.push({"glyph": "play_circle", "filled": true,
                        "text": AppTexts.fill(qsTr("Серия: {label}"), {"label": card.episodeLabel})});
        return chips;
    }

    implicitWidth: 640
    implicitHeight: Math.max(posterBox.height, texts.implicitHeight) + 2 * card.inset

    SoftShadow {
        anchors.fill: parent
        shadowOpacity: 0.14
        blurRadius: 10
        cornerRadius: 22
        offsetY: 3
    }
    Rectangle {
        id: surface
        anchors.fill: parent
        radius: 22
        color: card.backdrop ? AppColors.themedOverlay(AppColors.dark, 0.58, 0.7) : AppColors.surface
        border.width: 1
        border.color: card.backdrop ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.2)
                                    : AppColors.outlineVariant
        clip: true

        Rectangle {
            id: posterBox
            objectName: "animeDescriptionCardPoster"
            x: card.inset
            y: card.inset
            width: card.posterWidth
            height: card.posterWidth * 1.5
            radius: 18
            color: AppColors.surfaceNeutral
            clip: true

            RoundedClip {
                anchors.fill: parent
                radius: parent.radius
                AppImage {
                    anchors.fill: parent
                    visible: card.posterSource.length > 0
                    source: card.posterSource
                    filterQuality: AppSettings.trafficSaverEnabled ? 0 : 1
                    decodeWidth: AppSettings.trafficSaverEnabled ? 420 : 0
                    // A failed poster ends in the same glyph as a missing one.
                    error: Component {
                        Item {
                            AppIcon {
                                objectName: "animeDescriptionCardPosterFailed"
                                anchors.centerIn: parent
                                name: "image_not_supported"
                                size: 44
                                color: AppColors.surfaceForegroundVariant
                            }
                        }
                    }
                }
            }
            AppIcon {
                anchors.centerIn: parent
                visible: card.posterSource.length === 0
                name: "image_not_supported"
                size: 44
                color: AppColors.surfaceForegroundVariant
            }
            TitleKindBadge {
                x: 9
                y: parent.height - height - 9
                visible: card.hasKindBadge
                badgeStyle: card.kindStyle
                maximumWidth: card.posterWidth - 18
                width: implicitWidth
                height: implicitHeight
            }
            EpisodeLabelBadge {
                x: 9
                y: parent.height - height - 9
                visible: !card.hasKindBadge && card.episodeLabel.length > 0
                label: card.episodeLabel
                maximumWidth: card.posterWidth - 18
                width: implicitWidth
                height: implicitHeight
            }
        }

        Column {
            id: texts
            x: posterBox.x + posterBox.width + (card.narrow ? 14 : 18)
            y: card.inset
            width: Math.max(0, surface.width - x - card.inset)

            Flow {
                width: parent.width
                visible: card.counters.length > 0
                spacing: 7
                bottomPadding: 9
                Repeater {
                    model: card.counters
                    AnimeStatChip {
                        required property var modelData
                        text: modelData.text
                        glyph: modelData.glyph
                    }
                }
            }
            Text {
                objectName: "animeDescriptionCardTitle"
                width: parent.width
                text: card.titleText
                color: AppColors.surfaceForeground
                font.pixelSize: 16
                font.weight: Font.Black
                font.letterSpacing: -0.18
                lineHeight: 1.12
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                visible: card.genreText.length > 0
                topPadding: 5
                text: qsTr(card.genreText)
                color: AppColors.primaryText
                font.pixelSize: 12
                font.weight: Font.Bold
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            Flow {
                objectName: "animeDescriptionCardChips"
                width: parent.width
                visible: card.infoChips.length > 0
                topPadding: 10
                spacing: 8
                Repeater {
                    model: card.infoChips
                    // _infoChip
                    Rectangle {
                        id: chip
                        required property var modelData
                        objectName: "animeDescriptionInfoChip"
                        readonly property bool filled: chip.modelData.filled
                        width: chipRow.implicitWidth + 20
                        height: chipRow.implicitHeight + 10
                        radius: height / 2
                        color: chip.filled ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.12)
                                           : Qt.rgba(AppColors.surfaceNeutral.r, AppColors.surfaceNeutral.g,
                                                     AppColors.surfaceNeutral.b, 0.5)
                        border.width: 1
                        border.color: chip.filled ? Qt.rgba(AppColors.primary.r, AppColors.primary.g,
                                                            AppColors.primary.b, 0.3)
                                                  : AppColors.outlineVariant
                        Row {
                            id: chipRow
                            anchors.centerIn: parent
                            spacing: 5
                            AppIcon {
                                name: chip.modelData.glyph
                                size: 14
                                color: chip.filled ? AppColors.primaryText : AppColors.surfaceForegroundVariant
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            Text {
                                objectName: "animeDescriptionInfoChipText"
                                text: qsTr(chip.modelData.text)
                                width: Math.min(implicitWidth, 240)
                                color: chip.filled ? AppColors.primaryText : AppColors.surfaceForegroundVariant
                                font.pixelSize: 12
                                font.weight: chip.filled ? Font.ExtraBold : Font.Bold
                                lineHeight: 1.0
                                elide: Text.ElideRight
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                    }
                }
            }
            Item { width: 1; height: 12; visible: card.excerpt.length > 0 }
            Row {
                visible: card.excerpt.length > 0
                spacing: 6
                AppIcon {
                    name: "notes"
                    size: 16
                    color: AppColors.surfaceForegroundVariant
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    text: qsTr("Описание")
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 14
                    font.weight: Font.ExtraBold
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            Item { width: 1; height: 6; visible: card.excerpt.length > 0 }
            Text {
                objectName: "animeDescriptionCardExcerpt"
                width: parent.width
                visible: card.excerpt.length > 0
                text: qsTr(card.excerpt)
                color: Qt.rgba(AppColors.surfaceForeground.r, AppColors.surfaceForeground.g,
                               AppColors.surfaceForeground.b, 0.82)
                font.pixelSize: 14
                lineHeight: 1.32
                wrapMode: Text.Wrap
                maximumLineCount: card.wide ? 8 : 7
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
        onClicked: card.tapped()
    }
    Rectangle {
        anchors.fill: parent
        radius: 22
        color: AppColors.primary
        opacity: hover.containsMouse ? (hover.pressed ? 0.1 : 0.05) : 0
    }
}
