import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile.Views

// One rank with its description, as the rank sheet's "Текущий ранг" and
// "Следующий ранг" cards.
Rectangle {
    id: card
    property string title
    // A RankLevel or a map of one.
    property var rank: null
    property color accent: AppColors.primary
    // The sheet lies on the app backdrop. Not named "on…": a host would set
    // such a name as a signal handler.
    property bool overBackdrop: false
    property string description

    readonly property string shownDescription: card.description.trim()
    readonly property real contentWidth: Math.max(0, card.width - 32)
    readonly property bool inRow: RankCardRules.summaryInRow(card.contentWidth)
    readonly property real badgeWidth: RankCardRules.summaryBadgeWidth(card.contentWidth)

    implicitHeight: column.implicitHeight + 32
    radius: 20
    color: AppColors.backdropCard(card.overBackdrop, AppColors.dark, 0.86, 0.78)
    border.width: 1
    border.color: card.accent

    Column {
        id: column
        x: 16
        y: 16
        width: card.contentWidth
        spacing: 12
        Text {
            objectName: "rankSummaryTitle"
            text: qsTr(card.title)
            textFormat: Text.PlainText
            color: card.accent
            font.pixelSize: 15
            font.weight: Font.Bold
        }
        Row {
            objectName: "rankSummaryRow"
            visible: card.inRow
            spacing: 12
            UserRankBadge {
                id: rowBadge
                objectName: card.inRow ? "rankSummaryBadge" : ""
                anchors.verticalCenter: parent.verticalCenter
                rank: card.rank
                variant: "profile"
                showThreshold: true
                animated: false
                maximumWidth: card.badgeWidth
            }
            Rectangle {
                visible: card.shownDescription.length > 0
                anchors.verticalCenter: parent.verticalCenter
                width: 2
                height: 58
                gradient: Gradient {
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 0.35; color: card.accent }
                    GradientStop { position: 0.65; color: AppColors.secondary }
                    GradientStop { position: 1; color: "transparent" }
                }
            }
            Rectangle {
                objectName: card.inRow ? "rankSummaryDescription" : ""
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, card.contentWidth - rowBadge.width - 26)
                visible: card.shownDescription.length > 0
                height: Math.max(54, rowDescription.implicitHeight + 16)
                radius: 14
                // A tint of the accent, not the accent itself: the muted
                // description is unreadable on the light theme's dark
                // secondary colour at full strength.
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.22) }
                    GradientStop { position: 1; color: AppColors.surface }
                }
                Text {
                    id: rowDescription
                    x: 12
                    width: parent.width - 24
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr(card.shownDescription)
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 13
                }
            }
        }
        Column {
            objectName: "rankSummaryColumn"
            visible: !card.inRow
            spacing: 10
            UserRankBadge {
                objectName: card.inRow ? "" : "rankSummaryBadge"
                rank: card.rank
                variant: "profile"
                showThreshold: true
                animated: false
                maximumWidth: card.badgeWidth
            }
            Rectangle {
                visible: card.shownDescription.length > 0
                width: card.contentWidth
                height: 1
                color: AppColors.outlineVariant
            }
            Rectangle {
                objectName: card.inRow ? "" : "rankSummaryDescription"
                width: card.contentWidth
                visible: card.shownDescription.length > 0
                height: Math.max(54, columnDescription.implicitHeight + 16)
                radius: 14
                // A tint of the accent, not the accent itself: the muted
                // description is unreadable on the light theme's dark
                // secondary colour at full strength.
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.22) }
                    GradientStop { position: 1; color: AppColors.surface }
                }
                Text {
                    id: columnDescription
                    x: 12
                    width: parent.width - 24
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr(card.shownDescription)
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 13
                }
            }
        }
    }
}
