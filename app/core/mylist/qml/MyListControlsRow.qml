import QtQuick
import Quorvinel.Core.MyList

// The search control taking the free width, then the sort control and the
// layout-mode control; on TV the two dialogs the buttons open.
Item {
    id: row
    required property MyListControlsState controls
    property bool compact: false
    readonly property real gap: row.compact ? 8 : 10
    // The TV search button, where a status page gives the focus back.
    readonly property Item tvSearchButton: search.tvButtonItem

    implicitHeight: search.implicitHeight

    function openTvSearchDialog() {
        const dialog = searchDialog.createObject(row.Window.window ? row.Window.window.contentItem : row,
                                                 {initialText: row.controls.effectiveSearchText})
        dialog.finished.connect((hasText, text) => {
            row.controls._refocusAfterFrame(search.tvButtonItem)
            if (hasText) row.controls.applySearchText(text)
            dialog.destroy()
        })
        dialog.open()
    }
    function openTvSortDialog() {
        const dialog = sortDialog.createObject(row.Window.window ? row.Window.window.contentItem : row,
                                               {currentSort: row.controls.effectiveSort})
        dialog.finished.connect(mode => {
            row.controls._refocusAfterFrame(sort)
            if (mode >= 0) row.controls.setSort(mode)
            dialog.destroy()
        })
        dialog.open()
    }

    MyListSearchControl {
        id: search
        controls: row.controls
        compact: row.compact
        width: row.width - sort.width - layout.width - 2 * row.gap
        onTvSearchRequested: row.openTvSearchDialog()
    }
    MyListSortControl {
        id: sort
        x: search.width + row.gap
        controls: row.controls
        compact: row.compact
        width: implicitWidth
        onTvSortRequested: row.openTvSortDialog()
    }
    MyListLayoutModeControl {
        id: layout
        x: sort.x + sort.width + row.gap
        compact: row.compact
    }
    Component {
        id: searchDialog
        MyListTvSearchDialog {}
    }
    Component {
        id: sortDialog
        MyListTvSortDialog {}
    }
}
