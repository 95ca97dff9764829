import QtQuick
import Quorvinel.Core.Ui

// The small progress ring pictures and buttons show while they load:
// 18 × 18, stroke 2, the app's busy ring.
AppBusyIndicator {
    padding: 0
    strokeWidth: 2
    width: 18
    height: 18
}
