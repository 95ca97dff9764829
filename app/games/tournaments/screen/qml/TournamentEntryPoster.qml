import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Games.Tournaments

// The picture of a tournament entry in a rounded box, decoded at twice the
// box; the first letters of its title when it has none.
Rectangle {
    id: poster
    property string entryTitle
    property string entryImage
    readonly property size decodeSize: TournamentViews.posterDecodeSize(poster.width, poster.height)
    readonly property bool hasPicture: AppImages.resolveSource(poster.entryImage) !== ""

    radius: 12
    clip: true
    color: AppColors.dark ? "#1A2438" : AppColors.surfaceNeutral

    RoundedClip {
        anchors.fill: parent
        radius: parent.radius
        AppImage {
            objectName: "tournament-entry-poster-image"
            anchors.fill: parent
            visible: poster.hasPicture
            source: poster.hasPicture ? poster.entryImage : ""
            fillMode: Image.PreserveAspectCrop
            filterQuality: 0
            decodeWidth: poster.decodeSize.width
            decodeHeight: poster.decodeSize.height
        }
    }
    Text {
        objectName: "tournament-entry-poster-initials"
        anchors.centerIn: parent
        visible: !poster.hasPicture
        text: TournamentViews.posterInitials(poster.entryTitle)
        textFormat: Text.PlainText
        font.pixelSize: Math.max(10, Math.min(poster.width, poster.height) * 0.32)
        font.weight: Font.Bold
        color: AppColors.surfaceForegroundVariant
    }
}
