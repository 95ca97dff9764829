import QtQuick
import Quorvinel.Core.Ui

// One tab button of the board: filled with the accent when selected,
// transparent otherwise; the label centred, at most two lines.
FocusableTapCard {
    id: pill
    property string label
    property bool selected: false
    signal tapped()

    implicitHeight: Math.max(40, caption.implicitHeight + 16)
    borderRadius: 14
    tapAction: () => pill.tapped()

    Rectangle {
        width: pill.width
        height: pill.height
        radius: 14
        color: pill.selected ? AppColors.primary : "transparent"
        Behavior on color { ColorAnimation { duration: 180 } }
    }
    Text {
        id: caption
        x: 8
        width: pill.width - 16
        height: pill.height
        text: qsTr(pill.label)
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        color: pill.selected ? AppColors.primaryForeground : AppColors.surfaceForeground
        font.pixelSize: 13
        font.weight: Font.DemiBold
    }
}
