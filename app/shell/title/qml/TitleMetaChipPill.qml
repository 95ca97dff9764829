import QtQuick
import Quorvinel.Core.Ui

// One meta chip as a pill of the wrapped metadata; tappable when it names a
// category.
Rectangle {
    id: pill
    required property var chip
    property bool compact: false
    property color accentColor: "#4A90FF"
    property real maxWidth: 10000
    readonly property bool tappable: pill.chip.categoryId !== null && pill.chip.categoryId !== undefined
    signal tapped(real categoryId, string name)

    objectName: "anime-meta-chip-" + pill.chip.key
    implicitWidth: Math.min(row.implicitWidth + 24, pill.maxWidth)
    implicitHeight: Math.max(pill.compact ? 36 : 38, label.implicitHeight + 14)
    radius: 18
    color: Qt.alpha(pill.accentColor, tapArea.containsMouse ? 0.2 : 0.12)
    border.width: 1
    border.color: Qt.alpha(pill.accentColor, 0.34)

    // The row takes its children's width; the label's limit comes from the
    // pill's maximum, never from the pill's own width (that width follows the row).
    Row {
        id: row
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        AppIcon {
            id: icon
            name: pill.chip.icon
            size: pill.compact ? 14 : 15
            color: pill.accentColor
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: label
            width: Math.max(0, Math.min(labelMetrics.advanceWidth + 1, pill.maxWidth - 24 - icon.width - row.spacing))
            text: qsTr(pill.chip.label)
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 14
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    // The label's one-line width, apart from the width it is given.
    TextMetrics {
        id: labelMetrics
        text: label.text
        font: label.font
    }
    MouseArea {
        id: tapArea
        anchors.fill: parent
        enabled: pill.tappable
        hoverEnabled: pill.tappable
        cursorShape: pill.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: pill.tapped(pill.chip.categoryId, pill.chip.categoryName)
    }
    // Tab reaches it, Enter or Space taps it.
    activeFocusOnTab: pill.tappable
    Keys.onPressed: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                && !event.isAutoRepeat && pill.tappable) {
            event.accepted = true;
            pill.tapped(pill.chip.categoryId, pill.chip.categoryName);
        }
    }
    FocusRing { shown: pill.activeFocus }
}
