pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// The desktop filter rail at the catalog's right edge: 56 wide collapsed
// (the tune button, its dot while a filter is in force, "Фильтр" upright),
// 344 expanded (the header with its status, the controls, "Сбросить" and
// "Применить"). Edits change the live filter at once; only the two buttons
// reload the page.
Rectangle {
    id: rail
    property CatalogScreenState screenState: null
    // Beside a column too narrow for it the rail stays folded and opens
    // over the column for the moment; the stored choice is left as it is.
    property bool docked: true
    property bool overlayOpen: false
    readonly property bool expanded: rail.docked ? (rail.screenState !== null && rail.screenState.sidePanelExpanded)
                                             : rail.overlayOpen
    onDockedChanged: rail.overlayOpen = false
    onVisibleChanged: if (!rail.visible) rail.overlayOpen = false
    // Opened over the column it is a sheet of sorts: it takes the keys, and
    // Escape folds it again.
    onOverlayOpenChanged: if (rail.overlayOpen) rail.forceActiveFocus()
    Keys.onEscapePressed: event => {
        event.accepted = rail.overlayOpen;
        rail.overlayOpen = false;
    }
    function setOpen(open: bool) {
        if (rail.docked)
            rail.screenState.setFilterRailExpandedFromView(open);
        else
            rail.overlayOpen = open;
    }
    readonly property bool active: rail.screenState !== null && rail.screenState.hasActiveFilters

    objectName: "catalogFilterRail"
    width: rail.expanded ? 344 : 56
    clip: true
    color: AppColors.card
    border.width: 1
    border.color: Qt.rgba(AppColors.outlineVariant.r, AppColors.outlineVariant.g, AppColors.outlineVariant.b, 0.6)
    Behavior on width {
        NumberAnimation {
            duration: 210
            easing.type: Easing.Bezier
            easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
        }
    }

    // Collapsed.
    Item {
        anchors.fill: parent
        visible: !rail.expanded
        RoundButton {
            id: expandButton
            objectName: "filterRailExpand"
            x: (parent.width - width) / 2
            y: 12
            width: 44
            height: 44
            Accessible.name: qsTr("Развернуть фильтр")
            contentItem: AppIcon { name: "tune"; size: 22; color: AppColors.surfaceForeground }
            onClicked: rail.setOpen(true)
            Rectangle {
                objectName: "filterRailDot"
                visible: rail.active
                x: parent.width - 12
                y: 3
                width: 9
                height: 9
                radius: 4.5
                color: AppColors.primary
            }
        }
        Text {
            objectName: "filterRailVerticalTitle"
            text: qsTr("Фильтр")
            rotation: 270
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 14
            font.weight: Font.Bold
            x: (parent.width - width) / 2
            y: expandButton.y + expandButton.height + 16 + (width - height) / 2
        }
    }

    // Expanded.
    Item {
        id: open
        anchors.fill: parent
        anchors.margins: 14
        visible: rail.expanded
        Row {
            id: header
            width: open.width
            spacing: 10
            Rectangle {
                width: 40
                height: 40
                radius: 12
                color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.14)
                AppIcon { anchors.centerIn: parent; name: "tune"; size: 20; color: AppColors.primaryText }
            }
            Column {
                width: open.width - 40 - 44 - 20
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    text: qsTr("Фильтр")
                    color: AppColors.surfaceForeground
                    font.pixelSize: 17
                    font.weight: Font.Black
                }
                Text {
                    objectName: "filterRailStatus"
                    width: parent.width
                    text: rail.active ? qsTr("Активно: {count}").replace("{count}", rail.screenState.activeFilterCount)
                                      : qsTr("Подборка без ограничений")
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 13
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            RoundButton {
                objectName: "filterRailCollapse"
                width: 44
                height: 44
                flat: true
                Accessible.name: qsTr("Свернуть фильтр")
                contentItem: AppIcon { name: "keyboard_double_arrow_right"; size: 22; color: AppColors.surfaceForeground }
                onClicked: rail.setOpen(false)
            }
        }
        ScrollView {
            id: scroller
            y: header.height + 14
            width: open.width
            height: open.height - y
            contentWidth: availableWidth
            clip: true
            Column {
                width: scroller.availableWidth
                spacing: 14
                CatalogFilterControls {
                    width: parent.width
                    editor: rail.screenState ? rail.screenState.filterRail : null
                }
                Row {
                    width: parent.width
                    spacing: 10
                    HomeOutlinedButton {
                        objectName: "filterRailReset"
                        width: (parent.width - 10) / 2
                        text: qsTr("Сбросить")
                        onClicked: rail.screenState.resetFiltersFromView()
                    }
                    Button {
                        objectName: "filterRailApply"
                        width: (parent.width - 10) / 2
                        text: qsTr("Применить")
                        highlighted: true
                        onClicked: rail.screenState.applyFiltersFromView()
                    }
                }
            }
        }
    }
}
