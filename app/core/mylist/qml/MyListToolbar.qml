pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.MyList

// The compact search, sort and layout row that the root's bar shows on the
// my-list tab while the root keeps the search text and the sort. It changes
// nothing itself: searchChanged and sortChanged go to the root, the layout
// mode is the app-wide setting.
Item {
    id: toolbar
    // Read once, when the toolbar is made.
    property string searchText
    property int sortMode: 0
    property bool large: FormFactor.isTablet || FormFactor.isDesktop || FormFactor.isTv
    property bool landscape: false
    property bool narrow: false
    readonly property var metrics: MyListViews.toolbarMetrics(toolbar.large, toolbar.landscape, toolbar.narrow)
    readonly property var palette: MyListPalette.of(AppColors.dark, AppColors.primary)
    readonly property string layoutMode: MyListViews.normalizeLayoutMode(AppSettings.myListLayoutMode)
    readonly property string layoutBadge: toolbar.layoutMode === "grid2" ? "2"
                                          : (toolbar.layoutMode === "grid3" ? "3+" : "")
    signal searchChanged(string text)
    signal sortChanged(int mode)

    objectName: "myListToolbar"
    implicitHeight: Math.max(toolbar.metrics.fieldHeight, toolbar.metrics.buttonSize)

    // For a host that makes the toolbar first: the field's first text.
    function startWith(text: string) {
        toolbar.searchText = text
        field.text = text
    }
    function clearSearch() {
        field.clear()
        controls.applySearchText("", true)
        field.focus = false
    }

    // The debounce and the hand-over to the root: a pending commit dies with
    // the toolbar.
    MyListControlsState {
        id: controls
        controlled: true
        hostTakesSearch: true
        hostTakesSort: true
        hostSort: toolbar.sortMode
        shown: toolbar.visible
        onSearchChanged: text => toolbar.searchChanged(text)
        onSortChanged: mode => toolbar.sortChanged(mode)
    }

    TextField {
        id: field
        objectName: "myListToolbarField"
        width: toolbar.width - sortButton.width - layoutButton.width - 16
        height: toolbar.metrics.fieldHeight
        anchors.verticalCenter: parent.verticalCenter
        placeholderText: qsTr("Поиск по тайтлам в списке")
        leftPadding: toolbar.metrics.fieldPadding + toolbar.metrics.searchIcon + 8
        rightPadding: clearButton.visible ? clearButton.width + 4 : toolbar.metrics.fieldPadding
        inputMethodHints: Qt.ImhNoPredictiveText
        color: toolbar.palette.text
        placeholderTextColor: toolbar.palette.mutedText
        background: Rectangle {
            radius: toolbar.metrics.fieldRadius
            color: toolbar.palette.surface
            border.width: 1
            border.color: field.activeFocus ? toolbar.palette.accent : toolbar.palette.border
        }
        Component.onCompleted: field.text = toolbar.searchText
        onTextEdited: controls.applySearchText(field.text)
        onAccepted: controls.applySearchText(field.text, true)

        AppIcon {
            x: toolbar.metrics.fieldPadding
            anchors.verticalCenter: parent.verticalCenter
            name: "search"
            size: toolbar.metrics.searchIcon
            color: toolbar.palette.mutedText
        }
        ToolButton {
            id: clearButton
            objectName: "myListToolbarClear"
            visible: field.text !== ""
            anchors.right: parent.right
            anchors.rightMargin: 2
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            ToolTip.visible: clearButton.hovered
            ToolTip.text: qsTr("Очистить")
            contentItem: AppIcon {
                name: "close"
                size: toolbar.metrics.clearIcon
                color: toolbar.palette.mutedText
            }
            onClicked: toolbar.clearSearch()
        }
    }

    Rectangle {
        id: sortButton
        objectName: "myListToolbarSort"
        x: field.width + 8
        anchors.verticalCenter: parent.verticalCenter
        width: toolbar.metrics.buttonSize
        height: width
        radius: width / 2
        color: sortHover.hovered ? toolbar.palette.selectedFill : toolbar.palette.surface
        border.width: 1
        border.color: toolbar.palette.border
        HoverHandler {
            id: sortHover
        }
        ToolTip.visible: sortHover.hovered
        ToolTip.text: qsTr("Сортировка")
        TapHandler {
            onTapped: sortMenu.popup(sortButton, 0, sortButton.height)
        }
        AppIcon {
            anchors.centerIn: parent
            name: "swap_vert"
            size: toolbar.metrics.sortIcon
            color: toolbar.palette.text
        }
        // A non-default order is in force.
        Rectangle {
            objectName: "myListToolbarSortDot"
            visible: toolbar.sortMode !== 0
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.topMargin: 5
            anchors.rightMargin: 5
            width: toolbar.metrics.sortDot
            height: width
            radius: width / 2
            color: AppColors.primary
        }
        MyListSortMenu {
            id: sortMenu
            objectName: "myListToolbarSortMenu"
            itemPrefix: "myListToolbarSortItem-"
            currentSort: toolbar.sortMode
            // The root ignores an unchanged sort.
            onChosen: mode => controls.setSort(mode)
        }
    }

    Rectangle {
        id: layoutButton
        objectName: "myListToolbarLayout"
        x: sortButton.x + sortButton.width + 8
        anchors.verticalCenter: parent.verticalCenter
        width: toolbar.metrics.buttonSize
        height: width
        radius: width / 2
        color: layoutHover.hovered ? toolbar.palette.selectedFill : toolbar.palette.surface
        border.width: 1
        border.color: toolbar.palette.border
        HoverHandler {
            id: layoutHover
        }
        ToolTip.visible: layoutHover.hovered
        ToolTip.text: qsTr("Вид списка")
        TapHandler {
            onTapped: layoutMenu.popup(layoutButton, 0, layoutButton.height)
        }
        AppIcon {
            objectName: "myListToolbarLayoutIcon"
            anchors.centerIn: parent
            name: MyListViews.layoutModeIcon(toolbar.layoutMode)
            size: toolbar.metrics.layoutIcon
            color: toolbar.palette.text
        }
        Rectangle {
            objectName: "myListToolbarLayoutBadge"
            visible: toolbar.layoutBadge !== ""
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: 4
            anchors.bottomMargin: 4
            width: Math.max(toolbar.layoutBadge.length > 1 ? 18 : 14, badgeText.implicitWidth + 6)
            height: 14
            radius: 7
            color: AppColors.primary
            Text {
                id: badgeText
                objectName: "myListToolbarLayoutBadgeText"
                anchors.centerIn: parent
                textFormat: Text.PlainText
                text: toolbar.layoutBadge
                color: toolbar.palette.accentText
                font.pixelSize: 9
                font.weight: Font.Black
            }
        }
        MyListLayoutModeMenu {
            id: layoutMenu
            objectName: "myListToolbarLayoutMenu"
            itemPrefix: "myListToolbarLayoutItem-"
            background: Rectangle {
                implicitWidth: 270
                radius: 22
                color: toolbar.palette.surface
                border.width: 1
                border.color: toolbar.palette.border
            }
        }
    }
}
