import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// The one-line panel of an entry that has beaten nobody yet.
Rectangle {
    id: empty
    property var palette: TournamentViews.palette(AppColors.dark)

    objectName: "tournament-defeated-empty"
    implicitHeight: label.implicitHeight + 20
    radius: 14
    color: Qt.lighter(empty.palette.chipBackground, empty.palette.dark ? 1.15 : 1.01)
    Text {
        id: label
        objectName: "tournament-defeated-empty-text"
        x: 12
        width: empty.width - 24
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Побеждённых соперников пока нет")
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 12
        color: empty.palette.mutedText
    }
}
