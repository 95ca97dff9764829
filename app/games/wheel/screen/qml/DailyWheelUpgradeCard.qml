import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Wheel

// One XP or decoration card: what its prize kind pays now, its stars and the
// progress to the next star.
Rectangle {
    id: card
    property var upgrade: ({})
    property color accent: AppColors.primary
    readonly property color tint: (card.upgrade.accentRarity || "") !== "" ? DailyWheelViews.rarityColor(card.upgrade.accentRarity) : card.accent
    readonly property string iconName: {
        switch (card.upgrade.type) {
        case "xp": return "bolt";
        case "profile_header": return "panorama";
        case "profile_frame": return "filter_frames";
        case "profile_avatar": return "face_retouching_natural";
        case "profile_background": return "wallpaper";
        default: return "auto_awesome";
        }
    }

    objectName: "daily-wheel-upgrade-card"
    implicitHeight: Math.max(44, column.implicitHeight) + 24
    radius: 16
    color: AppColors.card
    border.width: 1
    border.color: Qt.alpha(card.tint, 0.5)

    Rectangle {
        id: badge
        x: 12
        y: 12
        width: 40
        height: 40
        radius: 20
        color: Qt.alpha(card.tint, 0.16)
        AppIcon { anchors.centerIn: parent; name: card.iconName; size: 21; color: card.tint }
    }
    Column {
        id: column
        anchors { left: badge.right; leftMargin: 12; right: parent.right; rightMargin: 12; top: parent.top; topMargin: 12 }
        spacing: 5
        Item {
            width: parent.width
            height: headline.implicitHeight
            Text {
                id: headline
                anchors { left: parent.left; right: stars.left; rightMargin: 8 }
                text: card.upgrade.headline || ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 15
                font.weight: Font.Black
                color: AppColors.surfaceForeground
            }
            Text {
                id: stars
                objectName: "daily-wheel-upgrade-stars"
                anchors.right: parent.right
                text: card.upgrade.stars || ""
                textFormat: Text.PlainText
                font.pixelSize: 14
                color: "#FFD76A"
            }
        }
        Text {
            objectName: "daily-wheel-upgrade-payout"
            width: parent.width
            text: card.upgrade.payout || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: AppColors.surfaceForegroundVariant
        }
        DailyWheelProgressBar {
            width: parent.width
            value: card.upgrade.fraction || 0
            fill: card.tint
        }
        Text {
            width: parent.width
            text: card.upgrade.nextStar || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: AppColors.surfaceForegroundVariant
        }
    }
}
