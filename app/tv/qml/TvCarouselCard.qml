pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Tv

// The carousels' wide title card: the poster on the left, the title, the
// meta line, the genres and the chips on the right.
FocusableTapCard {
    id: card
    property var anime: null
    // The play chip's text and the rating chip's (empty: none).
    property string badge: ""
    property string ratingText: ""

    readonly property real rowHeight: card.height > 0 && isFinite(card.height) ? card.height : FormFactor.tvScaledAt(FormFactor.tvUiScale, 224, 248, 196)
    readonly property real posterWidth: Math.min(Math.max(card.rowHeight * 2 / 3, FormFactor.tvScaledAt(FormFactor.tvUiScale, 116, 128, 104)),
                                                 FormFactor.tvScaledAt(FormFactor.tvUiScale, 158, 176, 136))
    readonly property string picture: {
        if (!card.anime)
            return "";
        const poster = card.anime.poster ? String(card.anime.poster).trim() : "";
        if (poster !== "")
            return poster;
        const shots = card.anime.screenshots || [];
        for (let i = 0; i < shots.length; ++i) {
            if (String(shots[i]).trim() !== "")
                return String(shots[i]).trim();
        }
        return "";
    }
    readonly property string metaLine: {
        if (!card.anime)
            return "";
        const parts = [card.anime.year, card.anime.type, card.anime.currentEpisodeLabel]
            .map(p => p ? String(p).trim() : "").filter(p => p !== "");
        return parts.join(" • ");
    }
    readonly property real pixelRatio: FormFactor.isTv ? Math.min(Math.max(Screen.devicePixelRatio, 1), 1.6)
                                                       : Math.min(Math.max(Screen.devicePixelRatio, 1), 2)

    focusScale: 1.012
    borderRadius: 26

    Rectangle {
        id: body
        width: card.width
        height: card.height
        radius: 24
        color: AppColors.card

        // The poster fills the card's left side: its left corners are the
        // card's own, rounded; the clip's right corners lie past its edge.
        RoundedClip {
            objectName: "tvCarouselPosterClip"
            width: card.posterWidth + 24
            height: body.height
            radius: 24
            Rectangle {
                id: posterBox
                width: card.posterWidth
                height: body.height
                color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.12)
                clip: true
                AppIcon {
                    visible: card.picture === ""
                    anchors.centerIn: parent
                    name: "movie"
                    size: FormFactor.tvScaledAt(FormFactor.tvUiScale, 34, 40, 28)
                    color: AppColors.primaryText
                }
                TvPosterPicture {
                    objectName: "tvCarouselPoster"
                    visible: card.picture !== ""
                    anchors.fill: parent
                    source: card.picture
                    fillMode: Image.PreserveAspectCrop
                    decodeWidth: Math.round(card.posterWidth * card.pixelRatio)
                    brokenIconSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 30, 36, 24)
                }
            }
        }
        Rectangle {
            objectName: "tvCarouselCardOutline"
            anchors.fill: parent
            radius: 24
            color: "transparent"
            border.width: 1
            border.color: Qt.rgba(AppColors.outline.r, AppColors.outline.g, AppColors.outline.b, 0.24)
        }
        Column {
            x: card.posterWidth + 16
            y: 14
            width: body.width - card.posterWidth - 32
            height: body.height - 28
            spacing: 6
            Text {
                objectName: "tvCarouselCardTitle"
                width: parent.width
                text: card.anime ? card.anime.title : ""
                font.weight: Font.Black
                font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 19, 21, 16)
                lineHeight: 1.08
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                color: AppColors.surfaceForeground
            }
            Text {
                visible: card.metaLine !== ""
                width: parent.width
                text: card.metaLine
                font.weight: Font.Bold
                font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 14, 16, 12)
                elide: Text.ElideRight
                color: AppColors.surfaceForegroundVariant
            }
            Text {
                readonly property string genre: card.anime && card.anime.genre ? String(card.anime.genre).trim() : ""
                visible: genre !== ""
                width: parent.width
                text: genre
                lineHeight: 1.25
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 14, 16, 12)
                color: AppColors.surfaceForegroundVariant
            }
        }
        // The play chip and the rating chip; the play chip gives way (two
        // lines, then an ellipsis) so that both stay inside the card.
        Row {
            id: chips
            x: card.posterWidth + 16
            width: body.width - card.posterWidth - 32
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 14
            spacing: 8
            CardChip {
                iconName: "play_arrow"
                label: card.badge
                maxWidth: chips.width - (ratingChip.visible ? ratingChip.width + chips.spacing : 0)
            }
            CardChip {
                id: ratingChip
                visible: card.ratingText !== ""
                iconName: "star"
                label: card.ratingText
                maxWidth: chips.width
            }
        }
    }

    component CardChip: Rectangle {
        id: chip
        property string iconName: ""
        property string label: ""
        property real maxWidth: 0
        readonly property real chrome: 16 + 6 + 20
        objectName: "tvCarouselChip"
        width: chipText.width + chip.chrome
        height: Math.max(16, chipText.height) + 10
        radius: Math.min(height / 2, 18)
        color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.14)
        AppIcon {
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            name: chip.iconName
            size: 16
            color: AppColors.primaryText
        }
        Text {
            id: chipText
            objectName: "tvCarouselChipText"
            x: 10 + 16 + 6
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, Math.min(chipText.implicitWidth, chip.maxWidth - chip.chrome))
            text: chip.label
            font.weight: Font.Black
            font.pixelSize: 14
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: AppColors.primaryText
        }
    }
}
