import QtQuick
import Quorvinel.Core.Ui

// A film's running time beside its year.
Row {
    id: duration
    objectName: "mobile-anime-film-duration"
    property string text
    property color accentColor: "#4A90FF"
    property bool compact: false
    spacing: duration.compact ? 4 : 6
    AppIcon {
        name: "schedule"
        size: duration.compact ? 13 : 15
        color: duration.accentColor
        anchors.verticalCenter: parent.verticalCenter
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: duration.text
        textFormat: Text.PlainText
        color: AppColors.surfaceForeground
        font.pixelSize: duration.compact ? 11 : 13
        font.weight: Font.DemiBold
        maximumLineCount: 2
        elide: Text.ElideRight
    }
}
