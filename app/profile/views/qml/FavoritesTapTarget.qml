import QtQuick
import Quorvinel.Core.Ui

// The tappable surface of the favourites' tiles, chips and link: on TV it
// grows to 1.01 while focused and tells `targetFocused` (a host scrolls it
// into view); elsewhere its highlight eases over 200 ms.
FocusableTapCard {
    id: target
    property bool tv: false
    signal targetFocused(Item target)

    focusScale: target.tv ? 1.01 : 1.0
    highlightDuration: target.tv ? 90 : 200
    focusedAction: function() { target.targetFocused(target); }
}
