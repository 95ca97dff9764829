import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Settings

// A scale from 50 to 300 % in 100 steps. While the slider is dragged only
// the shown value follows it; the scale is stored once, on release (a
// stored step would rescale the whole interface under the pointer). Keys
// store each step.
Column {
    id: control
    required property SettingsScreenState settings
    property string label
    property real value: 1.0
    property string sliderName
    // "Сбросить" at the end of the label line.
    property bool resetShown: false
    property bool resetEnabled: false
    signal resetClicked()
    readonly property real shownValue: slider.pressed ? slider.value : control.settings.displayedScale(control.value)
    signal committed(real value)
    spacing: 6

    function commit() {
        const picked = slider.value;
        slider.value = Qt.binding(function() { return control.settings.displayedScale(control.value); });
        if (Math.abs(picked - control.value) >= 0.001)
            control.committed(picked);
    }

    Item {
        width: control.width
        height: Math.max(labelText.implicitHeight, percent.implicitHeight, (control.resetShown ? trailingView.implicitHeight : 0))
        Text {
            id: labelText
            anchors { left: parent.left; right: percent.left; rightMargin: 10; verticalCenter: parent.verticalCenter }
            text: qsTr(control.label)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
            color: AppColors.surfaceForeground
            font.pixelSize: 15
            font.weight: Font.Black
        }
        Text {
            id: percent
            objectName: control.sliderName + "-percent"
            anchors { right: trailingView.left; rightMargin: control.resetShown ? 4 : 0; verticalCenter: parent.verticalCenter }
            text: control.settings.scalePercentText(control.shownValue)
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 15
            font.weight: Font.Black
        }
        Button {
            id: trailingView
            objectName: control.resetShown ? "settings-scale-reset" : ""
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            visible: control.resetShown
            width: control.resetShown ? Math.min(implicitWidth, 110) : 0
            flat: true
            text: qsTr("Сбросить")
            enabled: control.resetEnabled
            onClicked: control.resetClicked()
        }
    }
    Slider {
        id: slider
        objectName: control.sliderName
        width: control.width
        from: 0.5
        to: 3.0
        stepSize: 0.025
        snapMode: Slider.SnapAlways
        value: control.settings.displayedScale(control.value)
        onPressedChanged: if (!slider.pressed) control.commit()
        onMoved: if (!slider.pressed) control.commit()
        ToolTip.visible: slider.pressed
        ToolTip.text: control.settings.scalePercentText(slider.value)
    }
}
