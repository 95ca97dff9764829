pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.MyList

// The square layout-mode button: rows, two cards or three and more.
Rectangle {
    id: control
    property bool compact: false
    readonly property var palette: MyListPalette.of(AppColors.dark, AppColors.primary)
    readonly property string mode: MyListViews.normalizeLayoutMode(AppSettings.myListLayoutMode)
    readonly property string badge: control.mode === "grid2" ? "2" : (control.mode === "grid3" ? "3+" : "")

    objectName: "myListLayoutModeButton"
    implicitHeight: control.compact ? 42 : 48
    implicitWidth: control.implicitHeight
    radius: control.compact ? 16 : 20
    activeFocusOnTab: true
    color: control.activeFocus ? control.palette.selectedFill : control.palette.surface
    border.width: control.activeFocus ? 2 : 1
    border.color: control.activeFocus ? control.palette.accent : control.palette.border

    Keys.onReturnPressed: menu.popup(control, 0, control.height)
    Keys.onEnterPressed: menu.popup(control, 0, control.height)
    HoverHandler {
        id: hover
    }
    ToolTip.visible: hover.hovered
    ToolTip.text: qsTr("Вид списка")
    TapHandler {
        onTapped: menu.popup(control, 0, control.height)
    }

    AppIcon {
        anchors.centerIn: parent
        name: MyListViews.layoutModeIcon(control.mode)
        size: 22
        color: control.palette.text
    }
    Rectangle {
        objectName: "myListLayoutModeBadge"
        visible: control.badge !== ""
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 3
        width: Math.max(16, badgeText.implicitWidth + 6)
        height: 16
        radius: 8
        color: control.palette.accent
        Text {
            id: badgeText
            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: control.badge
            color: control.palette.accentText
            font.pixelSize: 9
            font.weight: Font.Bold
        }
    }

    MyListLayoutModeMenu {
        id: menu
        objectName: "myListLayoutModeMenu"
    }
}
