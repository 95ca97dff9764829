pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Shell.Home

// One entry of a top list: its place, poster, title with its facts, rating
// and views, and a chevron; places 1 to 3 wear their medal colours. The
// whole card is one tap target.
Item {
    id: row
    property var entry: null
    property var tapAction: null
    readonly property int position: row.entry ? row.entry.position : 0
    readonly property var medal: TopListPalette.forPosition(row.position, AppColors.dark)
    readonly property bool isMedal: row.medal.accent !== undefined
    readonly property color accent: row.isMedal ? row.medal.accent : AppColors.primary
    readonly property color titleColor: row.isMedal ? row.medal.title : AppColors.surfaceForeground

    objectName: "top-list-entry-" + (row.entry ? row.entry.animeId : 0)
    implicitHeight: content.implicitHeight + 24

    // Places 1 to 3 stand on a soft glow of their medal's colour.
    SoftShadow {
        objectName: "topListMedalShadow"
        visible: row.isMedal
        width: row.width
        height: row.height
        cornerRadius: 18
        blurRadius: 12
        offsetY: 4
        color: row.isMedal ? row.medal.shadow : "transparent"
        shadowOpacity: row.isMedal ? row.medal.shadow.a : 0
    }
    Rectangle {
        anchors.fill: parent
        radius: 18
        color: row.isMedal ? row.medal.card : AppColors.surface
        border.width: 1
        border.color: row.isMedal ? row.medal.border : AppColors.outlineVariant
    }
    FocusableTapCard {
        anchors.fill: parent
        borderRadius: 18
        focusable: true
        tapAction: row.tapAction
    }

    // The badge, the poster and the texts 12 apart, the chevron 8 after them.
    Row {
        id: content
        x: 12
        y: 12
        width: row.width - 24
        spacing: 12
        TopListPositionBadge {
            anchors.verticalCenter: parent.verticalCenter
            position: row.position
            badgeColor: row.isMedal ? row.medal.badge : AppColors.primaryContainer
            textColor: row.isMedal ? row.medal.badgeText : AppColors.primary
            borderTone: row.isMedal ? row.medal.border : AppColors.outlineVariant
        }
        Item {
            width: 62
            height: 86
            anchors.verticalCenter: parent.verticalCenter
            readonly property bool hasPoster: row.entry !== null && row.entry.posterUrl.length > 0
            TopListPosterPlaceholder {
                visible: !parent.hasPoster || poster.failed
            }
            Rectangle {
                anchors.fill: parent
                visible: parent.hasPoster && !poster.failed
                radius: 12
                clip: true
                color: "transparent"
                RoundedClip {
                    anchors.fill: parent
                    radius: parent.radius
                    AppImage {
                        id: poster
                        anchors.fill: parent
                        source: row.entry && row.entry.posterUrl.length > 0 ? row.entry.posterUrl : ""
                        fillMode: Image.PreserveAspectCrop
                        decodeWidth: AppSettings.trafficSaverEnabled ? 160 : 0
                    }
                }
            }
        }
        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Column {
                objectName: "topListEntryTexts"
                width: content.width - 52 - 62 - chevron.width - 12 - 12 - 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Text {
                    objectName: "topListEntryTitle"
                    width: parent.width
                    text: row.entry ? row.entry.title : ""
                    color: row.titleColor
                    font.pixelSize: 15
                    font.weight: Font.ExtraBold
                    lineHeight: 1.18
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Flow {
                    width: parent.width
                    spacing: 6
                    Repeater {
                        model: row.entry ? [row.entry.year, row.entry.type, row.entry.episodeLabel]
                                           .filter(part => part && part.length > 0) : []
                        // Places 1 to 3 ink their chips with the badge's text colour
                        // rather than the bare accent: gold and silver on their own
                        // tint vanish on the light theme's pale medal cards.
                        delegate: TopListChip {
                            required property string modelData
                            text: modelData
                            tone: row.isMedal ? row.medal.badgeText : row.accent
                        }
                    }
                }
                // The star and its rating, 12 apart from the eye and the views.
                Row {
                    width: parent.width
                    topPadding: 2
                    AppIcon { name: "star"; size: 16; color: row.accent; anchors.verticalCenter: parent.verticalCenter }
                    Item { width: 4; height: 1 }
                    Text {
                        objectName: "topListEntryRating"
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.entry ? row.entry.ratingText : ""
                        color: row.titleColor
                        font.pixelSize: 13
                        font.weight: Font.ExtraBold
                    }
                    Item { width: 12; height: 1 }
                    AppIcon {
                        objectName: "topListEntryEye"
                        name: "visibility"
                        size: 16
                        color: AppColors.surfaceForegroundVariant
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Item { width: 4; height: 1 }
                    Text {
                        objectName: "topListEntryViews"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(0, parent.width - x)
                        text: row.entry ? row.entry.viewsText : ""
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 12
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
            }
            AppIcon {
                id: chevron
                objectName: "topListEntryChevron"
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron_right"
                size: 22
                color: row.position >= 1 && row.position <= 3 ? row.accent : AppColors.surfaceForegroundVariant
            }
        }
    }
}
