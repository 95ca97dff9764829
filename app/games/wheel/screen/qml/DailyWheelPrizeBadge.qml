import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Games.Wheel

// A still picture of a prize: its kind's icon in its rarity's colour.
Rectangle {
    id: badge
    property var prize: ({})
    property real size: 44
    readonly property color tint: DailyWheelViews.rarityColor(badge.prize.rarity || "")

    width: badge.size
    height: badge.size
    radius: badge.size / 3
    color: Qt.alpha(badge.tint, 0.16)
    border.width: 1
    border.color: Qt.alpha(badge.tint, 0.5)
    AppIcon {
        anchors.centerIn: parent
        size: badge.size * 0.55
        color: badge.tint
        name: {
            const t = badge.prize.type || "";
            if (t === "xp") return "bolt";
            if (t === "bonus_spins") return "casino";
            if (t === "profile_header") return "panorama";
            if (t === "profile_frame") return "filter_frames";
            if (t === "profile_avatar") return "face";
            if (t === "profile_background") return "wallpaper";
            return "redeem";
        }
    }
}
