import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// An episode's number on an accent-tinted box, where it has no screenshot.
Rectangle {
    id: badge
    property int number: 0
    // A screenshot over the number; the number shows when it is empty or fails.
    property string picture: ""

    color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.30)
    radius: 12
    Text {
        anchors.centerIn: parent
        text: String(badge.number)
        color: "white"
        font.pixelSize: Math.max(14, badge.height * 0.36)
        font.weight: Font.Bold
    }
    // The screenshot takes the badge's rounded corners: `clip` would cut it square.
    RoundedClip {
        anchors.fill: parent
        radius: badge.radius
        visible: badge.picture !== ""
        AppImage {
            objectName: "tvEpisodeNumberBadgePicture"
            anchors.fill: parent
            source: badge.picture
            error: Component { Item {} }
        }
    }
}
