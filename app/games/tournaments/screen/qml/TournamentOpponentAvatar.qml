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
    // The theme has no higher surface container than its surface.
    color: AppColors.surface

    // `clip` would cut the picture square over the rounded box.
    RoundedClip {
        objectName: "tournament-opponent-avatar-clip"
        anchors.fill: parent
        radius: avatar.radius
        AppImage {
            objectName: "tournament-opponent-avatar-image"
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
