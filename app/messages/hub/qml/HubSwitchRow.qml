import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A label and a switch that shows its owner's value: a flip is reported
// and the switch follows the value the owner sets.
Item {
    id: row
    property string label
    property bool value: false
    signal switched(bool on)

    implicitHeight: Math.max(labelText.implicitHeight, toggle.implicitHeight) + 6
    Text {
        id: labelText
        anchors.left: parent.left
        anchors.right: toggle.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: row.label
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppColors.surfaceForeground
        opacity: row.enabled ? 1 : 0.6
        font.pixelSize: 13
    }
    Switch {
        id: toggle
        objectName: row.objectName + "Switch"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        enabled: row.enabled
        checked: row.value
        onToggled: {
            const on = toggle.checked;
            toggle.checked = Qt.binding(() => row.value);
            row.switched(on);
        }
    }
}
