import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile.Views

// One counter of the public profile's activity: the icon and the value on
// top, the label sliding when it does not fit.
Rectangle {
    id: card
    property bool compact: false
    property string icon
    property string label
    property string value
    property bool tappable: false
    signal tapped()

    implicitHeight: card.compact ? 58 : 72
    height: card.implicitHeight
    radius: 14
    color: Qt.rgba(AppColors.surfaceNeutral.r, AppColors.surfaceNeutral.g, AppColors.surfaceNeutral.b, 0.9)
    // A tappable tile is a button for the keyboard too: Tab reaches it and
    // Enter or Space acts, as a tap does.
    FocusableTapCard {
        objectName: "activityStatButton"
        visible: card.tappable
        anchors.fill: parent
        borderRadius: card.radius
        tapAction: card.tappable ? function() { card.tapped(); } : null
        Accessible.role: Accessible.Button
        Accessible.name: qsTr(card.label)
    }
    Row {
        x: 10
        y: card.compact ? 8 : 12
        spacing: 8
        AppIcon { name: card.icon; size: card.compact ? 18 : 20; color: AppColors.primaryText }
        Text {
            objectName: "activityStatValue"
            width: Math.max(0, card.width - 20 - 28)
            text: qsTr(card.value)
            color: AppColors.surfaceForeground
            font.pixelSize: card.compact ? 16 : 18
            font.weight: Font.Bold
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 9
            elide: Text.ElideRight
        }
    }
    MarqueeCaption {
        x: 10
        y: card.height - height - (card.compact ? 7 : 10)
        width: Math.max(0, card.width - 20)
        text: card.label
        pause: 800
        scrollDuration: 3800
    }
}
