import QtQuick
import Quorvinel.Core.Ui

// An icon and a text of at most two lines, in the muted text colour. Without
// a width set it takes the text's own width.
Item {
    id: line
    property string icon: ""
    property string text: ""
    property var palette: ({})
    readonly property color tone: line.palette.mutedText ?? "#9AA3BF"

    implicitWidth: 21 + label.implicitWidth
    implicitHeight: Math.max(15, label.height)
    AppIcon {
        anchors.verticalCenter: parent.verticalCenter
        name: line.icon
        size: 15
        color: line.tone
    }
    Text {
        id: label
        x: 21
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, line.width - 21)
        textFormat: Text.PlainText
        text: line.text
        color: line.tone
        font.pixelSize: 12
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
}
