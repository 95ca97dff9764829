pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// The year menu: "Все годы" (none) and the given years, newest first; it
// opens on the selected one. year 0 is none.
Rectangle {
    id: filter
    property var palette: DirectorViews.palette(AppColors.dark)
    property int year: 0
    property var years: []
    signal yearChosen(int year)
    readonly property var values: filter.menuValues(filter.years)
    readonly property int selectedIndex: Math.max(0, filter.values.indexOf(filter.year))
    property Menu menu: null

    implicitWidth: face.implicitWidth + 24
    implicitHeight: 38
    radius: 19
    color: filter.palette.chipFill
    border.color: filter.palette.chipBorder
    ToolTip.visible: tapArea.containsMouse
    ToolTip.text: qsTr("Фильтр по году")

    Row {
        id: face
        anchors.centerIn: parent
        spacing: 6
        AppIcon {
            name: "calendar_month"
            size: 16
            color: filter.palette.accent
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "director-year-face"
            text: filter.year > 0 ? String(filter.year) : qsTr("Все годы")
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: filter.palette.text
            anchors.verticalCenter: parent.verticalCenter
        }
        AppIcon {
            name: "arrow_drop_down"
            size: 18
            color: filter.palette.mutedText
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    MouseArea {
        id: tapArea
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: filter.openMenu()
    }

    // The menu is made on first use.
    Component {
        id: menuComponent
        Menu {
            id: yearMenu
            property DirectorYearFilter owner
            Repeater {
                model: yearMenu.owner ? yearMenu.owner.values : []
                delegate: MenuItem {
                    id: yearItem
                    required property int modelData
                    objectName: "director-year-item-" + yearItem.modelData
                    height: 48
                    text: yearItem.modelData > 0 ? String(yearItem.modelData) : qsTr("Все годы")
                    onTriggered: yearMenu.owner.choose(yearItem.modelData)
                }
            }
        }
    }
    function menuValues(years) {
        const out = [0];
        for (let i = 0; i < years.length; ++i)
            out.push(years[i]);
        return out;
    }
    function choose(value) {
        filter.yearChosen(value < 1 ? 0 : value);
    }
    function openMenu() {
        if (!filter.menu)
            filter.menu = menuComponent.createObject(filter, {"owner": filter}) as Menu;
        filter.menu.currentIndex = filter.selectedIndex;
        filter.menu.popup(filter, 0, filter.height);
    }
}
