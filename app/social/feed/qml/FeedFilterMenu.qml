import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Social.Feed

// The feed's filter menu: check marks on the active values, the primary
// one in bold as the chosen one; a pick replaces the set by that value alone.
ToolButton {
    id: button
    objectName: "userPostsFeedFilter"
    property UserPostsFeedScreenState feedState: null
    readonly property bool filtered: button.feedState !== null && button.feedState.filtered
    ToolTip.visible: hovered
    ToolTip.text: qsTr("Фильтр")
    contentItem: AppIcon {
        name: button.filtered ? "filter_alt" : "filter_list"
        size: 22
        color: button.filtered ? AppColors.primaryText : AppColors.surfaceForeground
    }
    onClicked: menu.open()

    component FilterEntry: MenuItem {
        id: entry
        required property string value
        property UserPostsFeedScreenState menuState: null
        objectName: "feed-filter-" + entry.value
        checkable: true
        checked: entry.menuState !== null && entry.menuState.filters.length > 0
                 && entry.menuState.isFilterActive(entry.value)
        font.bold: entry.menuState !== null && entry.menuState.primaryFilter === entry.value
        text: entry.menuState !== null ? entry.menuState.filterLabel(entry.value) : ""
        onTriggered: if (entry.menuState) entry.menuState.setFilter(entry.value)
    }

    Menu {
        id: menu
        objectName: "userPostsFeedFilterMenu"
        y: button.height
        FilterEntry { value: "all"; menuState: button.feedState }
        FilterEntry { value: "newest"; menuState: button.feedState }
        FilterEntry { value: "oldest"; menuState: button.feedState }
        MenuSeparator {}
        FilterEntry { value: "polls"; menuState: button.feedState }
        FilterEntry { value: "quizzes"; menuState: button.feedState }
    }
}
