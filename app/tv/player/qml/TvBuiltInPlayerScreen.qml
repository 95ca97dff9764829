import QtQuick
import QtQuick.Controls
import Quorvinel.Player
import Quorvinel.Tv.Player

// The TV built-in player page: the video on black with the title and the
// current episode above it, the loading and error texts, the seek badge and
// the next-episode countdown. The state does the work; the remote's keys go
// to it. The full control bar, the episode rail and the dialogs are the
// TV views' own.
Rectangle {
    id: screen
    objectName: "tvBuiltInPlayerScreen"
    color: "black"
    focus: true

    // What the screen is given.
    property var anime
    property var initialEpisodeIndex: null
    property var startPositionSeconds: null
    property bool offlineMode: false
    readonly property TvBuiltInPlayerScreenState screenState: playerState

    TvBuiltInPlayerScreenState {
        id: playerState
        view: screen
    }

    Component.onCompleted: {
        playerState.anime = screen.anime;
        playerState.initialEpisodeIndex = screen.initialEpisodeIndex;
        playerState.startPositionSeconds = screen.startPositionSeconds;
        playerState.offlineMode = screen.offlineMode;
        playerState.initialize();
    }
    Component.onDestruction: playerState.dispose()

    Keys.onPressed: function(event) {
        switch (event.key) {
        case Qt.Key_Space:
        case Qt.Key_MediaTogglePlayPause:
            playerState.togglePlayPause(); break;
        case Qt.Key_Left:
            playerState.seekBy(-10); break;
        case Qt.Key_Right:
            playerState.seekBy(10); break;
        case Qt.Key_PageDown:
        case Qt.Key_MediaNext:
            playerState.playNextEpisode(); break;
        case Qt.Key_PageUp:
        case Qt.Key_MediaPrevious:
            playerState.playPreviousEpisode(); break;
        default:
            return;
        }
        event.accepted = true;
    }

    LibmpvVideoView {
        objectName: "tvPlayerVideo"
        anchors.fill: parent
        controller: playerState.controller
    }

    Column {
        objectName: "tvPlayerTopBar"
        visible: playerState.controlsVisible
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 18 }
        spacing: 4
        Text {
            objectName: "tvPlayerTitle"
            width: parent.width
            text: playerState.animeTitle
            color: "white"
            font.pixelSize: 24
            elide: Text.ElideRight
        }
        Text {
            objectName: "tvPlayerEpisodeSubtitle"
            width: parent.width
            text: playerState.episodeLabels.length > playerState.currentIndex
                  ? playerState.episodeLabels[playerState.currentIndex]
                  : qsTr("TV-плеер Quorvinel")
            color: "#cccccc"
            font.pixelSize: 18
            elide: Text.ElideRight
        }
    }

    BusyIndicator {
        objectName: "tvPlayerLoading"
        anchors.centerIn: parent
        running: playerState.loading && playerState.errorText.length === 0
        visible: running
    }

    Text {
        objectName: "tvPlayerError"
        anchors.centerIn: parent
        width: parent.width * 0.7
        visible: playerState.errorText.length > 0
        text: playerState.errorText
        color: "white"
        font.pixelSize: 20
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }

    Text {
        objectName: "tvPlayerSeekBadge"
        anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: parent.height * 0.3 }
        visible: playerState.seekBadgeText.length > 0
        text: playerState.seekBadgeText
        color: "white"
        font.pixelSize: 32
        font.bold: true
    }

    Text {
        objectName: "tvPlayerCountdown"
        anchors { right: parent.right; bottom: parent.bottom; margins: 24 }
        visible: playerState.countdownSecondsLeft > 0
        text: qsTr("Следующая") + " · " + playerState.countdownSecondsLeft
        color: "white"
        font.pixelSize: 22
    }

    Text {
        objectName: "tvPlayerQuality"
        anchors { left: parent.left; bottom: parent.bottom; margins: 24 }
        visible: playerState.controlsVisible && playerState.selectedQualityLabel.length > 0
        text: playerState.selectedQualityLabel
        color: "#cccccc"
        font.pixelSize: 16
    }
}
