import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.MyList
import Quorvinel.Core

// One title of the list layout: poster, title with the menu button, meta
// line, the date it was added and the own-score pill.
Rectangle {
    id: row
    property var title
    property bool pinned: false
    property bool pinsLoading: false
    readonly property var palette: MyListPalette.of(AppColors.dark, AppColors.primary)
    readonly property bool highlighted: MyListViews.ongoingHighlight(row.title)
    readonly property string addedText: MyListViews.addedText(row.title)
    readonly property string scoreText: MyListViews.scorePillText(row.title)
    signal openRequested(int titleId)
    signal menuChosen(int value)

    objectName: "my-list-row-" + (row.title ? row.title.id : 0)
    implicitHeight: Math.max(poster.height, details.implicitHeight) + 20
    radius: 16
    color: row.highlighted ? row.palette.surfaceHighlighted : row.palette.surface
    border.width: 1
    border.color: row.palette.border

    TapHandler {
        onTapped: row.openRequested(row.title ? row.title.id : 0)
    }
    // The keyboard opens the title as a tap does.
    activeFocusOnTab: true
    Keys.onReturnPressed: row.openRequested(row.title ? row.title.id : 0)
    Keys.onEnterPressed: row.openRequested(row.title ? row.title.id : 0)
    FocusRing { shown: row.activeFocus }

    MyListPosterView {
        id: poster
        x: 10
        y: 10
        width: 72
        height: 98
        radius: 12
        posterUrl: row.title && row.title.poster ? String(row.title.poster) : ""
        pinned: row.pinned
        badgeOnLeft: false
        badgeSize: 22
        starSize: 13
        trafficSaver: AppSettings.trafficSaverEnabled
    }

    Column {
        id: details
        x: poster.x + poster.width + 12
        y: 10
        width: row.width - x - 10
        spacing: 6

        Item {
            width: parent.width
            height: Math.max(titleText.implicitHeight, menu.height)
            Text {
                id: titleText
                width: parent.width - menu.width - 6
                textFormat: Text.PlainText
                text: row.title ? row.title.title : ""
                maximumLineCount: 3
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                color: row.palette.text
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
            MyListCardMenuButton {
                id: menu
                anchors.right: parent.right
                pinned: row.pinned
                pinsLoading: row.pinsLoading
                onChosen: value => row.menuChosen(value)
            }
        }
        MyListMetaLine {
            width: parent.width
            title: row.title
            maximumLineCount: 4
            color: row.palette.mutedText
            accent: row.palette.accent
            font.pixelSize: 12
        }
        Row {
            visible: row.addedText !== ""
            spacing: 4
            AppIcon {
                name: "schedule"
                size: 14
                color: row.palette.mutedText
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: details.width - 18
                textFormat: Text.PlainText
                text: row.addedText
                maximumLineCount: 1
                elide: Text.ElideRight
                color: row.palette.mutedText
                font.pixelSize: 12
            }
        }
        MyListScorePill {
            scoreText: row.scoreText
        }
    }
}
