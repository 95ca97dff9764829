import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// One top list on TV, 24 at a time, at most 100 titles. A focus
// scope, so the focus the page gets reaches its back button.
FocusScope {
    id: screen
    property string title: ""
    property int listType: 0
    property string listData: ""
    property var year: undefined
    readonly property TvTopListScreenState screenState: listState

    objectName: "tvTopListScreen"

    Rectangle {
        anchors.fill: parent
        color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground
    }

    TvTopListScreenState {
        id: listState
        view: screen
        title: screen.title
        listType: screen.listType
        listData: screen.listData
        year: screen.year === undefined ? null : screen.year
    }
    Component.onCompleted: listState.start()
    Component.onDestruction: listState.dispose()

    TvTitleListBody {
        anchors.fill: parent
        focus: true
        listState: listState
        heading: screen.title
        subheading: "Самые популярные тайтлы платформы. Список оптимизирован под Android TV и удобен для просмотра с пульта."
        topHundred: true
        backKey: "tvTop100Back"
        keyPrefix: "tv-top-list"
    }
}
