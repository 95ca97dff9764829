import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Shell.Home

// An episode of the voice-over player in the continue-watching row: the
// thumbnail, the title with the play icon, "episode · voice-over", the bar
// and the position, the clear button (gone while busy).
Rectangle {
    id: card
    property var entry: ({})
    property bool busy: entry.busy === true
    property real offeredWidth: 400
    property bool dense: false
    property int cardIndex: 0
    signal tapped()
    signal cleared()

    readonly property string imageUrl: entry.imageUrl || ""
    objectName: "kodik-continue-card-" + card.cardIndex
    width: ContinueCardRules.cardWidth(card.offeredWidth, card.dense)
    height: card.dense ? 72 : 88
    radius: card.dense ? 16 : 20
    border.width: 1
    border.color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.22)
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.10) }
        GradientStop { position: 1; color: AppColors.surface }
    }

    SoftShadow {
        objectName: "continue-card-shadow"
        z: -1
        anchors.fill: parent
        cornerRadius: card.radius
        blurRadius: 8
        offsetY: 3
        shadowOpacity: AppColors.dark ? 0.22 : 0.08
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
                const at = card.mapToItem(clear, cardTap.point.position.x, cardTap.point.position.y)
                cardTap.pressOnClear = clear.visible && clear.contains(at)
            }
        }
        onTapped: if (!cardTap.pressOnClear) card.tapped()
    }

    Row {
        anchors.fill: parent
        anchors.leftMargin: card.dense ? 9 : 12
        anchors.rightMargin: card.dense ? 9 : 12
        anchors.topMargin: card.dense ? 7 : 9
        anchors.bottomMargin: card.dense ? 7 : 9
        spacing: card.dense ? 8 : 10

        Rectangle {
            id: thumb
            width: card.dense ? 58 : 70
            height: card.dense ? 42 : 50
            radius: card.dense ? 12 : 14
            anchors.verticalCenter: parent.verticalCenter
            color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.14)
            clip: true
            RoundedClip {
                anchors.fill: parent
                radius: parent.radius
                AppImage {
                    id: thumbImage
                    objectName: "kodikContinueThumbnail"
                    anchors.fill: parent
                    visible: card.imageUrl.length > 0 && !thumbImage.failed
                    source: card.imageUrl
                    filterQuality: AppSettings.trafficSaverEnabled ? 0 : 1
                    decodeWidth: AppSettings.trafficSaverEnabled ? 260 : 0
                }
            }
            AppIcon {
                anchors.centerIn: parent
                visible: !thumbImage.visible
                name: "record_voice_over"
                size: card.dense ? 18 : 22
                color: AppColors.primaryText
            }
        }
        Column {
            width: parent.width - thumb.width - clear.width - 2 * parent.spacing
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Row {
                width: parent.width
                spacing: 4
                Text {
                    width: Math.min(implicitWidth, parent.width - playIcon.width - 4)
                    text: card.entry.title || ""
                    color: AppColors.surfaceForeground
                    font.pixelSize: Math.round(card.dense ? 12.5 : 14.5)
                    font.weight: Font.Black
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                AppIcon {
                    id: playIcon
                    name: "play_circle_fill"
                    size: card.dense ? 20 : 24
                    color: AppColors.primaryText
                }
            }
            Text {
                width: parent.width
                text: card.entry.episodeLine || ""
                color: AppColors.primaryText
                font.pixelSize: Math.round(card.dense ? 11.2 : 13)
                font.weight: Font.ExtraBold
                elide: Text.ElideRight
            }
            Rectangle {
                objectName: "kodikContinueBar"
                width: parent.width
                height: 3
                radius: 1.5
                color: AppColors.surfaceNeutral
                Rectangle {
                    width: parent.width * (card.entry.barShare || 0.04)
                    height: parent.height
                    radius: 1.5
                    color: AppColors.primary
                }
            }
            // 8 under the bar, with the column's spacing on both sides.
            Item { width: 1; height: 4 }
            Text {
                objectName: "kodikContinuePosition"
                width: parent.width
                text: card.entry.positionLabel || ""
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: Math.round(card.dense ? 9.8 : 11)
                elide: Text.ElideRight
            }
        }
        Item {
            id: clear
            width: card.dense ? 28 : 34
            height: width
            anchors.verticalCenter: parent.verticalCenter
            visible: !card.busy
            AppIcon {
                anchors.centerIn: parent
                name: "delete_sweep"
                size: card.dense ? 16 : 18
                color: AppColors.surfaceForegroundVariant
            }
            HoverHandler { id: clearHover }
            TapHandler {
                property string sharesPressBecause: "the card's tap leaves presses on the clear button alone"
                onTapped: card.cleared()
            }
            ToolTip.visible: clearHover.hovered
            ToolTip.text: qsTr("Очистить прогресс")
            ToolTip.delay: 500
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: card.radius
        visible: card.busy
        color: Qt.rgba(1, 1, 1, 0.16)
    }
}
