import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// The neutral pill with a play glyph and the current episode label, as
// wide as the widest of its samples so the badges of a grid line up.
Item {
    id: badge
    property string label
    property bool small: false
    property real maximumWidth: 240

    readonly property string trimmed: badge.label.trim()
    readonly property real sidePadding: badge.small ? 6 : 8
    readonly property real verticalPadding: badge.small ? 3 : 5
    readonly property real glyphSize: badge.small ? 11.5 : 14
    readonly property real gap: badge.small ? 2.5 : 4
    readonly property real outerWidth: CatalogCards.episodeBadgeWidth(badge.trimmed, badge.small, badge.maximumWidth,
                                                                       measure.font)

    objectName: "episodeLabelBadge"
    visible: badge.trimmed.length > 0
    implicitWidth: badge.outerWidth
    implicitHeight: badge.trimmed.length > 0 ? Math.max(badge.glyphSize, measure.implicitHeight)
                                               + 2 * badge.verticalPadding : 0

    // The badge's text style, for measuring.
    Text {
        id: measure
        visible: false
        text: badge.trimmed
        // Fractional sizes: pixel sizes are whole, point sizes are not.
        font.pointSize: (badge.small ? 7.6 : 9.8) * 72
                        / (badge.Screen.logicalPixelDensity > 0 ? badge.Screen.logicalPixelDensity * 25.4 : 96)
        font.weight: Font.Bold
        lineHeight: 1.0
    }
    SoftShadow {
        anchors.fill: parent
        shadowOpacity: 0.22
        blurRadius: 4
        cornerRadius: height / 2
        offsetY: 1
    }
    Rectangle {
        objectName: "episodeLabelBadgeFill"
        anchors.fill: parent
        radius: height / 2
        // In the light theme the surface, translucent only over an app backdrop.
        color: AppColors.dark ? "#CC101722"
                              : AppColors.backdropAwareSurface(badge.AppScopes.hasAppBackdrop, AppColors.dark, 0.78, 0.9)
        border.width: 1
        border.color: AppColors.dark ? Qt.rgba(1, 1, 1, 0.12)
                                     : Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.2)
    }
    Item {
        id: inner
        x: badge.sidePadding
        width: Math.max(1, badge.width - 2 * badge.sidePadding)
        height: parent.height
        clip: true
        Row {
            id: row
            spacing: badge.gap
            anchors.verticalCenter: parent.verticalCenter
            transformOrigin: Item.Left
            // Scaled down, never up, to fit.
            scale: row.implicitWidth > inner.width && row.implicitWidth > 0 ? inner.width / row.implicitWidth : 1
            AppIcon {
                name: "play_circle"
                size: badge.glyphSize
                color: AppColors.dark ? "#FF79B6FF" : AppColors.primaryText
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "episodeLabelBadgeText"
                text: qsTr(badge.trimmed)
                font: measure.font
                color: AppColors.dark ? "white" : Qt.rgba(AppColors.surfaceForeground.r, AppColors.surfaceForeground.g,
                                                          AppColors.surfaceForeground.b, 0.9)
                style: AppColors.dark ? Text.Raised : Text.Normal
                styleColor: Qt.rgba(0, 0, 0, 0.3)
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
