import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// Year, type, episodes and duration of the phone header, ending with the
// watch button. Compact by the screen's width, not the card's.
Rectangle {
    id: card
    objectName: "mobile-anime-metadata-card"
    property var metadata: ({"year": "", "typeLabel": "", "episodesText": "", "durationText": "", "film": false})
    property color accentColor: "#4A90FF"
    property bool watching: false
    property bool yearAction: false
    property bool typeAction: false
    property bool bounded: false
    readonly property bool compact: TitlePhoneRules.metadataCompact(card.Window.window ? card.Window.window.width
                                                                                       : card.width)
    readonly property real pad: card.compact ? 5 : 10
    signal watchRequested()
    signal yearRequested()
    signal typeRequested()

    radius: 13
    border.width: 1
    border.color: Qt.alpha(card.accentColor, 0.30)
    gradient: Gradient {
        GradientStop { position: 0; color: Qt.tint(AppColors.surface, Qt.alpha(card.accentColor, 0.08)) }
        GradientStop { position: 1; color: Qt.tint(AppColors.surface, Qt.alpha(card.accentColor, 0.03)) }
    }
    implicitHeight: content.implicitHeight + 2 * card.pad

    Column {
        id: content
        x: card.pad
        width: card.width - 2 * card.pad
        y: card.bounded ? Math.max(card.pad, (card.height - content.implicitHeight) / 2) : card.pad

        // Films: the type as a row, year and duration below.
        TitleTypePill {
            visible: card.metadata.film && card.metadata.typeLabel !== ""
            width: content.width
            filmRow: true
            label: card.metadata.typeLabel
            accentColor: card.accentColor
            compact: card.compact
            hasAction: card.typeAction
            onActivated: card.typeRequested()
        }
        Item {
            width: 1
            height: card.compact ? 4 : 7
            visible: card.metadata.film && card.metadata.typeLabel !== ""
                     && (card.metadata.year !== "" || card.metadata.durationText !== "")
        }
        // A wrap of the year and the duration, centred on one line; the
        // duration goes under the year when both do not fit side by side.
        Item {
            id: filmPair
            objectName: "mobile-anime-film-secondary-metadata"
            readonly property real spacing: card.compact ? 5 : 8
            readonly property real runSpacing: card.compact ? 3 : 5
            readonly property bool hasYear: card.metadata.year !== ""
            readonly property bool hasDuration: card.metadata.durationText !== ""
            readonly property bool oneLine: !filmPair.hasYear || !filmPair.hasDuration
                                            || filmYear.width + filmPair.spacing + filmDuration.width <= content.width
            readonly property real lineHeight: Math.max(filmPair.hasYear ? filmYear.implicitHeight : 0,
                                                        filmPair.hasDuration ? filmDuration.height : 0)
            visible: card.metadata.film && (filmPair.hasYear || filmPair.hasDuration)
            width: content.width
            height: filmPair.oneLine ? filmPair.lineHeight
                                     : filmYear.implicitHeight + filmPair.runSpacing + filmDuration.height
            TitleYearPill {
                id: filmYear
                visible: filmPair.hasYear
                y: filmPair.oneLine ? (filmPair.lineHeight - filmYear.implicitHeight) / 2 : 0
                width: Math.min(implicitWidth, content.width)
                label: card.metadata.year
                accentColor: card.accentColor
                compact: card.compact
                hasAction: card.yearAction
                onActivated: card.yearRequested()
            }
            TitleFilmDuration {
                id: filmDuration
                visible: filmPair.hasDuration
                x: filmPair.oneLine && filmPair.hasYear ? filmYear.width + filmPair.spacing : 0
                y: filmPair.oneLine ? (filmPair.lineHeight - filmDuration.height) / 2
                                    : filmYear.implicitHeight + filmPair.runSpacing
                maxWidth: content.width
                text: card.metadata.durationText
                accentColor: card.accentColor
                compact: card.compact
            }
        }

        // Everything else: year and type apart, then episodes and duration.
        // The pair wraps like a line with space between: the type goes under
        // the year when both do not fit side by side.
        Item {
            id: pair
            objectName: "mobile-anime-metadata-pair"
            readonly property real spacing: card.compact ? 3 : 6
            readonly property real runSpacing: card.compact ? 3 : 5
            readonly property bool hasYear: card.metadata.year !== ""
            readonly property bool hasType: card.metadata.typeLabel !== ""
            readonly property bool oneLine: !pair.hasYear || !pair.hasType
                                            || yearPill.width + pair.spacing + typePill.width <= content.width
            visible: !card.metadata.film && (card.metadata.year !== "" || card.metadata.typeLabel !== "")
            width: content.width
            height: pair.oneLine ? Math.max(pair.hasYear ? yearPill.implicitHeight : 0,
                                            pair.hasType ? typePill.implicitHeight : 0)
                                 : yearPill.implicitHeight + pair.runSpacing + typePill.implicitHeight
            TitleYearPill {
                id: yearPill
                visible: pair.hasYear
                width: Math.min(implicitWidth, content.width)
                label: card.metadata.year
                accentColor: card.accentColor
                compact: card.compact
                hasAction: card.yearAction
                onActivated: card.yearRequested()
            }
            TitleTypePill {
                id: typePill
                visible: pair.hasType
                x: pair.oneLine && pair.hasYear ? pair.width - typePill.width : 0
                y: pair.oneLine ? 0 : yearPill.implicitHeight + pair.runSpacing
                width: Math.min(implicitWidth, content.width)
                label: card.metadata.typeLabel
                accentColor: card.accentColor
                compact: card.compact
                hasAction: card.typeAction
                onActivated: card.typeRequested()
            }
        }
        Item {
            width: 1
            height: card.compact ? 4 : 10
            visible: !card.metadata.film && card.metadata.episodesText !== ""
        }
        TitleInfoRow {
            objectName: "mobile-anime-episodes-row"
            visible: !card.metadata.film && card.metadata.episodesText !== ""
            width: content.width
            iconName: "video_library"
            text: card.metadata.episodesText
            accentColor: card.accentColor
            compact: card.compact
        }
        Item {
            width: 1
            height: card.compact ? 3 : 8
            visible: !card.metadata.film && card.metadata.durationText !== ""
        }
        TitleInfoRow {
            objectName: "mobile-anime-duration-row"
            visible: !card.metadata.film && card.metadata.durationText !== ""
            width: content.width
            iconName: "schedule"
            text: card.metadata.durationText
            accentColor: card.accentColor
            compact: card.compact
        }
        Item {
            width: 1
            height: card.compact ? 4 : 8
        }
        TitleWatchButton {
            width: content.width
            accentColor: card.accentColor
            watching: card.watching
            compact: card.compact
            onClicked: card.watchRequested()
        }
    }
}
