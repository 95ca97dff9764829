import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// A light capsule with a thin outline and one short bold fact.
Rectangle {
    // Its texts take the app's text scale themselves, within their caps.
    AppTextScale.factor: 1
    id: pill
    property string text
    property real textScale: 1
    property var palette: TournamentViews.palette(AppColors.dark)

    implicitWidth: label.implicitWidth + 16
    implicitHeight: Math.max(22, label.implicitHeight + 6)
    radius: height / 2
    color: pill.palette.pillBackground
    border.color: pill.palette.pillBorder
    border.width: 1

    Text {
        id: label
        objectName: "tournament-info-pill-text"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, Math.max(0, pill.width - 16))
        text: pill.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: Math.round(11 * pill.textScale)
        font.weight: Font.Bold
        color: pill.palette.pillText
    }
}
