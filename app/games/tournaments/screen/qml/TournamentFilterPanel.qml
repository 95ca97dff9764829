import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// The list filters: status (not for directors), participant type and year.
// The current year is read from the local clock at each build.
Column {
    id: panel
    required property TournamentsScreenState state
    // A tournament is open: the new list opens one of its own.
    property bool selectFirst: false
    readonly property int currentYear: new Date().getFullYear()

    spacing: 14

    component Group: Column {
        id: group
        property string icon
        property string title
        default property alias options: list.data
        width: parent ? parent.width : 0
        spacing: 7
        Row {
            spacing: 8
            AppIcon {
                name: group.icon
                size: 17
                color: AppColors.surfaceForegroundVariant
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: group.title
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.weight: Font.Black
                color: AppColors.surfaceForeground
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        Column {
            id: list
            width: parent.width
            spacing: 7
        }
    }

    Group {
        objectName: "tournament-filter-status-group"
        visible: panel.state.entityTypeFilter !== "director"
        icon: "flag"
        title: qsTr("Статус")
        TournamentFilterOption {
            objectName: "tournament-filter-status-active"
            width: parent.width
            icon: "play_circle"
            label: qsTr("Активные")
            subtitle: qsTr("идёт голосование")
            selected: panel.state.statusFilter === "active"
            onChosen: panel.state._selectStatusFilter("active")
        }
        TournamentFilterOption {
            objectName: "tournament-filter-status-finished"
            width: parent.width
            icon: "emoji_events"
            label: qsTr("Завершённые")
            subtitle: qsTr("итоговые места")
            selected: panel.state.statusFilter === "finished"
            onChosen: panel.state._selectStatusFilter("finished")
        }
        TournamentFilterOption {
            objectName: "tournament-filter-status-all"
            width: parent.width
            icon: "all_inclusive"
            label: qsTr("Все")
            subtitle: qsTr("любой статус")
            selected: panel.state.statusFilter === "all"
            onChosen: panel.state._selectStatusFilter("all")
        }
    }
    Group {
        icon: "category"
        title: qsTr("Тип участников")
        TournamentFilterOption {
            objectName: "tournament-filter-entity-all"
            width: parent.width
            icon: "grid_view"
            label: qsTr("Все типы")
            subtitle: qsTr("без ограничения")
            selected: panel.state.entityTypeFilter === ""
            onChosen: panel.state._selectParticipantType("", panel.selectFirst)
        }
        TournamentFilterOption {
            objectName: "tournament-filter-entity-anime"
            width: parent.width
            icon: "movie"
            label: qsTr("Аниме")
            subtitle: qsTr("тайтлы и релизы")
            selected: panel.state.entityTypeFilter === "anime"
            onChosen: panel.state._selectParticipantType("anime", panel.selectFirst)
        }
        TournamentFilterOption {
            objectName: "tournament-filter-entity-person"
            width: parent.width
            icon: "face"
            label: qsTr("Персонажи")
            subtitle: qsTr("герои тайтлов")
            selected: panel.state.entityTypeFilter === "person"
            onChosen: panel.state._selectParticipantType("person", panel.selectFirst)
        }
        TournamentFilterOption {
            objectName: "tournament-filter-entity-director"
            width: parent.width
            icon: "theater_comedy"
            label: qsTr("Режиссёры")
            subtitle: qsTr("итоги топ‑10 аниме")
            selected: panel.state.entityTypeFilter === "director"
            onChosen: panel.state._selectParticipantType("director", panel.selectFirst)
        }
    }
    Group {
        icon: "calendar_month"
        title: qsTr("Год")
        TournamentFilterOption {
            objectName: "tournament-filter-year-all"
            width: parent.width
            icon: "public"
            label: qsTr("Все годы")
            subtitle: qsTr("без фильтра по году")
            selected: panel.state.yearFilterValue === 0
            onChosen: panel.state.selectYearFilter(0, panel.selectFirst)
        }
        TournamentFilterOption {
            objectName: "tournament-filter-year-current"
            width: parent.width
            icon: "event_available"
            label: String(panel.currentYear)
            subtitle: qsTr("текущий год")
            selected: panel.state.yearFilterValue === panel.currentYear
            onChosen: panel.state.selectYearFilter(panel.currentYear, panel.selectFirst)
        }
    }
}
