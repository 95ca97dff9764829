import QtQuick
import Quorvinel.Core.Ui

// An expensive block of a long page, built once it comes within
// `revealMargin` of the visible area; until then an empty box of
// `placeholderHeight` keeps the page near its final length.
Item {
    id: box
    property Component builder
    property real placeholderHeight: 0
    property real revealMargin: 0
    property bool deferred: true
    readonly property bool revealed: watcher.revealed
    readonly property Item content: loader.item as Item

    implicitHeight: box.content ? box.content.implicitHeight : (watcher.revealed ? 0 : box.placeholderHeight)

    LazyRevealWatcher {
        id: watcher
        anchors.fill: parent
        revealMargin: box.revealMargin
        deferred: box.deferred
    }
    Loader {
        id: loader
        width: box.width
        active: watcher.revealed
        sourceComponent: box.builder
    }
}
