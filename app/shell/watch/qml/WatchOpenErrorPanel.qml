pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Watch

// "Не удалось открыть видео" over the player area: sized by the room it
// gets, scrollable on short areas, with "Обновить" and "Настройки" only
// while an episode is current.
Flickable {
    id: panel
    objectName: "watch-open-error"
    required property AnimeWatchTabState tabState
    property color accent: "#4A90FF"
    // The state goes first when the tab is torn down.
    readonly property var m: panel.tabState ? panel.tabState.openErrorPanelMetrics(panel.width, panel.height)
                                            : ({ size: "tiny", cardWidth: 320, margin: 6, padding: 10, radius: 14,
                                                 circle: 42, icon: 20, iconGap: 8, titleGap: 4, lineHeight: 1.2,
                                                 maxLines: 2, actionsGap: 10, dense: true })
    readonly property bool dense: panel.m.dense
    readonly property bool hasEpisode: panel.tabState !== null && panel.tabState.currentEpisodeIndex >= 0
    clip: true
    contentWidth: panel.width
    contentHeight: Math.max(panel.height, card.height + 2 * panel.m.margin)
    boundsBehavior: Flickable.StopAtBounds

    Rectangle {
        id: card
        objectName: "watch-open-error-" + panel.m.size
        width: Math.min(panel.m.cardWidth, panel.width - 2 * panel.m.margin)
        height: column.height + 2 * panel.m.padding
        x: (panel.width - width) / 2
        y: Math.max(panel.m.margin, (panel.height - height) / 2)
        radius: panel.m.radius
        color: AppColors.surface
        border.color: AppColors.outline
        border.width: 1

        Column {
            id: column
            x: panel.m.padding
            y: panel.m.padding
            width: card.width - 2 * panel.m.padding

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: panel.m.circle
                height: panel.m.circle
                radius: width / 2
                color: Qt.rgba(panel.accent.r, panel.accent.g, panel.accent.b, 0.12)
                AppIcon {
                    anchors.centerIn: parent
                    name: "play_circle_outline"
                    size: panel.m.icon
                    color: panel.accent
                }
            }
            Item { width: 1; height: panel.m.iconGap }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTr("Не удалось открыть видео")
                color: AppColors.surfaceForeground
                font.pixelSize: panel.dense ? 15 : 18
                font.weight: 800
            }
            Item { width: 1; height: panel.m.titleGap }
            Text {
                objectName: "watch-player-error"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                textFormat: Text.PlainText
                text: panel.tabState ? panel.tabState.playerErrorText : ""
                lineHeight: panel.m.lineHeight
                maximumLineCount: panel.m.maxLines
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: panel.dense ? 13 : 14
                // A longer message fades out over its last line.
                Rectangle {
                    objectName: "watch-player-error-fade"
                    visible: parent.truncated
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: parent.font.pixelSize * parent.lineHeight
                    gradient: Gradient {
                        GradientStop { position: 0.0; color: Qt.alpha(AppColors.surface, 0) }
                        GradientStop { position: 1.0; color: AppColors.surface }
                    }
                }
            }
            Item { width: 1; height: panel.hasEpisode ? panel.m.actionsGap : 0 }
            Flow {
                visible: panel.hasEpisode
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, retry.implicitWidth + settings.implicitWidth + 8)
                spacing: 8
                Button {
                    id: retry
                    objectName: "watch-open-error-retry"
                    text: qsTr("Обновить")
                    icon.name: "refresh"
                    highlighted: true
                    padding: panel.dense ? 6 : 10
                    font.pixelSize: panel.dense ? 12 : 14
                    onClicked: panel.tabState.retryOpenEpisode()
                }
                Button {
                    id: settings
                    objectName: "watch-open-error-settings"
                    text: qsTr("Настройки")
                    icon.name: "settings"
                    padding: panel.dense ? 6 : 10
                    font.pixelSize: panel.dense ? 12 : 14
                    onClicked: panel.tabState.openSettingsFromErrorPanel()
                }
            }
        }
    }
}
