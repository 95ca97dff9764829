import QtQuick
import Quorvinel.Core.Ui

// "По убыванию" / "По возрастанию": the check glyph while selected, the
// swap glyph otherwise.
Rectangle {
    id: chip
    property string label
    property bool selected: false
    property var tapAction: null

    implicitWidth: 180
    implicitHeight: 48
    radius: 16
    color: chip.selected ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.14)
                         : AppColors.surface
    border.width: 1
    border.color: chip.selected ? AppColors.primary
                                : Qt.rgba(AppColors.outline.r, AppColors.outline.g, AppColors.outline.b, 0.3)

    Row {
        anchors.centerIn: parent
        spacing: 6
        width: Math.min(implicitWidth, chip.width - 16)
        AppIcon {
            id: glyph
            objectName: "sortDirectionChipGlyph"
            name: chip.selected ? "check" : "swap_vert"
            size: 18
            color: chip.selected ? AppColors.primaryText : AppColors.surfaceForegroundVariant
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "sortDirectionChipLabel"
            width: Math.min(implicitWidth, chip.width - 16 - glyph.width - 6)
            text: qsTr(chip.label)
            color: chip.selected ? AppColors.primaryText : AppColors.surfaceForeground
            font.pixelSize: 14
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    // Tab reaches it, Enter or Space taps it.
    activeFocusOnTab: typeof chip.tapAction === "function"
    Keys.onPressed: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                && !event.isAutoRepeat && typeof chip.tapAction === "function") {
            event.accepted = true;
            chip.tapAction();
        }
    }
    FocusRing { shown: chip.activeFocus }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            const action = chip.tapAction;
            if (typeof action === "function")
                action();
        }
    }
    // The ink, in the chip's corners.
    Rectangle {
        objectName: "sortDirectionChipInk"
        anchors.fill: parent
        radius: chip.radius
        color: AppColors.primary
        opacity: area.containsMouse ? (area.pressed ? 0.12 : 0.06) : 0
    }
}
