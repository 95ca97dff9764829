import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Profile.Public

// A top place of the previous month by profile views (places 1 to 10).
Rectangle {
    id: badge
    objectName: "public-profile-previous-month-rank-award"
    property int position: 0
    readonly property var look: PublicProfileSectionRules.previousMonthBadge(badge.position)
    readonly property bool shown: badge.look.shown === true
    readonly property color placeColor: badge.shown ? badge.look.color : AppColors.outline

    visible: badge.shown
    implicitHeight: badge.shown ? 58 : 0
    height: badge.implicitHeight
    radius: 14
    color: Qt.rgba(badge.placeColor.r, badge.placeColor.g, badge.placeColor.b, 0.14)
    border.width: 1
    border.color: Qt.rgba(badge.placeColor.r, badge.placeColor.g, badge.placeColor.b, 0.4)
    Rectangle {
        id: circle
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 38
        height: 38
        radius: 19
        color: Qt.rgba(badge.placeColor.r, badge.placeColor.g, badge.placeColor.b, badge.look.outlined === true ? 0.08 : 0.22)
        border.width: badge.look.outlined === true ? 1.5 : 0
        border.color: badge.placeColor
        // The first place's trophy is filled, the second's and third's
        // outlined; the medal of the others is the font's glyph.
        RankTrophyIcon {
            objectName: "previousMonthTrophy"
            anchors.centerIn: parent
            visible: badge.shown && badge.look.icon === "emoji_events"
            filled: badge.look.outlined !== true
            size: 22
            color: badge.placeColor
        }
        AppIcon {
            objectName: "previousMonthMedal"
            anchors.centerIn: parent
            visible: badge.shown && badge.look.icon !== "emoji_events"
            name: badge.shown ? badge.look.icon : ""
            size: 22
            color: badge.placeColor
        }
    }
    Column {
        x: circle.x + circle.width + 10
        width: Math.max(0, badge.width - x - 10)
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            objectName: "previousMonthTitle"
            width: parent.width
            text: AppTexts.fill(qsTr("Топ-{position} прошлого месяца"), { position: badge.position })
            color: badge.placeColor
            font.pixelSize: 14
            font.weight: Font.Bold
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            text: AppTexts.fill(qsTr("Занял {position} место по просмотрам профиля"), { position: badge.position })
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 12
            elide: Text.ElideRight
        }
    }
}
