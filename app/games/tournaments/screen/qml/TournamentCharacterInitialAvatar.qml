import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// A tinted circle with the name's first character, or a person icon.
Rectangle {
    id: avatar
    property string name
    readonly property string initial: TournamentCreateViews.initialOf(avatar.name)
    implicitWidth: 72
    implicitHeight: 72
    radius: width / 2
    color: Qt.alpha(AppColors.primary, 0.18)
    Text {
        anchors.centerIn: parent
        visible: avatar.initial !== ""
        text: avatar.initial
        textFormat: Text.PlainText
        font.pixelSize: avatar.width * 0.42
        font.weight: Font.Black
        color: AppColors.primaryText
    }
    AppIcon {
        anchors.centerIn: parent
        visible: avatar.initial === ""
        name: "person"
        size: avatar.width * 0.5
        color: AppColors.primaryText
    }
}
