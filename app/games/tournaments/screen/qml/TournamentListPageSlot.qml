import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// The list page while no tournament is open: its loading, failure and empty
// states, else the tournaments to open.
Item {
    id: page
    required property TournamentsScreenState state

    BusyIndicator {
        objectName: "tournament-list-loading"
        anchors.centerIn: parent
        running: visible
        visible: page.state.listState === "loading"
    }
    TournamentEmptyStatePanel {
        objectName: "tournament-list-failed"
        anchors.fill: parent
        visible: page.state.listState === "failed"
        icon: "cloud_off"
        title: qsTr("Не удалось загрузить турниры")
        text: page.state.listErrorText
        actionText: qsTr("Повторить")
        onActionTriggered: page.state.reloadList()
    }
    TournamentEmptyStatePanel {
        objectName: "tournament-list-empty"
        anchors.fill: parent
        visible: page.state.listState === "ready" && page.state.listCount === 0
        icon: "emoji_events"
        title: qsTr("Турниров пока нет")
        text: ""
    }
    ListView {
        objectName: "tournament-list"
        anchors.fill: parent
        anchors.margins: 16
        visible: page.state.listCount > 0
        spacing: 10
        clip: true
        model: page.state.listItems
        delegate: Rectangle {
            id: row
            required property var modelData
            readonly property TournamentListPageSlot host: row.ListView.view.parent as TournamentListPageSlot
            objectName: "tournament-list-card-" + row.modelData.id
            width: ListView.view.width
            height: 72
            radius: 16
            color: AppColors.dark ? "#111A2E" : AppColors.card
            border.color: AppColors.dark ? "#24324D" : AppColors.outlineVariant
            Text {
                anchors.fill: parent
                anchors.margins: 16
                verticalAlignment: Text.AlignVCenter
                text: row.modelData.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: AppColors.surfaceForeground
            }
            TapHandler {
                onTapped: row.host.state.openTournament(row.modelData.id)
            }
        }
    }
}
