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
    // The handles' value labels while one is held: the stored ends, as the
    // texts above print them.
    property string firstLabel
    property string secondLabel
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

            component ValueLabel: Rectangle {
                id: bubble
                property Item handle: null
                property string text
                property bool held: false
                visible: bubble.held && bubble.text.length > 0
                x: bubble.handle ? bubble.handle.x + (bubble.handle.width - bubble.width) / 2 : 0
                y: bubble.handle ? bubble.handle.y - bubble.height - 6 : 0
                width: label.implicitWidth + 14
                height: label.implicitHeight + 8
                radius: bubble.height / 2
                color: AppColors.primary
                Text {
                    id: label
                    anchors.centerIn: parent
                    text: bubble.text
                    color: AppColors.primaryForeground
                    font.pixelSize: 12
                    font.weight: Font.Bold
                }
            }
            ValueLabel {
                objectName: "filterRangeFirstLabel"
                handle: slider.first.handle
                text: card.firstLabel
                held: slider.first.pressed
            }
            ValueLabel {
                objectName: "filterRangeSecondLabel"
                handle: slider.second.handle
                text: card.secondLabel
                held: slider.second.pressed
            }
        }
    }
}
