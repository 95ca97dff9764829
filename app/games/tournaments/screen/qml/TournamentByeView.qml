import QtQuick
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// A pair without a second entry: the entry's free win in this round.
Rectangle {
    id: bye
    property var entry: ({})
    property var palette: TournamentViews.palette(AppColors.dark)

    objectName: "tournament-bye-view"
    implicitHeight: row.implicitHeight + 28
    radius: 20
    gradient: Gradient {
        GradientStop { position: 0; color: bye.palette.cardGradient[0] }
        GradientStop { position: 1; color: bye.palette.cardGradient[1] }
    }
    border.color: bye.palette.cardBorder
    border.width: 1

    RowLayout {
        id: row
        x: 14
        y: 14
        width: bye.width - 28
        spacing: 14
        Rectangle {
            Layout.preferredWidth: 70
            Layout.preferredHeight: 70
            radius: 16
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: bye.palette.inFlightAccent }
                GradientStop { position: 1; color: bye.palette.leftAccent }
            }
            TournamentEntrySquarePoster {
                x: 3
                y: 3
                size: 64
                entryTitle: bye.entry && bye.entry.title ? bye.entry.title : ""
                entryImage: bye.entry && bye.entry.image ? bye.entry.image : ""
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            TournamentEntryTitleLink {
                Layout.fillWidth: true
                entry: bye.entry
                maxLines: 2
                underline: true
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: bye.palette.text
            }
            Text {
                Layout.fillWidth: true
                text: qsTr("Свободная победа в этом раунде. Новая дуэль появится после формирования матчапа.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 13
                color: bye.palette.mutedText
            }
        }
        Rectangle {
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: byeLabel.implicitWidth + 18
            implicitHeight: 26
            radius: 13
            color: bye.palette.infoBackground
            border.color: bye.palette.infoBorder
            Text {
                id: byeLabel
                anchors.centerIn: parent
                text: "BYE"
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.weight: Font.Black
                color: bye.palette.infoText
            }
        }
    }
}
