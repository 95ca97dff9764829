import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// One theme or genre of a row; a chip that names a category opens it.
Rectangle {
    id: chip
    property var chipData: ({})
    property color accentColor: "#4A90FF"
    property bool compact: false
    readonly property bool tappable: chip.chipData.categoryId !== null && chip.chipData.categoryId !== undefined
    signal tapped(real categoryId, string name)

    implicitWidth: Math.min(label.implicitWidth + 2 * (chip.compact ? 10 : 12), chip.compact ? 210 : 260)
    implicitHeight: Math.max(label.implicitHeight + 2 * (chip.compact ? 6 : 7), chip.compact ? 36 : 38)
    radius: 17
    color: Qt.alpha(chip.accentColor, area.containsMouse ? 0.16 : (AppColors.dark ? 0.075 : 0.055))
    border.width: 1
    border.color: Qt.alpha(chip.accentColor, AppColors.dark ? 0.3 : 0.22)

    // The label stays the first child: tests read its text there.
    Text {
        id: label
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 2 * (chip.compact ? 10 : 12))
        text: qsTr(chip.chipData.label || "")
        textFormat: Text.PlainText
        color: AppColors.dark ? AppColors.surfaceForeground : "#25354D"
        font.pixelSize: chip.compact ? 13 : 14
        font.weight: Font.DemiBold
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    // The whole pill tells its label on hover.
    HoverHandler {
        id: pillHover
    }
    ToolTip.visible: pillHover.hovered && label.text !== ""
    ToolTip.text: label.text
    ToolTip.delay: 500
    MouseArea {
        id: area
        anchors.fill: parent
        enabled: chip.tappable
        hoverEnabled: chip.tappable
        cursorShape: chip.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: chip.tapped(chip.chipData.categoryId, chip.chipData.label)
    }
    // Tab reaches it, Enter or Space taps it.
    activeFocusOnTab: chip.tappable
    Keys.onPressed: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                && !event.isAutoRepeat && chip.tappable) {
            event.accepted = true;
            chip.tapped(chip.chipData.categoryId, chip.chipData.label);
        }
    }
    FocusRing { shown: chip.activeFocus; anchors.margins: 1 }  // inside: the carousel clips
}
