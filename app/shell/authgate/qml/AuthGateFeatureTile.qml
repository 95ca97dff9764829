import QtQuick
import Quorvinel.Core.Ui

// One feature: a round badge with its icon, the title and the text.
Rectangle {
    id: tile
    // A map of icon, title and text.
    property var feature: ({})
    // The grid gives the tile its height (two to a row): the text then ends
    // in an ellipsis where the tile ends, instead of being cut mid-line.
    property bool heightFixed: false

    implicitHeight: Math.max(40, texts.implicitHeight) + 28
    radius: 18
    color: AppColors.card
    border.color: AppColors.outlineVariant
    clip: true

    Rectangle {
        id: badge
        x: 14
        y: 14
        width: 40
        height: 40
        radius: 20
        color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.14)
        AppIcon { anchors.centerIn: parent; name: tile.feature.icon || ""; size: 22; color: AppColors.primaryText }
    }
    Column {
        id: texts
        x: badge.x + badge.width + 12
        y: 14
        width: tile.width - texts.x - 14
        spacing: 4
        Text {
            id: title
            width: texts.width
            text: qsTr(tile.feature.title || "")
            color: AppColors.surfaceForeground
            font.pixelSize: 15
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Text {
            objectName: "authGateFeatureText"
            width: texts.width
            height: tile.heightFixed
                    ? Math.min(implicitHeight, Math.max(0, tile.height - texts.y - title.height - texts.spacing - 12))
                    : implicitHeight
            text: qsTr(tile.feature.text || "")
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 13
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
        }
    }
}
