import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Games.Tournaments

// A square thumbnail of an opponent: its picture, else the first two
// letters of its title in capitals, else "?".
Rectangle {
    id: avatar
    property var opponent: ({})
    property real size: 48
    readonly property string image: avatar.opponent && avatar.opponent.opponentImage ? avatar.opponent.opponentImage : ""
    readonly property bool hasPicture: AppImages.resolveSource(avatar.image) !== ""

    width: avatar.size
    height: avatar.size
    radius: Math.min(10, avatar.size / 4)
    clip: true
    color: AppColors.dark ? "#1E293B" : AppColors.surfaceNeutral

    // The picture takes the rounded corners; the box's clip is square.
    RoundedClip {
        objectName: "tournament-opponent-avatar-clip"
        anchors.fill: parent
        radius: avatar.radius
        AppImage {
            anchors.fill: parent
            visible: avatar.hasPicture
            source: avatar.hasPicture ? avatar.image : ""
            fillMode: Image.PreserveAspectCrop
            filterQuality: 0
            decodeWidth: Math.round(2 * avatar.size)
            decodeHeight: Math.round(2 * avatar.size)
        }
    }
    Text {
        objectName: "tournament-opponent-avatar-initials"
        anchors.centerIn: parent
        visible: !avatar.hasPicture
        text: TournamentViews.posterInitials(avatar.opponent && avatar.opponent.opponentTitle ? avatar.opponent.opponentTitle : "")
        textFormat: Text.PlainText
        font.pixelSize: Math.max(9, avatar.size * 0.34)
        font.weight: Font.Bold
        color: AppColors.surfaceForegroundVariant
    }
}
