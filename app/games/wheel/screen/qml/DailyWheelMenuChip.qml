pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A chip showing the chosen entry that opens a menu of all entries
// (48 px rows, a tick on the chosen one). entries: [{label, icon}].
Rectangle {
    id: chip
    property var entries: []
    property int current: 0
    property color accent: AppColors.primary
    // The entries' icon size in the menu.
    property int entryIconSize: 20
    signal picked(int index)

    readonly property var shown: chip.entries[chip.current] || ({ label: "", icon: "" })
    implicitWidth: Math.min(190, chipRow.implicitWidth + 20)
    implicitHeight: 42
    radius: 14
    color: Qt.alpha(chip.accent, 0.12)
    border.width: 1
    border.color: Qt.alpha(chip.accent, 0.36)
    clip: true
    // Keys reach it as the pointer does: Tab marks it, Enter or Space opens
    // the menu on the chosen entry, the arrows move in it.
    activeFocusOnTab: true
    // Opened by keys: the chosen entry shows the keyboard's mark.
    property bool openedByKeys: false
    Keys.onPressed: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                && !event.isAutoRepeat) {
            event.accepted = true;
            chip.openedByKeys = true;
            menu.open();
        }
    }
    // Inside the edge: the chip clips what lies outside it.
    FocusRing {
        objectName: "daily-wheel-menu-chip-focus"
        anchors.margins: 0
        shown: chip.activeFocus
    }

    Row {
        id: chipRow
        anchors.centerIn: parent
        spacing: 4
        AppIcon { anchors.verticalCenter: parent.verticalCenter; name: chip.shown.icon; size: 18; color: chip.accent }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, 190 - 20 - 18 - 18 - 8)
            text: chip.shown.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 13
            font.weight: Font.Bold
            color: AppColors.surfaceForeground
        }
        AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "arrow_drop_down"; size: 18; color: AppColors.surfaceForeground }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: {
            chip.openedByKeys = false;
            menu.open();
        }
    }
    Popup {
        id: menu
        objectName: "daily-wheel-menu"
        // Opens under the chip, its right edge on the chip's, and stays in the window.
        x: chip.width - menu.width
        y: chip.height
        margins: 8
        padding: 4
        width: Math.max(220, chip.width)
        background: MenuGround { menuPopup: menu }
        onOpened: {
            const at = rows.itemAt(Math.max(0, Math.min(rows.count - 1, chip.current)));
            if (at)
                at.forceActiveFocus(chip.openedByKeys ? Qt.TabFocusReason : Qt.PopupFocusReason);
        }
        Column {
            // The popup lies outside the page: it takes the chip's answer.
            AppTouchFeedback.enabled: chip.AppTouchFeedback.shown
            Repeater {
                id: rows
                model: chip.entries
                delegate: ItemDelegate {
                    id: entry
                    required property var modelData
                    required property int index
                    objectName: "daily-wheel-menu-entry-" + entry.index
                    width: menu.width - 8
                    height: 48
                    Keys.onUpPressed: rows.itemAt(Math.max(0, entry.index - 1)).forceActiveFocus(Qt.TabFocusReason)
                    Keys.onDownPressed: rows.itemAt(Math.min(rows.count - 1, entry.index + 1)).forceActiveFocus(Qt.TabFocusReason)
                    contentItem: Row {
                        spacing: 10
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: entry.modelData.icon
                            size: chip.entryIconSize
                            color: entry.index === chip.current ? chip.accent : AppColors.surfaceForegroundVariant
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: entry.modelData.label
                            textFormat: Text.PlainText
                            font.pixelSize: 14
                            color: AppColors.surfaceForeground
                        }
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: entry.index === chip.current
                            name: "check"
                            size: 18
                            color: chip.accent
                        }
                    }
                    onClicked: {
                        menu.close();
                        chip.picked(entry.index);
                    }
                }
            }
        }
    }
}
