import QtQuick
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// Two equal columns of info tiles (items 1–2 and 3–4; later ones are not
// shown) with a divider between them.
RowLayout {
    id: columns
    property var items: []
    property var palette: TournamentViews.palette(AppColors.dark)
    spacing: 10

    TournamentHeaderInfoColumn {
        objectName: "tournament-header-info-column-0"
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.alignment: Qt.AlignTop
        items: (columns.items || []).slice(0, 2)
        palette: columns.palette
    }
    TournamentHeaderColumnDivider {
        Layout.fillHeight: true
        Layout.preferredWidth: 1
        palette: columns.palette
    }
    TournamentHeaderInfoColumn {
        objectName: "tournament-header-info-column-1"
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.alignment: Qt.AlignTop
        items: (columns.items || []).slice(2, 4)
        palette: columns.palette
    }
}
