pragma ComponentBehavior: Bound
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
    property bool onBackdrop: false
    property string description

    readonly property string shownDescription: card.description.trim()
    readonly property real contentWidth: Math.max(0, card.width - 32)
    readonly property bool inRow: RankCardRules.summaryInRow(card.contentWidth)
    readonly property real badgeWidth: RankCardRules.summaryBadgeWidth(card.contentWidth)

    implicitHeight: column.implicitHeight + 32
    radius: 20
    color: AppColors.backdropCard(card.onBackdrop, 0.86, 0.78)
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
        Loader {
            width: parent.width
            sourceComponent: card.inRow ? rowLayout : columnLayout
        }
    }

    component Badge: UserRankBadge {
        objectName: "rankSummaryBadge"
        rank: card.rank
        variant: "profile"
        showThreshold: true
        animated: false
        maximumWidth: card.badgeWidth
    }

    component Description: Rectangle {
        objectName: "rankSummaryDescription"
        visible: card.shownDescription.length > 0
        height: Math.max(54, descriptionText.implicitHeight + 16)
        radius: 14
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.22) }
            GradientStop { position: 1; color: AppColors.surface }
        }
        Text {
            id: descriptionText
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

    Component {
        id: rowLayout
        Row {
            objectName: "rankSummaryRow"
            spacing: 12
            Badge { id: rowBadge; anchors.verticalCenter: parent.verticalCenter }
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
            Description {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, card.contentWidth - rowBadge.width - 26)
            }
        }
    }

    Component {
        id: columnLayout
        Column {
            objectName: "rankSummaryColumn"
            spacing: 10
            Badge {}
            Rectangle {
                visible: card.shownDescription.length > 0
                width: card.contentWidth
                height: 1
                color: AppColors.outlineVariant
            }
            Description { width: card.contentWidth }
        }
    }
}
