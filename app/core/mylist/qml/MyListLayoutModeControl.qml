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
    readonly property var modes: MyListViews.layoutModes()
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

    Menu {
        id: menu
        objectName: "myListLayoutModeMenu"
        // As wide as its 270-wide tiles, which would otherwise run past its edge.
        width: 270
        Repeater {
            model: control.modes
            delegate: MenuItem {
                id: entry
                required property var modelData
                readonly property bool current: entry.modelData.value === control.mode
                objectName: "myListLayoutItem-" + entry.modelData.value
                width: 270
                height: 48
                background: Rectangle {
                    color: entry.current ? control.palette.selectedFill : "transparent"
                }
                contentItem: Row {
                    spacing: 10
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: entry.modelData.icon
                        size: 20
                        color: entry.current ? control.palette.selectedText : control.palette.text
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 270 - 80
                        Text {
                            width: parent.width
                            textFormat: Text.PlainText
                            text: entry.modelData.title
                            elide: Text.ElideRight
                            color: entry.current ? control.palette.selectedText : control.palette.text
                            font.weight: entry.current ? Font.Bold : Font.DemiBold
                        }
                        Text {
                            width: parent.width
                            textFormat: Text.PlainText
                            text: entry.modelData.subtitle
                            elide: Text.ElideRight
                            color: control.palette.mutedText
                            font.pixelSize: 11
                        }
                    }
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: entry.current
                        name: "check"
                        size: 18
                        color: control.palette.selectedText
                    }
                }
                onTriggered: AppSettings.myListLayoutMode = entry.modelData.value
            }
        }
    }
}
