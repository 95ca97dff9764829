pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Watch

// The card that holds the inline player; made afresh on every player view
// revision. Until the player area exists it shows the chosen episode.
Rectangle {
    id: card
    objectName: "watch-player-card"
    required property AnimeWatchTabState tabState
    property color accent: "#4A90FF"
    readonly property int revision: card.tabState.playerViewRevision
    radius: 16
    clip: true
    antialiasing: true
    color: "#0B0E14"
    border.color: AppColors.outlineVariant
    border.width: 1

    Repeater {
        model: [card.revision]
        delegate: Item {
            id: content
            required property int modelData
            objectName: "watch-player-area-v" + content.modelData
            width: card.width
            height: card.height
            Column {
                anchors.centerIn: parent
                width: parent.width - 32
                spacing: 8
                AppIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "play_circle"
                    size: 52
                    color: card.accent
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: card.tabState.episodeLabelWithTitle(card.tabState.currentEpisodeIndex)
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 15
                    elide: Text.ElideRight
                }
            }
        }
    }
}
