import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Messages.Hub

// The friends toolbar: what the list shows (all friends with their count,
// or the active filter) or the friends search, and the filter sheet's
// button with the number of active filters.
HubSearchToolbar {
    id: bar
    required property MessagesHubScreenState hub
    signal filtersRequested()

    radius: 22
    keyPrefix: "friends_toolbar_"
    labelText: bar.hub.friendsToolbarTitle
    labelIcon: "people"
    labelObjectName: "friendsToolbarLabelText"
    placeholder: qsTr("Поиск по друзьям...")
    fieldObjectName: "friendsSearchField"
    controller: bar.hub.friendsSearchController
    query: bar.hub.friendsQuery
    searchOpen: bar.hub.friendsSearchOpen
    onOpenSearch: bar.hub.openFriendsSearch()
    onClearOrHideSearch: bar.hub.clearOrHideFriendsSearch()
    onFieldFocusChanged: (hasFocus) => bar.hub.onFriendsSearchFocusChanged(hasFocus)

    Connections {
        target: bar.hub
        function onFriendsSearchFocusRequested() { bar.focusField() }
        function onFriendsSearchFocusDropped() { bar.dropFieldFocus() }
    }

    HubIconButton {
        objectName: "friends_toolbar_filter"
        size: 42
        glyph: "tune"
        tip: qsTr("Фильтр друзей")
        onClicked: bar.filtersRequested()
        Rectangle {
            objectName: "friendsToolbarFilterBadge"
            visible: bar.hub.friendsActiveFilters > 0
            anchors.right: parent.right
            anchors.top: parent.top
            width: 16
            height: 16
            radius: 8
            color: AppColors.primary
            Text {
                anchors.centerIn: parent
                text: String(bar.hub.friendsActiveFilters)
                color: AppColors.primaryForeground
                font.pixelSize: 10
                font.weight: Font.Bold
            }
        }
    }
}
