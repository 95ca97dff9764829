import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Games.Tournaments

// One beaten opponent: its picture in a ring and the round it was beaten in;
// a tap opens its anime page when it has one.
Item {
    id: chip
    property var opponent: ({})
    property var palette: TournamentViews.palette(AppColors.dark)
    readonly property bool linked: (chip.opponent && chip.opponent.opponentSourcePostId > 0) === true
    readonly property string image: chip.opponent && chip.opponent.opponentImage ? chip.opponent.opponentImage : ""
    readonly property bool hasPicture: chip.image !== "" && AppImages.resolveSource(chip.image) !== ""
    readonly property string title: chip.opponent && chip.opponent.opponentTitle !== undefined ? chip.opponent.opponentTitle : ""

    width: 44
    implicitHeight: 58

    Rectangle {
        id: ring
        width: 44
        height: 44
        radius: 12
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: chip.palette.inFlightAccent }
            GradientStop { position: 1; color: chip.palette.leftAccent }
        }
        Rectangle {
            id: well
            x: 2
            y: 2
            width: 40
            height: 40
            radius: 10
            color: chip.palette.placeholderBackground
            // `clip` would cut the picture square over the ring's corners.
            RoundedClip {
                objectName: "tournament-defeated-picture-clip"
                anchors.fill: parent
                radius: well.radius
                AppImage {
                    objectName: "tournament-defeated-picture"
                    anchors.fill: parent
                    visible: chip.hasPicture
                    source: chip.hasPicture ? chip.image : ""
                    fillMode: Image.PreserveAspectCrop
                    filterQuality: 0
                    decodeWidth: 80
                    decodeHeight: 80
                }
            }
            Text {
                objectName: "tournament-defeated-initials"
                anchors.centerIn: parent
                visible: !chip.hasPicture
                text: chip.title === "" ? "?" : chip.title.substring(0, 2).toUpperCase()
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.weight: Font.Bold
                color: chip.palette.text
            }
        }
    }
    Text {
        objectName: "tournament-defeated-round"
        y: 46
        width: 44
        horizontalAlignment: Text.AlignHCenter
        text: "R" + (chip.opponent && chip.opponent.roundNo !== undefined ? chip.opponent.roundNo : 0)
        textFormat: Text.PlainText
        maximumLineCount: 1
        elide: Text.ElideRight
        font.pixelSize: 10
        font.weight: Font.DemiBold
        color: chip.palette.mutedText
    }
    MouseArea {
        id: tap
        objectName: "tournament-defeated-tap"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: chip.linked ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: {
            if (chip.linked)
                TournamentEntryAnime.open(chip, chip.opponent.opponentSourcePostId, chip.title);
        }
    }
    ToolTip.visible: tap.containsMouse
    ToolTip.text: AppTexts.fill(qsTr("Раунд {round}: {title}"),
                                {"round": chip.opponent && chip.opponent.roundNo !== undefined ? chip.opponent.roundNo : 0,
                                 "title": chip.title})
}
