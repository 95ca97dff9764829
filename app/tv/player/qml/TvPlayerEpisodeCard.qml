import QtQuick
import Quorvinel.Core.Ui

// One card of the episode rail: the number badge and the episode's title;
// the current episode and the one the number search found are tinted.
FocusableTapCard {
    id: card
    property int railIndex: 0
    property string numberLabel: ""
    property string title: ""
    property bool current: false
    property bool found: false
    property bool compact: false

    borderRadius: 16
    focusScale: 1.01
    height: card.compact ? 52 : 74

    Rectangle {
        width: card.width
        height: card.height
        radius: 16
        color: card.current ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.18)
             : card.found ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.12)
             : Qt.rgba(1, 1, 1, 0.05)
        border.width: 1
        border.color: card.current ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.78)
                    : card.found ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.62)
                    : Qt.rgba(1, 1, 1, 0.10)
        Behavior on color { ColorAnimation { duration: 150 } }
        Behavior on border.color { ColorAnimation { duration: 150 } }
    }
    Row {
        x: card.compact ? 10 : 16
        y: (card.height - height) / 2
        width: card.width - 2 * x
        spacing: card.compact ? 8 : 12
        Rectangle {
            id: badge
            width: card.compact ? 32 : 42
            height: width
            radius: width / 2
            color: Qt.rgba(1, 1, 1, 0.12)
            Text {
                anchors.centerIn: parent
                width: parent.width - 6
                text: card.numberLabel
                color: "white"
                font.weight: Font.Bold
                font.pixelSize: card.compact ? 13 : 16
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 8
                horizontalAlignment: Text.AlignHCenter
            }
        }
        Text {
            objectName: "tvPlayerEpisodeTitle"
            width: parent.width - badge.width - parent.spacing
            anchors.verticalCenter: parent.verticalCenter
            text: card.title
            color: "white"
            font.weight: Font.ExtraBold
            font.pixelSize: card.compact ? 14 : 17
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
