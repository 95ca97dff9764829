import QtQuick
import Quorvinel.Core.Ui

// The medal trophy: full for first place, lighter for the others (the icon
// font has no outlined trophy).
AppIcon {
    property bool filled: true
    name: "emoji_events"
    opacity: filled ? 1.0 : 0.62
}
