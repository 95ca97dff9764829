import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// All titles of one catalog category on TV, 24 at a time. A focus scope,
// so the focus the page gets reaches its back button.
FocusScope {
    id: screen
    property string title: ""
    property string subtitle: ""
    property string categoryId: ""
    property string sortField: "date"
    property string sortOrder: "DESC"
    readonly property TvCategoryAnimeListScreenState screenState: listState

    objectName: "tvCategoryAnimeListScreen"

    Rectangle {
        anchors.fill: parent
        color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground
    }

    TvCategoryAnimeListScreenState {
        id: listState
        view: screen
        title: screen.title
        subtitle: screen.subtitle
        categoryId: screen.categoryId
        sortField: screen.sortField
        sortOrder: screen.sortOrder
    }
    Component.onCompleted: listState.start()
    Component.onDestruction: listState.dispose()

    TvTitleListBody {
        anchors.fill: parent
        focus: true
        listState: listState
        heading: screen.title
        subheading: screen.subtitle
        backKey: "tvCategoryBack"
        keyPrefix: "tv-category-list"
    }
}
