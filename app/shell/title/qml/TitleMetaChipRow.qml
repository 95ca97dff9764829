import QtQuick
import Quorvinel.Core.Ui

// One meta chip as a row of the stacked metadata beside the countdown.
Rectangle {
    id: chipRow
    required property var chip
    property bool compact: false
    property color accentColor: "#4A90FF"
    readonly property bool tappable: chipRow.chip.categoryId !== null && chipRow.chip.categoryId !== undefined
    signal tapped(real categoryId, string name)

    objectName: "anime-meta-chip-" + chipRow.chip.key
    implicitHeight: chipRow.compact ? 35 : 39
    radius: chipRow.compact ? 13 : 15
    border.width: 1
    border.color: Qt.alpha(chipRow.accentColor, 0.3)
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: Qt.alpha(chipRow.accentColor, tapArea.containsMouse ? 0.22 : 0.16) }
        GradientStop { position: 1; color: Qt.alpha(chipRow.accentColor, 0.05) }
    }

    // A light accent shadow under the row (drawn below it: z < 0).
    SoftShadow {
        z: -1
        anchors.fill: parent
        color: chipRow.accentColor
        cornerRadius: chipRow.radius
        shadowOpacity: AppColors.dark ? 0.14 : 0.1
        blurRadius: 8
        offsetY: 2
    }
    Rectangle {
        id: iconBox
        x: 6
        width: chipRow.compact ? 25 : 28
        height: iconBox.width
        radius: 8
        color: Qt.alpha(chipRow.accentColor, 0.18)
        anchors.verticalCenter: parent.verticalCenter
        AppIcon {
            anchors.centerIn: parent
            name: chipRow.chip.icon
            size: chipRow.compact ? 14 : 16
            color: chipRow.accentColor
        }
    }
    Text {
        anchors.left: iconBox.right
        anchors.leftMargin: 8
        anchors.right: chipRow.tappable ? arrow.left : parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr(chipRow.chip.label)
        textFormat: Text.PlainText
        color: AppColors.surfaceForeground
        font.pixelSize: 14
        font.weight: Font.Bold
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    AppIcon {
        id: arrow
        visible: chipRow.tappable
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        name: "arrow_forward_ios"
        size: 12
        color: chipRow.accentColor
    }
    MouseArea {
        id: tapArea
        anchors.fill: parent
        enabled: chipRow.tappable
        hoverEnabled: chipRow.tappable
        cursorShape: chipRow.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: chipRow.tapped(chipRow.chip.categoryId, chipRow.chip.categoryName)
    }
    // Tab reaches it, Enter or Space taps it.
    activeFocusOnTab: chipRow.tappable
    Keys.onPressed: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                && !event.isAutoRepeat && chipRow.tappable) {
            event.accepted = true;
            chipRow.tapped(chipRow.chip.categoryId, chipRow.chip.categoryName);
        }
    }
    FocusRing { shown: chipRow.activeFocus }
}
