import QtQuick
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// One statistic of the round as a capsule: its icon and caption.
Rectangle {
    id: pill
    property string icon
    property string caption
    property var palette: TournamentViews.palette(AppColors.dark)

    implicitWidth: row.implicitWidth + 24
    implicitHeight: 36
    radius: height / 2
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: Qt.alpha(AppColors.primary, AppColors.dark ? 0.16 : 0.10) }
        GradientStop { position: 1; color: pill.palette.pillBackground }
    }
    border.color: Qt.alpha(AppColors.primary, 0.28)
    border.width: 1

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 6
        AppIcon {
            name: pill.icon
            size: 17
            color: AppColors.primary
        }
        Text {
            objectName: "tournament-round-stat-caption"
            text: pill.caption
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.weight: Font.Bold
            color: pill.palette.text
        }
    }
}
