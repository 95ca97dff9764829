import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Shell.Schedule

// One title of the day: poster, chips, release line, title, genre and the episode panel.
FocusableTapCard {
    id: card
    objectName: "schedule-title-card"
    // {id, title, poster, genre, releaseLabel, currentText, nextText, chips: [{icon, text, accent}]}
    property var entry: ({})
    property var openAction: null
    property bool twoColumn: false

    readonly property real posterWidth: card.twoColumn ? 70 : 82
    readonly property real posterHeight: card.twoColumn ? 102 : 116
    readonly property real inner: card.twoColumn ? 9 : 10
    readonly property real posterGap: card.twoColumn ? 10 : 12
    readonly property real innerWidth: Math.max(0, card.width - 2 * card.inner)
    readonly property string currentText: card.entry.currentText || ""
    readonly property string nextText: card.entry.nextText || ""
    readonly property var episodes: ScheduleRules.episodeLayout(card.innerWidth, card.twoColumn,
                                                                card.currentText.length > 0, card.nextText.length > 0)
    readonly property bool inColumn: card.episodes.placement === "column"
    readonly property bool below: card.episodes.placement === "below"

    implicitHeight: content.height + 2 * card.inner
    borderRadius: 18
    focusScale: 1.01
    tapAction: card.openAction

    Rectangle {
        anchors.fill: parent
        radius: 18
        color: AppColors.card
        border.width: 1
        border.color: AppColors.outlineVariant
    }

    Item {
        id: content
        x: card.inner
        y: card.inner
        width: card.innerWidth
        height: card.below ? mainRow.height + 10 + belowPanel.implicitHeight
                           : Math.max(mainRow.height, card.inColumn ? columnPanel.implicitHeight : 0)

        Item {
            id: mainRow
            width: card.inColumn ? content.width - 10 - card.episodes.columnWidth : content.width
            height: Math.max(card.posterHeight, info.implicitHeight)

            Rectangle {
                id: posterBox
                width: card.posterWidth
                height: card.posterHeight
                radius: 12
                clip: true
                color: AppColors.surfaceNeutral
                RoundedClip {
                    anchors.fill: parent
                    radius: parent.radius
                    AppImage {
                        id: poster
                        anchors.fill: parent
                        visible: (card.entry.poster || "").length > 0 && !poster.failed
                        source: card.entry.poster || ""
                        filterQuality: AppSettings.trafficSaverEnabled ? 0 : 1
                        decodeWidth: AppSettings.trafficSaverEnabled ? 360 : 0
                    }
                }
                SchedulePosterPlaceholder {
                    anchors.fill: parent
                    visible: !poster.visible
                }
            }
            Column {
                id: info
                anchors.left: posterBox.right
                anchors.leftMargin: card.posterGap
                anchors.right: parent.right
                spacing: 0
                Flow {
                    objectName: "schedule-card-chips"
                    width: parent.width
                    visible: (card.entry.chips || []).length > 0
                    spacing: 6
                    bottomPadding: 8
                    Repeater {
                        model: card.entry.chips || []
                        delegate: ScheduleStatChip {
                            required property var modelData
                            icon: modelData.icon
                            text: modelData.text
                            accent: modelData.accent
                        }
                    }
                }
                Item {
                    visible: (card.entry.releaseLabel || "").length > 0
                    width: parent.width
                    height: releaseChip.implicitHeight + 8
                    ScheduleAccentChip {
                        id: releaseChip
                        objectName: "schedule-card-release"
                        icon: "schedule"
                        text: card.entry.releaseLabel || ""
                        width: Math.min(implicitWidth, parent.width)
                    }
                }
                Text {
                    width: parent.width
                    text: card.entry.title || ""
                    textFormat: Text.PlainText
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: AppColors.surfaceForeground
                }
                Text {
                    visible: (card.entry.genre || "").length > 0
                    width: parent.width
                    topPadding: 4
                    text: card.entry.genre || ""
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: AppColors.surfaceForegroundVariant
                }
            }
        }
        ScheduleEpisodePanel {
            id: columnPanel
            visible: card.inColumn
            anchors.right: parent.right
            width: card.episodes.columnWidth
            height: implicitHeight
            currentText: card.currentText
            nextText: card.nextText
        }
        ScheduleEpisodePanel {
            id: belowPanel
            objectName: "schedule-card-episodes-below"
            visible: card.below
            y: mainRow.height + 10
            width: content.width
            height: implicitHeight
            currentText: card.currentText
            nextText: card.nextText
            sideBySide: card.episodes.sideBySide
        }
    }
}
