import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A row that hides something: the switch first (on while hidden), the
// label, and a chip that names the state in landscape and shows only its
// icon in portrait.
Item {
    id: row
    property bool hidden
    property string label
    property bool landscape: true
    property string switchName
    signal switched(bool hide)
    implicitHeight: Math.max(toggle.implicitHeight, chip.implicitHeight) + 8

    Switch {
        id: toggle
        objectName: row.switchName
        anchors { left: parent.left; verticalCenter: parent.verticalCenter }
        checked: row.hidden
        onToggled: {
            const value = toggle.checked;
            toggle.checked = Qt.binding(function() { return row.hidden; });
            row.switched(value);
        }
    }
    Text {
        anchors { left: toggle.right; leftMargin: 10; right: chip.left; rightMargin: 10; verticalCenter: parent.verticalCenter }
        text: qsTr(row.label)
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: AppColors.surfaceForeground
        font.pixelSize: 15
        font.weight: Font.DemiBold
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: row.switched(!row.hidden)
        }
    }
    SettingsStatusChip {
        id: chip
        objectName: row.switchName + "-chip"
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        on: row.hidden
        textOn: "Скрыто"
        textOff: "Показано"
        withLabel: row.landscape
    }
}
