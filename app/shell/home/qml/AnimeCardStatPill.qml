import QtQuick
import Quorvinel.Core.Ui

// A counter on a grid poster: the value and its glyph on a dark pill.
Rectangle {
    id: pill
    property string text
    property string glyph: "visibility"
    property real fontSize: 11

    implicitWidth: row.implicitWidth + 12
    implicitHeight: Math.max(18, row.implicitHeight + 4)
    radius: height / 2
    color: Qt.rgba(0, 0, 0, 0.6)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        Text {
            text: qsTr(pill.text)
            color: "white"
            font.pixelSize: Math.round(pill.fontSize)
            font.weight: Font.DemiBold
            anchors.verticalCenter: parent.verticalCenter
        }
        AppIcon {
            name: pill.glyph
            size: 14
            color: "white"
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
