pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.MyList

// The sort menu button, or on TV a button opening the TV sort dialog.
Rectangle {
    id: control
    required property MyListControlsState controls
    property bool compact: false
    readonly property var palette: MyListPalette.of(AppColors.dark, AppColors.primary)
    readonly property var labels: MyListViews.sortModeLabels()
    signal tvSortRequested()

    objectName: control.controls.tv ? "tvMyListSort" : "myListSortButton"
    implicitHeight: control.compact ? 42 : 48
    implicitWidth: Math.max(control.compact ? 138 : 150, face.implicitWidth + 24)
    radius: control.compact ? 16 : 20
    activeFocusOnTab: control.controls.tv
    scale: control.controls.tv && control.activeFocus ? 1.03 : 1
    color: control.activeFocus ? control.palette.selectedFill : control.palette.surface
    border.width: control.activeFocus ? 2 : 1
    border.color: control.activeFocus ? control.palette.accent : control.palette.border

    function press() {
        if (control.controls.tv) control.tvSortRequested()
        else menu.popup(control, 0, control.height)
    }
    Keys.onReturnPressed: control.press()
    Keys.onEnterPressed: control.press()
    HoverHandler {
        id: hover
    }
    ToolTip.visible: hover.hovered && !control.controls.tv
    ToolTip.text: qsTr("Сортировка")
    TapHandler {
        onTapped: control.press()
    }

    Row {
        id: face
        anchors.centerIn: parent
        spacing: 6
        AppIcon {
            name: "swap_vert"
            size: 20
            color: control.palette.text
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, control.width - 50)
            textFormat: Text.PlainText
            text: control.labels[control.controls.effectiveSort] ?? ""
            color: control.palette.text
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
    }

    MyListSortMenu {
        id: menu
        objectName: "myListSortMenu"
        currentSort: control.controls.effectiveSort
        // Only another order than the one in force changes anything.
        onChosen: mode => {
            if (mode !== control.controls.effectiveSort) control.controls.setSort(mode)
        }
    }
}
