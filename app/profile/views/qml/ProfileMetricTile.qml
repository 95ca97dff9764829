import QtQuick
import Quorvinel.Core.Ui

// A counter tile: icon and value on top, the caption below.
Rectangle {
    id: tile
    property string icon
    property string caption
    property string value
    property bool underBackdrop: tile.AppScopes.hasAppBackdrop

    // 72 high; taller only where a larger text scale needs it.
    implicitHeight: Math.max(72, caption.y + caption.height + 10)
    height: tile.implicitHeight
    radius: 16
    color: Qt.rgba(AppColors.surfaceNeutral.r, AppColors.surfaceNeutral.g, AppColors.surfaceNeutral.b,
                   tile.underBackdrop ? 0.55 : 0.9)
    Row {
        id: top
        x: 12
        y: 12
        spacing: 8
        AppIcon { name: tile.icon; size: 20; color: AppColors.primaryText }
        Text {
            objectName: "metricValue"
            text: qsTr(tile.value)
            color: AppColors.surfaceForeground
            font.pixelSize: 18
            font.weight: Font.Bold
            width: Math.max(0, tile.width - 24 - 28)
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 10
        }
    }
    MarqueeCaption {
        id: caption
        x: 12
        y: Math.max(46, top.y + top.height + 4)
        width: Math.max(0, tile.width - 24)
        text: tile.caption
        pause: 800
        scrollDuration: 3800
    }
}
