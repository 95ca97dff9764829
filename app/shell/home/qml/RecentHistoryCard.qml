import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// A page of the wide dashboard's internal-player history: the poster, the
// title, the episode, "История: position" with the clear button and the
// 90-minute bar. Taps are ignored while busy, so an entry never opens or
// clears twice.
Rectangle {
    id: card
    property var entry: ({})
    property bool busy: false
    signal tapped()
    signal cleared()

    readonly property string posterUrl: entry.posterUrl || ""
    readonly property string positionLabel: entry.historyPositionLabel || ""
    objectName: "recent-history-card-" + (entry.animeId || 0)
    implicitHeight: content.implicitHeight + 18
    radius: 18
    border.width: 1
    border.color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.18)
    // The fill is the diagonal tint below, over a soft shadow; the rectangle draws the border.
    color: "transparent"
    SoftShadow {
        objectName: "history-card-shadow"
        z: -2
        anchors.fill: parent
        cornerRadius: card.radius
        blurRadius: 8
        offsetY: 3
        shadowOpacity: AppColors.dark ? 0.22 : 0.08
    }
    DiagonalGradientPainter {
        objectName: "history-card-fill"
        z: -1
        anchors.fill: parent
        radius: card.radius
        from: Qt.tint(AppColors.surface, Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.12))
        to: AppColors.surface
    }
    TapHandler {
        id: cardTap
        // Whether the press went down on the clear button, told at the press:
        // a clear can take the card away before the release.
        property bool pressOnClear: false
        enabled: !card.busy
        // The clear button takes its own clicks: the card's would open the
        // title it clears.
        onPressedChanged: {
            if (cardTap.pressed) {
                const at = card.mapToItem(clearBox, cardTap.point.position.x, cardTap.point.position.y)
                cardTap.pressOnClear = clearBox.visible && clearBox.contains(at)
            }
        }
        onTapped: if (!cardTap.pressOnClear) card.tapped()
    }
    Row {
        id: content
        x: 10
        y: 10
        width: card.width - 20
        spacing: 10
        Rectangle {
            id: posterBox
            width: 54
            height: 78
            radius: 12
            clip: true
            color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.14)
            RoundedClip {
                anchors.fill: parent
                radius: parent.radius
                AppImage {
                    id: posterImage
                    anchors.fill: parent
                    visible: card.posterUrl.length > 0 && !posterImage.failed
                    source: card.posterUrl
                }
            }
            AppIcon {
                anchors.centerIn: parent
                visible: !posterImage.visible
                name: "image_not_supported"
                size: 22
                color: AppColors.surfaceForegroundVariant
            }
        }
        Column {
            width: content.width - posterBox.width - content.spacing
            spacing: 0
            Row {
                width: parent.width
                Text {
                    width: parent.width - 26
                    text: card.entry.title || ""
                    color: AppColors.surfaceForeground
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    lineHeight: 1.15
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Item {
                    width: 26
                    height: 24
                    AppBusyIndicator {
                        anchors.centerIn: parent
                        width: 18
                        height: 18
                        visible: card.busy
                        running: card.busy
                    }
                    AppIcon {
                        anchors.centerIn: parent
                        visible: !card.busy
                        name: "play_circle_filled"
                        size: 24
                        color: AppColors.primaryText
                    }
                }
            }
            Item { width: 1; height: 4 }
            Text {
                width: parent.width
                text: card.entry.historyEpisodeLabel || ""
                color: AppColors.primaryText
                font.pixelSize: Math.round(12.5)
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            Item { width: 1; height: 3; visible: statusRow.visible }
            Row {
                id: statusRow
                objectName: "recentHistoryStatusRow"
                visible: card.positionLabel.length > 0 || !card.busy
                width: parent.width
                spacing: 6
                Text {
                    objectName: "recentHistoryStatus"
                    width: parent.width - clearBox.width - 6
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.entry.historyStatus || ""
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: Math.round(11.5)
                    elide: Text.ElideRight
                }
                Item {
                    id: clearBox
                    width: 26
                    height: 24
                    AppIcon {
                        anchors.centerIn: parent
                        visible: !card.busy
                        name: "delete_sweep"
                        size: 17
                        color: AppColors.surfaceForegroundVariant
                    }
                    HoverHandler { id: clearHover }
                    TapHandler {
                        property string sharesPressBecause: "the card's tap leaves presses on the clear button alone"
                        enabled: !card.busy
                        onTapped: card.cleared()
                    }
                    ToolTip.visible: clearHover.hovered && !card.busy
                    ToolTip.text: qsTr("Очистить прогресс")
                    ToolTip.delay: 500
                }
            }
            Item { width: 1; height: 5; visible: bar.visible }
            Rectangle {
                id: bar
                objectName: "recentHistoryBar"
                visible: card.positionLabel.length > 0
                width: parent.width
                height: 3
                radius: 1.5
                color: AppColors.surfaceNeutral
                Rectangle {
                    width: parent.width * (card.entry.historyBar || 0)
                    height: parent.height
                    radius: 1.5
                    color: AppColors.primary
                }
            }
        }
    }
}
