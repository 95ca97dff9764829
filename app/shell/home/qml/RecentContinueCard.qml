import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Shell.Home

// A title of the internal player in the continue-watching row: the round
// poster, the title, "Вы на N серии · position", the date, the clear button
// and the chevron. A pure view: `entry` comes from the block.
Rectangle {
    id: card
    property var entry: ({})
    property bool busy: entry.busy === true
    property real offeredWidth: 400
    property bool dense: false
    signal tapped()
    signal cleared()

    readonly property string posterUrl: entry.posterUrl || ""
    objectName: "recent-continue-card-" + (entry.animeId || 0)
    width: ContinueCardRules.cardWidth(card.offeredWidth, card.dense)
    height: card.dense ? 68 : 84
    radius: card.dense ? 16 : 20
    color: AppColors.surface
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
            id: ring
            readonly property real side: card.dense ? 38 : 50
            width: side
            height: side
            radius: side / 2
            anchors.verticalCenter: parent.verticalCenter
            color: AppColors.surfaceNeutral
            border.width: card.dense ? 1.2 : 2.0
            border.color: AppColors.primary
            clip: true
            RoundedClip {
                anchors.fill: parent
                radius: parent.radius
                AppImage {
                    id: poster
                    objectName: "recentContinuePoster"
                    anchors.fill: parent
                    anchors.margins: ring.border.width
                    visible: card.posterUrl.length > 0 && !poster.failed
                    source: card.posterUrl
                    filterQuality: AppSettings.trafficSaverEnabled ? 0 : 1
                    decodeWidth: AppSettings.trafficSaverEnabled ? 240 : 0
                }
            }
            AppIcon {
                anchors.centerIn: parent
                visible: !poster.visible
                name: card.posterUrl.length === 0 ? "play_circle_outline" : "image_not_supported"
                size: card.dense ? 18 : 20
                color: AppColors.primaryText
            }
        }
        Column {
            width: parent.width - ring.width - clear.width - chevron.width - 3 * parent.spacing
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                width: parent.width
                text: card.entry.title || ""
                color: AppColors.surfaceForeground
                font.pixelSize: card.dense ? 13 : 15
                font.weight: Font.ExtraBold
                lineHeight: 1.04
                maximumLineCount: card.dense ? 1 : 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
            }
            Text {
                objectName: "recentContinueEpisodeLine"
                width: parent.width
                text: card.entry.episodeLine || ""
                color: AppColors.primaryText
                font.pixelSize: Math.round(card.dense ? 11.5 : 13.5)
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
            Text {
                objectName: "recentContinueDate"
                width: parent.width
                text: card.entry.dateLabel || ""
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: Math.round(card.dense ? 10.5 : 12)
                elide: Text.ElideRight
            }
        }
        Item {
            id: clear
            width: card.dense ? 28 : 34
            height: width
            anchors.verticalCenter: parent.verticalCenter
            AppIcon {
                anchors.centerIn: parent
                name: "delete_sweep"
                size: card.dense ? 16 : 18
                color: AppColors.surfaceForegroundVariant
                opacity: card.busy ? 0.4 : 1
            }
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
        AppIcon {
            id: chevron
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron_right"
            size: card.dense ? 18 : 24
            opacity: 0.85
            color: AppColors.surfaceForegroundVariant
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: card.radius
        visible: card.busy
        color: Qt.rgba(1, 1, 1, 0.16)
    }
}
