import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile.Views

// "В коллекции N • доступно A / L" beside a small medal.
Row {
    id: summary
    objectName: "profile-favorites-collection-summary"
    property int entries: 0
    property int available: 0
    property real limit: 0

    spacing: 8
    AppIcon {
        name: "military_tech"
        size: 18
        color: AppColors.primary
    }
    Text {
        objectName: "profile-favorites-collection-summary-text"
        width: Math.max(0, summary.width - 26)
        text: ProfileFavoritesRules.summary(summary.entries, summary.available, summary.limit)
        textFormat: Text.PlainText
        color: AppColors.surfaceForegroundVariant
        font.pixelSize: 13
        wrapMode: Text.Wrap
        maximumLineCount: 4
        elide: Text.ElideRight
    }
}
