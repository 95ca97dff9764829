import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// The rating on the right of a category card; "—" without a rating.
Rectangle {
    id: badge
    property var rating: undefined
    property bool compact: false
    property color accent: AppColors.primary

    readonly property string ratingText: CatalogCards.ratingText(badge.rating)

    objectName: "category-anime-rating"
    implicitWidth: Math.max(badge.compact ? 54 : 61, row.implicitWidth + 2 * (badge.compact ? 8 : 10))
    implicitHeight: Math.max(badge.compact ? 37 : 40, row.implicitHeight + 16)
    radius: 10
    color: Qt.rgba(badge.accent.r, badge.accent.g, badge.accent.b, AppColors.dark ? 0.30 : 0.11)
    border.width: 1
    border.color: Qt.rgba(badge.accent.r, badge.accent.g, badge.accent.b, AppColors.dark ? 0.42 : 0.22)

    SoftShadow {
        anchors.fill: parent
        z: -1
        visible: AppColors.dark
        color: badge.accent
        shadowOpacity: 0.12
        blurRadius: 10
        cornerRadius: 10
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        AppIcon {
            name: "star"
            size: badge.compact ? 16 : 18
            color: badge.accent
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "categoryAnimeRatingText"
            text: badge.ratingText
            color: AppColors.dark ? "white" : AppColors.surfaceForeground
            font.pixelSize: 14
            font.weight: Font.Black
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
