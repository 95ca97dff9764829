import QtQuick

// What an item view shows after its rows (a loading-more spinner, room to
// scroll), declared as a child of the view so it sits in the view's content
// below the last row; the view makes room for it with its bottom margin
// (`bottomMargin: end.height`). Not the view's footer: Qt 6.4 makes no header
// or footer in a file whose components are bound ("Component is not ready").
Item {
    required property Flickable view
    y: view.originY + view.contentHeight
    width: view.width
}
