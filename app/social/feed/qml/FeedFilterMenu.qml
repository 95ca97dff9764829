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
        color: button.filtered ? AppColors.primary : AppColors.surfaceForeground
    }
    onClicked: menu.open()

    component FilterEntry: MenuItem {
        id: entry
        required property string value
        objectName: "feed-filter-" + entry.value
        checkable: true
        checked: button.feedState !== null && button.feedState.filters.length > 0
                 && button.feedState.isFilterActive(entry.value)
        font.bold: button.feedState !== null && button.feedState.primaryFilter === entry.value
        text: button.feedState !== null ? button.feedState.filterLabel(entry.value) : ""
        onTriggered: if (button.feedState) button.feedState.setFilter(entry.value)
    }

    Menu {
        id: menu
        objectName: "userPostsFeedFilterMenu"
        y: button.height
        FilterEntry { value: "all" }
        FilterEntry { value: "newest" }
        FilterEntry { value: "oldest" }
        MenuSeparator {}
        FilterEntry { value: "polls" }
        FilterEntry { value: "quizzes" }
    }
}
