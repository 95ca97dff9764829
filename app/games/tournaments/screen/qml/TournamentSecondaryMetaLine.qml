import QtQuick
import Quorvinel.Core.Ui

// An icon and a text of at most two lines, in the muted text colour.
Row {
    id: line
    property string icon: ""
    property string text: ""
    property var palette: ({})
    readonly property color tone: line.palette.mutedText ?? "#9AA3BF"

    spacing: 6
    AppIcon {
        name: line.icon
        size: 15
        color: line.tone
    }
    Text {
        width: line.width - 21
        textFormat: Text.PlainText
        text: line.text
        color: line.tone
        font.pixelSize: 12
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
}
