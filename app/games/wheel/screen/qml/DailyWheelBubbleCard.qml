import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Wheel

// The wheel heroine's speech bubble under the home banner. Everything comes
// from the banner and is redrawn on each tick of its two animations; only
// the close button takes taps.
Item {
    id: card
    property real entrance: 0
    property real ring: 0
    property string line: ""
    property bool compact: false
    property int remainingSpins: 0
    property int maxSpins: 1
    property bool guest: false
    property real screenWidth: 1000
    property var closeAction: null
    // What lies behind the bubble (the page under the overlay), blurred
    // under the panel.
    property Item blurSource: null

    readonly property var frame: DailyWheelBannerRules.frame(card.entrance, card.ring)
    readonly property real pulse: card.frame.pulse
    readonly property real tailInset: DailyWheelBannerRules.tailInset(card.compact)
    readonly property real maxWidth: DailyWheelBannerRules.maxWidth(card.screenWidth, card.compact)
    readonly property string shownLine: DailyWheelBannerRules.cardLine(card.line)
    readonly property string chip: DailyWheelBannerRules.countChip(card.guest, card.remainingSpins, card.maxSpins)
    readonly property real avatarSide: card.compact ? 36 : 42

    objectName: "home-wheel-bubble-card"
    // Room for the tail above and the close button to the right.
    width: panel.width + 8
    height: panel.height + 6
    opacity: card.frame.opacity
    transform: [
        Scale { xScale: card.frame.scale; yScale: card.frame.scale },
        Translate { y: card.frame.offsetY }
    ]

    // The glow grows with the pulse.
    Rectangle {
        x: panel.x - 3
        y: panel.y - 3
        width: panel.width + 6
        height: panel.height + 6
        radius: panel.radius + 3
        color: Qt.alpha(AppColors.primary, 0.08 + 0.14 * card.pulse)
    }
    BlurredBehind {
        objectName: "home-wheel-bubble-blur"
        visible: card.blurSource !== null
        x: panel.x
        y: panel.y
        width: panel.width
        height: panel.height
        tracked: card
        follow: card.frame
        source: visible ? card.blurSource : null
        radius: panel.radius
        blurRadius: 32
    }
    Rectangle {
        objectName: "home-wheel-bubble-tail"
        x: card.tailInset
        y: 0
        width: 15
        height: 15
        rotation: 45
        color: panel.color
        border.width: 1
        border.color: panel.border.color
    }
    Rectangle {
        id: panel
        y: 6
        readonly property real contentWidth: card.avatarSide + 10 + Math.max(titleText.implicitWidth + (chipPill.visible ? chipPill.width + titleRow.spacing : 0),
                                                                                     fullLine.implicitWidth)
        width: Math.min(card.maxWidth, panel.contentWidth + 24)
        height: Math.max(card.avatarSide, textColumn.implicitHeight) + 20
        radius: 18
        color: Qt.alpha(AppColors.card, 0.96)
        border.width: 1.2
        border.color: Qt.alpha(AppColors.primary, 0.55)

        // Covers the tail's lower half so it reads as part of the panel.
        Rectangle {
            x: card.tailInset - 2
            y: 1
            width: 19
            height: 8
            color: panel.color
        }

        Item {
            id: avatar
            x: 12
            y: 10
            width: card.avatarSide
            height: card.avatarSide
            DailyWheelSweepRing {
                objectName: "home-wheel-bubble-avatar-ring"
                anchors.fill: parent
                radius: width / 2
                turn: card.ring
                colors: [AppColors.primary, AppColors.secondary, Qt.alpha(AppColors.primary, 0.35), AppColors.primary]
            }
            Rectangle {
                anchors.centerIn: parent
                width: parent.width - 6
                height: width
                radius: width / 2
                color: AppColors.card
                AppIcon {
                    objectName: "home-wheel-bubble-avatar-icon"
                    anchors.centerIn: parent
                    name: card.guest ? "card_giftcard" : "casino"
                    size: card.compact ? 18 : 20
                    color: AppColors.primaryText
                }
            }
        }

        Column {
            id: textColumn
            x: avatar.x + avatar.width + 10
            y: 10
            width: panel.width - x - 14
            spacing: 3
            Row {
                id: titleRow
                spacing: 6
                width: textColumn.width
                Text {
                    id: titleText
                    objectName: "home-wheel-bubble-title"
                    width: Math.min(implicitWidth, titleRow.width - (chipPill.visible ? chipPill.width + titleRow.spacing : 0))
                    anchors.verticalCenter: parent.verticalCenter
                    text: DailyWheelBannerRules.cardTitle(card.guest)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: AppColors.surfaceForeground
                    font.pixelSize: card.compact ? 12 : 13
                    font.weight: Font.Bold
                }
                Rectangle {
                    id: chipPill
                    objectName: "home-wheel-bubble-count"
                    visible: card.chip.length > 0
                    anchors.verticalCenter: parent.verticalCenter
                    width: chipText.implicitWidth + 10
                    height: 16
                    radius: 8
                    color: Qt.alpha(AppColors.primary, 0.16)
                    Text {
                        id: chipText
                        anchors.centerIn: parent
                        text: card.chip
                        textFormat: Text.PlainText
                        color: AppColors.primaryText
                        font.pixelSize: 10
                        font.weight: Font.Bold
                    }
                }
            }
            Item {
                width: textColumn.width
                height: fullLine.height
                // The whole line sizes the card, so it does not grow as it types.
                Text {
                    id: fullLine
                    visible: false
                    width: parent.width
                    text: card.shownLine + "  ▾"
                    textFormat: Text.PlainText
                    wrapMode: typed.wrapMode
                    maximumLineCount: typed.maximumLineCount
                    font: typed.font
                }
                Text {
                    id: typed
                    objectName: "home-wheel-bubble-line"
                    readonly property int shownCount: DailyWheelBannerRules.typedCount(card.shownLine.length, card.ring)
                    width: parent.width
                    text: DailyWheelBannerRules.typedMarkup(card.shownLine, card.ring, AppColors.primary)
                    textFormat: Text.StyledText
                    wrapMode: Text.Wrap
                    maximumLineCount: card.compact ? 2 : 3
                    color: AppColors.surfaceForeground
                    font.pixelSize: card.compact ? 12 : 13
                }
                // The line fades out where it overflows.
                Rectangle {
                    visible: fullLine.truncated
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    width: Math.min(parent.width, 48)
                    height: typed.font.pixelSize * 1.4
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: Qt.alpha(panel.color, 0) }
                        GradientStop { position: 1; color: panel.color }
                    }
                }
            }
        }

        AppIcon {
            objectName: "home-wheel-bubble-sparkle"
            x: panel.width - 36
            y: 5
            name: "auto_awesome"
            size: 14
            color: AppColors.primaryText
            rotation: card.frame.sparkleAngle * 180 / Math.PI
        }
    }

    Rectangle {
        id: closeButton
        objectName: "home-wheel-bubble-close"
        width: 22
        height: 22
        radius: 11
        x: panel.width - 12
        y: panel.y - 8
        color: AppColors.card
        border.width: 1
        border.color: Qt.alpha(AppColors.primary, 0.45)
        AppIcon {
            anchors.centerIn: parent
            name: "close"
            size: 14
            color: AppColors.surfaceForegroundVariant
        }
        MouseArea {
            objectName: "home-wheel-bubble-close-tap"
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                const action = card.closeAction;
                if (typeof action === "function")
                    action();
            }
        }
    }
}
