import QtQuick

// A sideways-scrolling row of chips, 66 px high, without a scroll bar.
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

    Row {
        id: row
        height: strip.height
        spacing: 10
    }
}
