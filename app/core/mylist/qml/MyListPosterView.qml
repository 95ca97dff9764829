import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Core.MyList

// A title's poster covering its box with rounded corners, a plain box with
// an image icon without one, and the pin badge over an upper corner.
Item {
    id: poster
    property string posterUrl
    property real radius: 12
    property bool pinned: false
    property real badgeSize: 24
    property real starSize: 14
    // Cards carry the badge on the left, rows on the right.
    property bool badgeOnLeft: true
    property bool trafficSaver: false
    readonly property var palette: MyListPalette.of(AppColors.dark, AppColors.primary)

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: poster.radius
        color: poster.palette.unselectedFill
        clip: true

        RoundedClip {
            anchors.fill: parent
            radius: parent.radius
            AppImage {
                id: image
                anchors.fill: parent
                visible: poster.posterUrl !== "" && !image.failed
                source: poster.posterUrl
                decodeWidth: poster.trafficSaver ? 240 : 0
                filterQuality: poster.trafficSaver ? 0 : 1
            }
        }
        AppIcon {
            anchors.centerIn: parent
            visible: !image.visible
            name: "image"
            size: Math.min(32, poster.width / 2)
            color: poster.palette.mutedText
        }
    }

    Rectangle {
        objectName: "myListPinBadge"
        visible: poster.pinned
        width: poster.badgeSize
        height: poster.badgeSize
        radius: poster.badgeSize / 2
        x: poster.badgeOnLeft ? 6 : poster.width - width - 6
        y: 6
        color: poster.palette.accent
        AppIcon {
            anchors.centerIn: parent
            name: "star"
            size: poster.starSize
            color: poster.palette.accentText
        }
    }
}
