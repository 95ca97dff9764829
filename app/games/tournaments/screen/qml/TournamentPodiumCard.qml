import QtQuick
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// One podium place: the poster with its medal, the title, subtitle, genres
// and themes, the standings facts and the path to the place, tinted in the
// place colour (more strongly when current). A linked card opens the anime.
FocusableTapCard {
    // Its texts take the app's text scale themselves, within their caps.
    AppTextScale.factor: 1
    id: card
    // tournamentStandingEntryVariant
    property var entry: ({})
    property int podiumPlace: 1
    property bool current: false
    property bool compact: false
    property real windowWidth: Window.width
    property var palette: TournamentViews.palette(AppColors.dark)
    property real systemTextScale: card.AppScopes.layoutScope ? card.AppScopes.layoutScope.textScale : 1

    readonly property string entryId: card.entry.id !== undefined ? String(card.entry.id) : "0"
    readonly property int place: card.entry.place !== undefined ? card.entry.place : card.podiumPlace
    readonly property color tone: TournamentViews.placeColor(card.place, AppColors.dark, AppColors.primary)
    readonly property bool linked: card.entry.sourcePostId > 0
    readonly property string layoutKind: card.width >= 560 ? "wide" : card.width < 300 ? "narrow" : "medium"
    readonly property bool narrow: card.layoutKind === "narrow"
    // A narrow card keeps its text from growing past 1.18.
    readonly property real textScale: TournamentViews.textScaleWithin(card.systemTextScale,
                                                                      card.narrow ? 1.18 : Infinity)
    readonly property bool shrink: card.compact || card.windowWidth < 600 || card.width < 420
    readonly property size posterSize: card.layoutKind === "wide" ? Qt.size(122, 148)
                                       : card.layoutKind === "medium" ? Qt.size(88, 112) : Qt.size(48, 68)
    readonly property var genres: card.entry.genreLabels !== undefined ? card.entry.genreLabels : []
    readonly property var themes: card.entry.themeLabels !== undefined ? card.entry.themeLabels : []

    objectName: "tournament-final-podium-" + card.entryId
    implicitHeight: body.implicitHeight + 28
    borderRadius: 22
    tapAction: card.linked ? function() { TournamentEntryAnime.open(card, card.entry.sourcePostId, card.entry.title); } : null

    Rectangle {
        width: card.width
        height: card.height
        radius: 22
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.alpha(card.tone, card.current ? 0.20 : 0.09) }
            GradientStop { position: 1; color: Qt.alpha(card.tone, card.current ? 0.06 : 0.03) }
        }
        border.color: Qt.alpha(card.tone, card.current ? 0.85 : 0.35)
        border.width: card.current ? 2 : 1
    }

    component Stats: Flow {
        id: stats
        property var entry: ({})
        property real textScale: 1
        spacing: 6
        TournamentInfoPill {
            textScale: stats.textScale
            text: stats.entry.scoreText !== undefined ? stats.entry.scoreText : ""
        }
        TournamentInfoPill {
            textScale: stats.textScale
            text: stats.entry.recordText !== undefined ? stats.entry.recordText : ""
        }
        TournamentInfoPill {
            textScale: stats.textScale
            text: stats.entry.buchholzText !== undefined ? stats.entry.buchholzText : ""
        }
        TournamentInfoPill {
            textScale: stats.textScale
            text: stats.entry.votesText !== undefined ? stats.entry.votesText : ""
        }
    }

    ColumnLayout {
        id: body
        x: 14
        y: 14
        width: card.width - 28
        height: card.shrink ? implicitHeight : card.height - 28
        spacing: 10

        // Placed by hand, not by a row layout: a row layout nested in the
        // podium's pages kept a poster block of an earlier card width when
        // the window changed, and the medal then lay over the title.
        Item {
            id: head
            Layout.fillWidth: true
            Layout.preferredHeight: Math.max(posterBlock.height, texts.implicitHeight)
            Item {
                id: posterBlock
                objectName: "tournament-final-podium-poster-" + card.entryId
                width: card.posterSize.width + 8
                height: card.posterSize.height + 8
                TournamentEntryPoster {
                    y: 8
                    width: card.posterSize.width
                    height: card.posterSize.height
                    entryTitle: card.entry.title !== undefined ? card.entry.title : ""
                    entryImage: card.entry.image !== undefined ? card.entry.image : ""
                }
                Rectangle {
                    objectName: "tournament-final-podium-badge"
                    x: card.posterSize.width + 8 - width
                    y: 0
                    width: card.narrow ? 22 : 30
                    height: width
                    radius: width / 2
                    color: card.tone
                    border.color: AppColors.dark ? "#0F172A" : "#FFFFFF"
                    border.width: 2
                    AppIcon {
                        objectName: "tournament-final-podium-badge-icon"
                        anchors.centerIn: parent
                        name: card.place === 1 ? "emoji_events" : "military_tech"
                        size: card.narrow ? 13 : 17
                        color: AppColors.dark ? "#0F172A" : "#FFFFFF"
                    }
                }
            }
            ColumnLayout {
                id: texts
                objectName: "tournament-final-podium-texts"
                x: posterBlock.width + 12
                width: head.width - texts.x
                spacing: 6
                TournamentEntryTitleLink {
                    Layout.fillWidth: true
                    entry: card.entry
                    underline: false
                    maxLines: card.layoutKind === "medium" ? 3 : 2
                    font.pixelSize: Math.round((card.narrow ? 15 : 18) * card.textScale)
                    font.weight: Font.Black
                    color: card.palette.text
                }
                RowLayout {
                    objectName: "tournament-final-podium-subtitle"
                    Layout.fillWidth: true
                    visible: card.entry.showsSubtitle === true
                    spacing: 6
                    AppIcon {
                        name: "calendar_today"
                        size: Math.round(14 * card.textScale)
                        color: card.tone
                    }
                    Text {
                        Layout.fillWidth: true
                        text: card.entry.subtitleText !== undefined ? card.entry.subtitleText : ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: Math.round(12 * card.textScale)
                        color: card.palette.mutedText
                    }
                }
                TournamentTagLine {
                    objectName: "tournament-final-podium-genres"
                    Layout.fillWidth: true
                    icon: "category"
                    textScale: card.textScale
                    label: qsTr("Жанры")
                    values: card.genres
                }
                TournamentTagLine {
                    objectName: "tournament-final-podium-themes"
                    Layout.fillWidth: true
                    icon: "auto_awesome"
                    textScale: card.textScale
                    label: qsTr("Темы")
                    values: card.themes
                }
                Stats {
                    objectName: card.narrow ? "" : "tournament-final-podium-stats-" + card.entryId
                    Layout.fillWidth: true
                    visible: !card.narrow
                    entry: card.entry
                    textScale: card.textScale
                }
            }
        }
        Stats {
            objectName: card.narrow ? "tournament-final-podium-stats-" + card.entryId : ""
            Layout.fillWidth: true
            visible: card.narrow
            entry: card.entry
            textScale: card.textScale
        }
        TournamentPlacePath {
            Layout.fillWidth: true
            Layout.fillHeight: !card.shrink
            Layout.preferredHeight: card.shrink ? implicitHeight : -1
            entry: card.entry
            opponents: card.entry.opponents !== undefined ? card.entry.opponents : []
            accent: card.tone
            textScale: card.textScale
        }
    }
}
