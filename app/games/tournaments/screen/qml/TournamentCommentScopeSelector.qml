import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// The discussion's scope: "Все" (when offered) and one item per round, in a
// pill. Nothing at all, of no size, when no key is offered; closed while
// disabled.
ComboBox {
    id: selector
    // {keys, labels, selected, enabled} of the screen state.
    property var options: ({})
    property var tournamentPalette: TournamentViews.palette(AppColors.dark)
    // The screen rebuilds at every change of its state: the list is set
    // again only when its items change, so an open list stays as it is.
    property var keys: []
    property var labels: []
    property string itemsKey: ""
    readonly property bool empty: selector.keys.length === 0
    signal selected(string key)

    objectName: "tournament-comment-scope"
    visible: !selector.empty
    implicitWidth: selector.empty ? 0 : Math.max(96, contentItem.implicitWidth + 52)
    implicitHeight: selector.empty ? 0 : 36
    width: implicitWidth
    height: implicitHeight
    enabled: selector.options.enabled === true
    model: selector.labels
    function refresh() {
        const keys = selector.options.keys !== undefined ? selector.options.keys : [];
        const labels = selector.options.labels !== undefined ? selector.options.labels : [];
        const itemsKey = JSON.stringify([keys, labels]);
        if (itemsKey !== selector.itemsKey) {
            selector.itemsKey = itemsKey;
            selector.keys = keys;
            selector.labels = labels;
        }
        // Read from the options themselves: this runs as they change, when
        // a binding on them may still hold the previous key.
        const selected = selector.options.selected !== undefined ? selector.options.selected : "";
        const at = selector.keys.indexOf(selected);
        if (selector.currentIndex !== at)
            selector.currentIndex = at;
    }
    onOptionsChanged: selector.refresh()
    Component.onCompleted: selector.refresh()
    background: Rectangle {
        radius: height / 2
        color: selector.tournamentPalette.pillBackground
        border.color: selector.activeFocus || selector.popup.visible ? AppColors.primary : selector.tournamentPalette.pillBorder
        border.width: selector.activeFocus ? 2 : 1
        opacity: selector.enabled ? 1 : 0.55
    }
    onActivated: index => {
        if (!selector.enabled || index < 0 || index >= selector.keys.length)
            return;
        selector.selected(selector.keys[index]);
    }
    onEnabledChanged: {
        if (!selector.enabled)
            selector.popup.close();
    }
}
