pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// One choice among a few: a label block and a segmented control as wide as
// the row; exactly one segment is selected, never none.
Column {
    id: choice
    // [{ value, label }] in order.
    property var options: []
    property string value
    property string label
    property string subtitle
    signal chosen(string value)
    spacing: 0
    bottomPadding: 14

    Text {
        width: choice.width
        text: qsTr(choice.label)
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppColors.surfaceForeground
        font.pixelSize: 15
        font.weight: Font.Bold
    }
    Text {
        width: choice.width
        visible: choice.subtitle.trim().length > 0
        topPadding: 4
        text: qsTr(choice.subtitle)
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        lineHeight: 1.28
        color: AppColors.surfaceForegroundVariant
        font.pixelSize: 13
    }
    Item { width: 1; height: 10 }
    Row {
        id: segments
        width: choice.width
        Repeater {
            model: choice.options
            delegate: Button {
                id: segment
                required property var modelData
                required property int index
                objectName: "settings-segment-" + segment.modelData.value
                width: segments.width / Math.max(1, choice.options.length)
                text: qsTr(segment.modelData.label)
                checkable: true
                checked: segment.modelData.value === choice.value
                // The app's buttons are filled unless flat: only the chosen segment is.
                flat: !checked
                onClicked: {
                    // The selection never becomes empty.
                    segment.checked = Qt.binding(function() { return segment.modelData.value === choice.value; });
                    if (segment.modelData.value !== choice.value)
                        choice.chosen(segment.modelData.value);
                }
            }
        }
    }
}
