pragma ComponentBehavior: Bound
import QtQuick

// One scale: its average, the label, the user's own line when voted, and
// ten score cells sharing the width, 4 apart.
Item {
    id: row
    property var model: ({})
    property bool busy: false
    property RatingSheetPalette palette: RatingSheetPalette {}
    signal scorePicked(string area, int score)

    implicitHeight: Math.max(badge.height, column.implicitHeight)

    RatingScoreBadge {
        id: badge
        text: row.model.badgeText || "—"
    }
    Column {
        id: column
        anchors.left: badge.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        spacing: 4
        Text {
            width: parent.width
            text: row.model.label || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: row.palette.primaryText
            font.pixelSize: 13
            font.weight: 600
        }
        Text {
            objectName: "title-rating-own-score-" + (row.model.key || "")
            visible: row.model.voted === true
            width: parent.width
            wrapMode: Text.Wrap
            text: row.model.ownScoreLine || ""
            textFormat: Text.PlainText
            color: row.palette.secondaryText
            font.pixelSize: 11
        }
        Row {
            id: cells
            width: parent.width
            spacing: 4
            Repeater {
                model: 10
                delegate: RatingScoreCell {
                    required property int index
                    objectName: "title-rating-cell-" + (row.model.key || "") + "-" + (index + 1)
                    width: (cells.width - 36) / 10
                    score: index + 1
                    filledCount: row.model.filledCells || 0
                    canPick: row.model.canPick === true
                    selected: (row.model.shownScore || 0) === index + 1
                    busy: row.busy
                    palette: row.palette
                    onPicked: score => row.scorePicked(row.model.key, score)
                }
            }
        }
    }
}
