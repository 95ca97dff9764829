import QtQuick
import QtQuick.Layouts

// A sideways-scrolling row of chips, 66 px high, without a scroll bar,
// each chip centred on its middle.
Flickable {
    id: strip
    default property alias chips: row.data

    objectName: "filterChipStrip"
    implicitHeight: 66
    height: 66
    contentWidth: row.implicitWidth
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    // A layout centres each chip on the strip's middle whatever its height.
    RowLayout {
        id: row
        height: strip.height
        spacing: 10
    }
}
