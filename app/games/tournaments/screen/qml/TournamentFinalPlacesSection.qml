pragma ComponentBehavior: Bound

import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// The final standings of a finished tournament: the podium of the top
// three, then the places below it, five more at a time.
TournamentSectionCard {
    id: section
    required property TournamentsScreenState state
    readonly property var model: section.state.finalPlaces
    readonly property int n: section.model.n !== undefined ? section.model.n : 0
    readonly property int restTotal: section.model.restTotal !== undefined ? section.model.restTotal : 0
    readonly property int restShown: section.model.restShown !== undefined ? section.model.restShown : 0
    readonly property int nextStep: section.model.nextStep !== undefined ? section.model.nextStep : 0
    readonly property int hidden: section.model.hidden !== undefined ? section.model.hidden : 0
    readonly property int topCount: section.model.top !== undefined ? section.model.top : 0

    title: qsTr("Топ-3 итоговых места")
    icon: "emoji_events"

    Text {
        objectName: "tournament-final-empty"
        width: parent.width
        visible: section.n === 0
        text: qsTr("Итоговая таблица пока не сформирована.")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 14
        color: AppColors.surfaceForegroundVariant
    }
    Column {
        width: parent.width
        visible: section.n > 0
        spacing: 0
        TournamentFinalPodiumPage {
            width: parent.width
            places: section.model
        }
        Item {
            width: 1
            height: 16
            visible: section.restTotal > 0
        }
        TournamentRestPlacesHeader {
            width: parent.width
            visible: section.restTotal > 0
            shown: section.restShown
            total: section.restTotal
        }
        Item {
            width: 1
            height: 10
            visible: section.restTotal > 0
        }
        TournamentRestPlacesHint {
            width: parent.width
            visible: section.restTotal > 0 && section.restShown === 0
            count: section.nextStep
        }
        Column {
            objectName: "tournament-final-rest-list"
            width: parent.width
            visible: section.restShown > 0
            spacing: 8
            Repeater {
                model: section.model.rest !== undefined ? section.model.rest : []
                delegate: TournamentRestPlaceRow {
                    required property var modelData
                    width: parent ? parent.width : 0
                    entry: modelData
                }
            }
        }
        Item {
            width: 1
            height: 14
            visible: section.hidden > 0
        }
        TournamentShowMorePlacesButton {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 420)
            visible: section.hidden > 0
            shown: section.topCount + section.restShown
            total: section.n
            count: section.nextStep
            onTriggered: section.state._showMoreFinalPlaces()
        }
    }
}
