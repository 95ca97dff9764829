import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Tv.Player

// The next-episode countdown over the player area: the draining ring with
// the seconds left and the three choices.
FocusScope {
    id: panel
    property TvBuiltInPlayerScreenState playerState: null
    // The screen's size decides the geometry.
    property real screenWidth: 1920
    property real screenHeight: 1080
    readonly property var g: TvPlayerLayout.countdownPanel(panel.screenWidth, panel.screenHeight)
    readonly property bool hasPrevious: panel.playerState !== null && panel.playerState.countdownFinishedIndex - 1 >= 0

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, 0.14) }
            GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.56) }
        }
    }
    SoftShadow {
        objectName: "tvPlayerCountdownShadow"
        x: card.x
        y: card.y
        width: card.width
        height: card.height
        cornerRadius: card.radius
        blurRadius: 28
        shadowOpacity: 0.45
        offsetY: 10
    }
    Rectangle {
        id: card
        objectName: "tvPlayerCountdownPanel"
        anchors.centerIn: parent
        width: panel.g.panelWidth
        height: Math.min(content.implicitHeight + 2 * panel.g.inset, panel.height - 2 * panel.g.marginY)
        radius: panel.g.radius
        color: Qt.rgba(0, 0, 0, 0.74)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.12)

        Grid {
            id: content
            x: panel.g.inset
            y: panel.g.inset
            columns: panel.g.stacked ? 1 : 2
            columnSpacing: panel.g.columnGap
            rowSpacing: 14
            Column {
                width: panel.g.columnWidth
                spacing: 10
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: badgeText.implicitWidth + 20
                    height: badgeText.implicitHeight + 8
                    radius: height / 2
                    color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.24)
                    Text {
                        id: badgeText
                        anchors.centerIn: parent
                        text: qsTr("Автопереход")
                        color: "white"
                        font.weight: Font.Black
                        font.pixelSize: 13
                    }
                }
                CountdownRing {
                    objectName: "tvCountdownRing"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: panel.g.ringSize
                    height: panel.g.ringSize
                    durationMs: 5000
                    secondsLeft: panel.playerState ? panel.playerState.countdownSecondsLeft : 0
                    compact: panel.g.small
                    digitSize: panel.g.small ? 34 : 42
                    startedAtMs: panel.playerState ? panel.playerState.countdownStartedAtMs : 0
                    color: AppColors.primary
                }
                Text {
                    width: parent.width
                    text: qsTr("Переключаем…")
                    wrapMode: Text.Wrap
                    color: "white"
                    font.weight: Font.Black
                    font.pixelSize: 15
                    horizontalAlignment: Text.AlignHCenter
                }
            }
            Column {
                width: panel.g.stacked ? panel.g.contentWidth : panel.g.contentWidth - panel.g.columnWidth - panel.g.columnGap
                spacing: panel.g.buttonGap
                TvCountdownChoiceButton {
                    objectName: "tvCountdownPrevious"
                    visible: panel.hasPrevious
                    width: parent.width
                    buttonHeight: panel.g.buttonHeight
                    caption: qsTr("Предыдущая")
                    title: panel.hasPrevious ? panel.playerState.episodeTitleAt(panel.playerState.countdownFinishedIndex - 1) : ""
                    icon: "arrow_back"
                    tapAction: () => panel.playerState.playEpisodeBeforeFinished()
                }
                TvCountdownChoiceButton {
                    objectName: "tvCountdownReplay"
                    width: parent.width
                    buttonHeight: panel.g.buttonHeight
                    caption: qsTr("Текущая серия")
                    title: qsTr("Сначала")
                    icon: "replay"
                    tapAction: () => panel.playerState.replayCurrentEpisode()
                }
                TvCountdownChoiceButton {
                    objectName: "tvCountdownNext"
                    width: parent.width
                    buttonHeight: panel.g.buttonHeight
                    caption: qsTr("Следующая")
                    title: panel.playerState ? panel.playerState.episodeTitleAt(panel.playerState.countdownNextIndex) : ""
                    icon: "arrow_forward"
                    iconAfter: true
                    primary: true
                    tapAction: () => panel.playerState.playNextNow()
                }
            }
        }
    }
}
