import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A switch row: the title and subtitle, the switch at the end. The switch
// shows `checked`; a change goes out as `switched` and the owner's value
// comes back through `checked`.
Item {
    id: row
    property string title
    property string subtitle
    property bool checked
    property string switchName
    signal switched(bool value)
    implicitHeight: Math.max(texts.implicitHeight, toggle.implicitHeight) + 16

    Column {
        id: texts
        anchors { left: parent.left; right: toggle.left; rightMargin: 12; verticalCenter: parent.verticalCenter }
        spacing: 3
        Text {
            width: parent.width
            text: qsTr(row.title)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppColors.surfaceForeground
            opacity: row.enabled ? 1 : 0.55
            font.pixelSize: 15
            font.weight: Font.Bold
        }
        Text {
            width: parent.width
            visible: row.subtitle.trim().length > 0
            text: qsTr(row.subtitle)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            lineHeight: 1.25
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 13
        }
    }
    MouseArea {
        anchors.fill: texts
        enabled: row.enabled
        cursorShape: Qt.PointingHandCursor
        onClicked: row.switched(!row.checked)
    }
    Switch {
        id: toggle
        objectName: row.switchName
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        checked: row.checked
        onToggled: {
            const value = toggle.checked;
            toggle.checked = Qt.binding(function() { return row.checked; });
            row.switched(value);
        }
    }
}
