import QtQuick
import Quorvinel.Core.Widgets

// The automatic advance's ring: empties over 5 s around the seconds left; a
// new countdown (another start time) starts it full again.
CountdownRing {
    id: ring
    objectName: "auto-advance-countdown-ring"
    property real size: 96
    width: ring.size
    height: ring.size
    durationMs: 5000
    color: "#4A90FF"
}
