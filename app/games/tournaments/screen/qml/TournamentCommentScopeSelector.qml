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
    property var palette: TournamentViews.palette(AppColors.dark)
    readonly property var keys: selector.options.keys !== undefined ? selector.options.keys : []
    readonly property string selectedKey: selector.options.selected !== undefined ? selector.options.selected : ""
    readonly property bool empty: selector.keys.length === 0
    signal selected(string key)

    objectName: "tournament-comment-scope"
    visible: !selector.empty
    implicitWidth: selector.empty ? 0 : Math.max(96, contentItem.implicitWidth + 52)
    implicitHeight: selector.empty ? 0 : 36
    width: implicitWidth
    height: implicitHeight
    enabled: selector.options.enabled === true
    model: selector.options.labels !== undefined ? selector.options.labels : []
    currentIndex: selector.keys.indexOf(selector.selectedKey)
    background: Rectangle {
        radius: height / 2
        color: selector.palette.pillBackground
        border.color: selector.activeFocus || selector.popup.visible ? AppColors.primary : selector.palette.pillBorder
        border.width: selector.activeFocus ? 2 : 1
        opacity: selector.enabled ? 1 : 0.55
    }
    onActivated: index => {
        if (!selector.enabled || index < 0 || index >= selector.keys.length)
            return;
        selector.selected(selector.keys[index]);
    }
    // A choice breaks the index binding: every new selection sets it again.
    onSelectedKeyChanged: selector.currentIndex = selector.keys.indexOf(selector.selectedKey)
    onKeysChanged: selector.currentIndex = selector.keys.indexOf(selector.selectedKey)
    onEnabledChanged: {
        if (!selector.enabled)
            selector.popup.close();
    }
}
