import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A range of the filter: the heading, "От {value}" and "До {value}" and the
// slider. The owner stores the rounded ends; the slider follows them.
Rectangle {
    id: card
    property string title
    property string fromText
    property string toText
    property real from: 0
    property real to: 1
    property int steps: 1
    property real first: 0
    property real second: 1
    // The slider's ends as dragged; the owner rounds and stores them.
    signal moved(real first, real second)

    implicitWidth: 300
    implicitHeight: column.implicitHeight + 28
    radius: 20
    color: AppColors.surface
    border.width: 1
    border.color: Qt.rgba(AppColors.outlineVariant.r, AppColors.outlineVariant.g, AppColors.outlineVariant.b, 0.7)

    Column {
        id: column
        x: 14
        y: 14
        width: card.width - 28
        spacing: 6
        Text {
            objectName: "filterRangeTitle"
            text: qsTr(card.title)
            color: AppColors.surfaceForeground
            font.pixelSize: 15
            font.weight: Font.ExtraBold
        }
        Item {
            width: parent.width
            height: fromLabel.implicitHeight
            Text {
                id: fromLabel
                objectName: "filterRangeFrom"
                text: card.fromText
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            Text {
                objectName: "filterRangeTo"
                anchors.right: parent.right
                text: card.toText
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
        }
        RangeSlider {
            id: slider
            objectName: "filterRangeSlider"
            width: parent.width
            from: card.from
            to: card.to
            stepSize: (card.to - card.from) / Math.max(1, card.steps)
            snapMode: RangeSlider.SnapAlways
            first.value: card.first
            second.value: card.second
            first.onMoved: card.moved(slider.first.value, slider.second.value)
            second.onMoved: card.moved(slider.first.value, slider.second.value)
        }
    }
}
