import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.MyList
import Quorvinel.Core

// One title of a grid layout: the poster with the pin badge, the score pill
// and the menu button, then the title, the meta line and (on large cards)
// the date it was added.
Rectangle {
    id: card
    property var title
    property bool pinned: false
    property bool pinsLoading: false
    // Three or more columns.
    property bool compact: false
    readonly property var palette: MyListPalette.of(AppColors.dark, AppColors.primary)
    readonly property var size: MyListViews.cardSize(card.width, card.compact)
    readonly property bool highlighted: MyListViews.ongoingHighlight(card.title)
    readonly property string addedText: MyListViews.addedText(card.title)
    signal openRequested(int titleId)
    signal menuChosen(int value)

    objectName: "my-list-grid-card-" + (card.title ? card.title.id : 0)
    implicitHeight: card.size.height
    radius: 16
    color: card.highlighted ? card.palette.surfaceHighlighted : card.palette.surface
    border.width: 1
    border.color: card.palette.border
    clip: true

    TapHandler {
        onTapped: card.openRequested(card.title ? card.title.id : 0)
    }
    // The keyboard opens the title as a tap does.
    activeFocusOnTab: true
    Keys.onReturnPressed: card.openRequested(card.title ? card.title.id : 0)
    Keys.onEnterPressed: card.openRequested(card.title ? card.title.id : 0)
    FocusRing { shown: card.activeFocus; anchors.margins: 2 }

    MyListPosterView {
        id: poster
        x: (card.width - width) / 2
        y: card.compact ? 8 : 10
        width: card.size.posterWidth
        height: card.size.posterHeight
        radius: 12
        posterUrl: card.title && card.title.poster ? String(card.title.poster) : ""
        pinned: card.pinned
        badgeOnLeft: true
        badgeSize: card.compact ? 22 : 26
        starSize: card.compact ? 13 : 15
        trafficSaver: AppSettings.trafficSaverEnabled

        MyListScorePill {
            x: 6
            y: parent.height - height - 6
            scoreText: MyListViews.scorePillText(card.title)
            highlighted: true
            compact: card.compact
        }
        MyListCardMenuButton {
            x: parent.width - width - 4
            y: 4
            overPoster: true
            pinned: card.pinned
            pinsLoading: card.pinsLoading
            onChosen: value => card.menuChosen(value)
        }
    }

    Column {
        x: poster.x
        y: poster.y + poster.height + 6
        width: poster.width
        spacing: 3
        Text {
            width: parent.width
            textFormat: Text.PlainText
            text: card.title ? card.title.title : ""
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            color: card.palette.text
            font.pixelSize: card.compact ? 13 : 14
            font.weight: Font.DemiBold
        }
        MyListMetaLine {
            width: parent.width
            title: card.title
            separator: " • "
            maximumLineCount: 2
            color: card.palette.mutedText
            accent: card.palette.accent
            font.pixelSize: 11
        }
        Text {
            visible: !card.compact && card.addedText !== ""
            width: parent.width
            textFormat: Text.PlainText
            text: card.addedText
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            color: card.palette.mutedText
            font.pixelSize: 11
        }
    }
}
