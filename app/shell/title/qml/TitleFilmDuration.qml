import QtQuick
import Quorvinel.Core.Ui

// A film's running time beside its year.
Row {
    id: duration
    objectName: "mobile-anime-film-duration"
    property string text
    property color accentColor: "#4A90FF"
    property bool compact: false
    // The widest the row may be; a longer text wraps to a second line.
    property real maxWidth: 10000
    spacing: duration.compact ? 4 : 6
    AppIcon {
        id: clock
        name: "schedule"
        size: duration.compact ? 13 : 15
        color: duration.accentColor
        anchors.verticalCenter: parent.verticalCenter
    }
    Text {
        id: label
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, Math.min(metrics.advanceWidth + 1, duration.maxWidth - clock.width - duration.spacing))
        wrapMode: Text.Wrap
        text: duration.text
        textFormat: Text.PlainText
        color: AppColors.surfaceForeground
        font.pixelSize: duration.compact ? 11 : 13
        font.weight: Font.DemiBold
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    // The text's one-line width, apart from the width it is given.
    TextMetrics {
        id: metrics
        text: label.text
        font: label.font
    }
}
