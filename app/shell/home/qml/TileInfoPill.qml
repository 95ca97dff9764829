import QtQuick
import Quorvinel.Core.Ui

// A pill on the catalog tile: a white glyph and a text on black at 68 %.
Rectangle {
    id: pill
    property string glyph: "play_circle_outline"
    property string text
    property bool narrow: false
    property real maximumWidth: 200

    readonly property real glyphSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, pill.narrow ? 13 : 16, pill.narrow ? 14 : 18, pill.narrow ? 11 : 14)
    readonly property real gap: FormFactor.tvScaledAt(FormFactor.tvUiScale, pill.narrow ? 4 : 6, pill.narrow ? 5 : 8, pill.narrow ? 3 : 4)
    readonly property real sidePadding: pill.narrow ? 8 : 10

    implicitWidth: Math.min(pill.maximumWidth, 2 * pill.sidePadding + pill.glyphSize + pill.gap + label.implicitWidth)
    implicitHeight: Math.max(pill.glyphSize, label.implicitHeight) + (pill.narrow ? 8 : 10)
    radius: height / 2
    color: Qt.rgba(0, 0, 0, 0.68)
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.14)

    AppIcon {
        id: icon
        x: pill.sidePadding
        anchors.verticalCenter: parent.verticalCenter
        name: pill.glyph
        size: pill.glyphSize
        color: "white"
    }
    Text {
        id: label
        objectName: "tileInfoPillText"
        x: icon.x + icon.width + pill.gap
        anchors.verticalCenter: parent.verticalCenter
        // The text gives way first.
        width: Math.max(0, pill.width - x - pill.sidePadding)
        text: qsTr(pill.text)
        color: "white"
        font.pixelSize: Math.round(FormFactor.tvScaledAt(FormFactor.tvUiScale, pill.narrow ? 11 : 14, pill.narrow ? 12 : 15, pill.narrow ? 9 : 12))
        font.weight: Font.Bold
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
