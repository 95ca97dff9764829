pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// The pairs of the displayed round, most one-sided first, with the round's
// statistics above them and five more at a time.
TournamentSectionCard {
    id: section
    required property TournamentsScreenState state
    readonly property var model: section.state.roundMatches
    readonly property var rows: section.model.rows !== undefined ? section.model.rows : []

    title: section.model.title !== undefined ? section.model.title : ""
    subtitle: qsTr("Слева победитель пары, справа побеждённый соперник; график матча скрыт")
    icon: "query_stats"

    Text {
        objectName: "tournament-round-matches-empty"
        width: parent.width
        visible: section.rows.length === 0
        text: qsTr("Для выбранного раунда пока нет матчей.")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 14
        color: AppColors.surfaceForegroundVariant
    }
    Column {
        width: parent.width
        visible: section.rows.length > 0
        spacing: 0
        TournamentRoundStatsGrid {
            width: parent.width
            stats: section.model.stats !== undefined ? section.model.stats : []
        }
        Item {
            width: 1
            height: 12
        }
        Column {
            objectName: "tournament-round-match-list"
            width: parent.width
            spacing: 8
            Repeater {
                model: section.rows
                delegate: TournamentRoundMatchRow {
                    required property var modelData
                    width: parent ? parent.width : 0
                    model: modelData
                }
            }
        }
        Item {
            width: 1
            height: 12
            visible: more.visible
        }
        Button {
            id: more
            objectName: "tournament-round-matches-more"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: section.model.moreCount > 0
            flat: true
            text: section.model.moreText !== undefined ? section.model.moreText : ""
            contentItem: RowLayout {
                spacing: 6
                AppIcon {
                    name: "expand_more"
                    size: 20
                    color: AppColors.primary
                }
                Text {
                    text: more.text
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: AppColors.primary
                }
            }
            Keys.onReturnPressed: more.clicked()
            Keys.onEnterPressed: more.clicked()
            onClicked: section.state.showMoreRoundMatches()
        }
    }
}
