pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// "Продолжить просмотр": up to ten downloaded episodes with a stored
// position, newest first; a card resumes its episode where it stopped.
OfflinePanel {
    id: panel
    objectName: "offline-continue-panel"
    required property CatalogScreenState screenState
    property bool landscape: false
    readonly property var cards: panel.screenState.offlineContinueCards
    readonly property bool wide: panel.width >= 560 || panel.landscape

    Column {
        width: parent.width
        spacing: 10
        OfflineSectionHeader {
            width: parent.width
            icon: "play_circle"
            heading: qsTr("Продолжить просмотр")
            Rectangle {
                objectName: "offline-continue-badge"
                visible: panel.cards.length >= 2
                width: badgeText.implicitWidth + 16
                height: 24
                radius: 12
                color: Qt.alpha(AppColors.primary, 0.14)
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    text: panel.cards.length + "/10"
                    color: AppColors.primaryText
                    font.pixelSize: 12
                    font.weight: Font.Bold
                }
            }
        }
        ListView {
            id: list
            objectName: "offline-continue-list"
            visible: panel.cards.length > 0
            width: parent.width
            height: panel.wide ? 122 : 134
            orientation: ListView.Horizontal
            spacing: 10
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: InPlaceListModel { values: panel.cards }
            delegate: FocusableTapCard {
                id: entry
                required property var modelData
                objectName: "offline-continue-" + entry.modelData.animeId + "-" + entry.modelData.episodeIndex
                width: panel.wide ? Math.max(280, Math.min(360, panel.width * 0.42)) : Math.max(260, panel.width - 34)
                height: list.height
                borderRadius: 18
                tapAction: () => panel.screenState.openOfflineContinueCard(entry.modelData.animeId,
                                                                           entry.modelData.episodeIndex)
                Rectangle {
                    width: entry.width
                    height: entry.height
                    radius: 18
                    color: Qt.alpha(AppColors.surfaceForeground, 0.04)
                    border.width: 1
                    border.color: AppColors.outlineVariant
                }
                PosterThumbnail {
                    id: thumb
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: panel.wide ? 76 : 82
                    height: panel.wide ? 72 : 86
                    source: entry.modelData.poster
                }
                Column {
                    anchors.left: thumb.right
                    anchors.leftMargin: 10
                    anchors.right: play.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 3
                    Text {
                        width: parent.width
                        text: entry.modelData.title
                        textFormat: Text.PlainText
                        color: AppColors.surfaceForeground
                        font.pixelSize: 13
                        font.weight: Font.Bold
                        wrapMode: Text.Wrap
                        maximumLineCount: panel.wide ? 2 : 4
                        elide: Text.ElideRight
                    }
                    Text {
                        width: parent.width
                        text: entry.modelData.episode
                        textFormat: Text.PlainText
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                    Row {
                        width: parent.width
                        spacing: 6
                        ProgressBar {
                            objectName: "offline-continue-progress"
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - percentText.implicitWidth - 6
                            height: panel.wide ? 7 : 8
                            // No value at 0 %: a moving bar instead of an empty one.
                            indeterminate: entry.modelData.fraction <= 0
                            value: entry.modelData.fraction
                        }
                        Text {
                            id: percentText
                            text: entry.modelData.percent + "%"
                            color: AppColors.surfaceForegroundVariant
                            font.pixelSize: 11
                        }
                    }
                    Text {
                        width: parent.width
                        text: entry.modelData.time
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 11
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                    }
                }
                RoundButton {
                    id: play
                    objectName: "offline-continue-play-" + entry.modelData.animeId + "-" + entry.modelData.episodeIndex
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40
                    height: 40
                    ToolTip.visible: play.hovered
                    ToolTip.text: qsTr("Продолжить")
                    contentItem: AppIcon { name: "play_arrow"; size: 22; color: AppColors.primaryForeground }
                    background: Rectangle { radius: 20; color: AppColors.primary }
                    onClicked: entry.activate()
                }
            }
        }
        Rectangle {
            objectName: "offline-continue-empty"
            visible: panel.cards.length === 0
            width: parent.width
            height: emptyText.implicitHeight + 28
            radius: 16
            color: Qt.alpha(AppColors.surfaceForeground, 0.04)
            Text {
                id: emptyText
                anchors.centerIn: parent
                width: parent.width - 28
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Начните смотреть скачанную серию — позиция появится здесь.")
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
        }
    }
}
