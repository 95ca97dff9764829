import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Settings

// Where a player opens in fixed landscape: one line from 360 wide, else the
// icon and the switch above the texts.
Rectangle {
    id: option
    required property SettingsScreenState settings
    property string optionId
    property string icon
    property string title
    property string description
    property bool value
    signal switched(bool value)
    readonly property bool wide: option.settings.landscapeRowIsWide(option.width)
    readonly property string key: "settings-landscape-launch-" + option.optionId
    objectName: option.key
    implicitHeight: (option.wide ? Math.max(44, copy.implicitHeight, toggle.implicitHeight)
                                 : Math.max(44, toggle.implicitHeight) + 10 + copy.implicitHeight) + 28
    radius: 22
    color: option.value ? Qt.alpha(AppColors.primary, 0.14) : Qt.alpha(AppColors.surfaceForegroundVariant, 0.05)
    border.width: 1
    border.color: option.value ? Qt.alpha(AppColors.primary, 0.42) : AppColors.outlineVariant
    Behavior on color { ColorAnimation { duration: 180 } }
    Behavior on border.color { ColorAnimation { duration: 180 } }

    Item {
        objectName: option.key + (option.wide ? "-wide" : "-compact")
        x: 14
        y: 14
        width: option.width - 28
        height: option.height - 28
        Rectangle {
            id: iconTile
            objectName: option.key + "-icon"
            width: 44
            height: 44
            y: option.wide ? (parent.height - height) / 2 : 0
            radius: 16
            color: option.value ? AppColors.primary : Qt.alpha(AppColors.surfaceForegroundVariant, 0.14)
            AppIcon { anchors.centerIn: parent; name: option.icon; size: 22; color: option.value ? AppColors.primaryForeground : AppColors.surfaceForegroundVariant }
        }
        Column {
            id: copy
            objectName: option.key + "-copy"
            x: option.wide ? 44 + 12 : 0
            y: option.wide ? (parent.height - implicitHeight) / 2 : Math.max(44, toggle.implicitHeight) + 10
            width: option.wide ? parent.width - 44 - 12 - 10 - toggle.width : parent.width
            spacing: 3
            Text {
                width: parent.width
                text: qsTr(option.title)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppColors.surfaceForeground
                font.pixelSize: 15
                font.weight: Font.Black
            }
            Text {
                width: parent.width
                text: qsTr(option.description)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                lineHeight: 1.28
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 13
            }
        }
        Switch {
            id: toggle
            objectName: option.key + "-switch"
            x: parent.width - width
            y: option.wide ? (parent.height - height) / 2 : (Math.max(44, height) - height) / 2
            checked: option.value
            onToggled: {
                const picked = toggle.checked;
                toggle.checked = Qt.binding(function() { return option.value; });
                option.switched(picked);
            }
        }
    }
}
