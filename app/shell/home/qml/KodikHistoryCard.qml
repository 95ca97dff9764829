import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// A page of the wide dashboard's voice-over history: the thumbnail, the
// title, "episode · voice-over", the bar, the state text, the play circle
// and the clear button; while busy an overlay with a ring and no taps.
Rectangle {
    id: card
    property var entry: ({})
    property bool busy: false
    property int cardIndex: 0
    signal tapped()
    signal cleared()

    readonly property string imageUrl: entry.imageUrl || ""
    objectName: "kodik-history-card-" + card.cardIndex
    // Taller only where a larger text scale needs it.
    height: Math.max(82, info.height + 16)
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
        anchors.fill: parent
        anchors.margins: 8
        spacing: 9
        Rectangle {
            id: thumb
            width: 62
            height: 66
            radius: 13
            clip: true
            color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.14)
            RoundedClip {
                anchors.fill: parent
                radius: parent.radius
                AppImage {
                    id: thumbImage
                    anchors.fill: parent
                    visible: card.imageUrl.length > 0 && !thumbImage.failed
                    source: card.imageUrl
                }
            }
            AppIcon {
                anchors.centerIn: parent
                visible: !thumbImage.visible
                name: "video_collection"
                size: 20
                color: AppColors.primaryText
            }
        }
        Column {
            id: info
            width: parent.width - thumb.width - actions.width - 18
            anchors.verticalCenter: parent.verticalCenter
            Text {
                width: parent.width
                text: card.entry.title || ""
                color: AppColors.surfaceForeground
                font.pixelSize: Math.round(13.5)
                font.weight: Font.Black
                lineHeight: 1.05
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Item { width: 1; height: 3 }
            Text {
                width: parent.width
                text: card.entry.episodeLine || ""
                color: AppColors.primaryText
                font.pixelSize: 12
                font.weight: Font.ExtraBold
                lineHeight: 1.05
                elide: Text.ElideRight
            }
            Item { width: 1; height: 6 }
            Rectangle {
                width: parent.width
                height: 4
                radius: 2
                color: AppColors.surfaceNeutral
                Rectangle {
                    width: parent.width * (card.entry.historyShare || 0.02)
                    height: parent.height
                    radius: 2
                    color: AppColors.primary
                }
            }
            Item { width: 1; height: 4 }
            Text {
                objectName: "kodikHistoryStatus"
                width: parent.width
                text: card.entry.historyStatus || ""
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: Math.round(11.5)
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
        }
        Column {
            id: actions
            width: 28
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            Rectangle {
                width: 28
                height: 28
                radius: 14
                color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.16)
                AppIcon { anchors.centerIn: parent; name: "play_arrow"; size: 20; color: AppColors.primaryText }
            }
            Item {
                id: clearBox
                width: 24
                height: 22
                opacity: card.busy ? 0.4 : 1
                AppIcon { anchors.centerIn: parent; name: "close"; size: 16; color: AppColors.surfaceForegroundVariant }
                HoverHandler { id: clearHover }
                TapHandler {
                    property string sharesPressBecause: "the card's tap leaves presses on the clear button alone"
                    enabled: !card.busy
                    onTapped: card.cleared()
                }
                ToolTip.visible: clearHover.hovered
                ToolTip.text: qsTr("Очистить прогресс")
                ToolTip.delay: 500
            }
        }
    }
    Rectangle {
        objectName: "kodikHistoryBusyLayer"
        anchors.fill: parent
        radius: 14
        visible: card.busy
        color: Qt.rgba(1, 1, 1, 0.18)
        AppBusyIndicator {
            anchors.centerIn: parent
            width: 18
            height: 18
            running: card.busy
        }
    }
}
