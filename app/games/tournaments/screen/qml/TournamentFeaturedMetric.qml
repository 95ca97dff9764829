import QtQuick
import Quorvinel.Core.Ui

// An icon, a bold value above a small label (each at most two lines).
Row {
    id: metric
    property string icon: ""
    property string value: ""
    property string label: ""
    property color iconColor: "#8FC7FF"
    property color textColor: "white"
    property color mutedColor: "#9AA3BF"

    spacing: 8
    AppIcon {
        anchors.verticalCenter: parent.verticalCenter
        name: metric.icon
        size: 22
        color: metric.iconColor
    }
    Column {
        anchors.verticalCenter: parent.verticalCenter
        width: metric.width - 30
        Text {
            width: parent.width
            textFormat: Text.PlainText
            text: metric.value
            color: metric.textColor
            font.pixelSize: 16
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            textFormat: Text.PlainText
            text: metric.label
            color: metric.mutedColor
            font.pixelSize: 11
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
}
