import QtQuick
import QtQuick.Controls

// A swipe view whose pages ask `shows(page)` for their visibility: a page
// aside otherwise stays in the scene graph with its pictures' textures and
// its batches, and every re-batching while another page changes (an episode
// playing) hands its largest batch to another of the renderer's pooled
// buffers, which never shrink.
SwipeView {
    id: view
    // No stop of its own: Tab took it and handed the keys to whatever its
    // scope last held (a whole page, with no mark); Tab goes on into the
    // shown page's controls instead.
    focusPolicy: Qt.NoFocus
    activeFocusOnTab: false
    readonly property real viewX: (view.contentItem as ListView)?.contentX ?? 0

    // Whether `page` lies at least partly inside the view.
    function shows(page: Item): bool {
        return page.x < view.viewX + view.width && page.x + page.width > view.viewX;
    }
}
