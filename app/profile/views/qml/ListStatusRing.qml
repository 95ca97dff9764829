import QtQuick
import Quorvinel.Core.Ui

// The status ring: the segments around the track, the value and its caption
// in the middle; with a tap action the whole circle is a round button.
Item {
    id: ring
    property var values: []
    property var colors: []
    property string valueText
    property string caption
    property real diameter: 120
    property real thickness: 16
    property color trackColor: Qt.rgba(AppColors.surfaceForeground.r, AppColors.surfaceForeground.g,
                                       AppColors.surfaceForeground.b, 0.10)
    property var tapAction: null
    property real textScale: 1

    width: ring.diameter
    height: ring.diameter
    implicitWidth: ring.diameter
    implicitHeight: ring.diameter

    SegmentRingPainter {
        objectName: "listStatusRingPainter"
        anchors.fill: parent
        values: ring.values
        colors: ring.colors
        trackColor: ring.trackColor
        thickness: ring.thickness
    }
    Column {
        anchors.centerIn: parent
        width: Math.max(0, ring.diameter - 28)
        Text {
            objectName: "listStatusRingValue"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: ring.valueText
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: Math.round(ring.diameter * 0.2 * ring.textScale)
            font.weight: Font.Black
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: ring.caption
            textFormat: Text.PlainText
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: Math.round(11 * ring.textScale)
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
        }
    }
    FocusableTapCard {
        objectName: "listStatusRingButton"
        visible: ring.tapAction !== null
        anchors.fill: parent
        borderRadius: ring.diameter / 2
        tapAction: ring.tapAction
        Accessible.role: Accessible.Button
        Accessible.name: ring.caption
    }
}
