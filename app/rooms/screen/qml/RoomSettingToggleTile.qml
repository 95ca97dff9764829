import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui

// One rooms setting: icon, title, description and its switch; a tap on the
// tile flips it like the switch does. Drawn in the theme's inks, the accent
// while on.
Rectangle {
    id: tile
    // A glyph of the icon font, by name.
    property string icon
    property string title
    property string description
    property bool value: false
    signal toggled(bool value)

    implicitHeight: row.implicitHeight + 24
    radius: 18
    color: tile.value ? Qt.alpha(AppColors.primary, 0.14) : Qt.alpha(AppColors.surfaceForeground, 0.05)
    border.color: tile.value ? AppColors.primary : Qt.alpha(AppColors.surfaceForeground, 0.08)

    TapHandler { onTapped: tile.toggled(!tile.value) }
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: 12
        Rectangle {
            width: 46
            height: 46
            radius: 14
            color: tile.value ? Qt.alpha(AppColors.primary, 0.22) : Qt.alpha(AppColors.surfaceForeground, 0.08)
            AppIcon {
                objectName: "room-setting-icon"
                anchors.centerIn: parent
                name: tile.icon
                size: 22
                color: tile.value ? AppColors.primaryText : AppColors.surfaceForeground
            }
        }
        Column {
            Layout.fillWidth: true
            spacing: 3
            Text {
                width: parent.width
                text: tile.title
                color: AppColors.surfaceForeground
                font.weight: Font.Black
                wrapMode: Text.Wrap
            }
            Text {
                width: parent.width
                text: tile.description
                color: AppColors.surfaceForegroundVariant
                lineHeight: 1.25
                wrapMode: Text.Wrap
            }
        }
        Switch {
            objectName: "room-setting-switch"
            checked: tile.value
            onToggled: tile.toggled(checked)
        }
    }
}
