import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Settings

// Keeps Chinese titles in the Главная section: a switch row from 330 wide,
// a check box tile below.
Rectangle {
    id: tile
    required property SettingsScreenState settings
    property bool on: AppSettings.mixChinaWithHome
    readonly property bool wide: tile.settings.chinaTileUsesSwitch(tile.width)
    objectName: "settings-china-mix-tile"
    implicitHeight: (tile.wide ? wideContent.implicitHeight : narrowContent.implicitHeight) + 24
    radius: 20
    color: tile.on ? Qt.alpha(AppColors.primary, 0.10) : Qt.alpha(AppColors.surfaceForegroundVariant, 0.05)
    border.width: 1
    border.color: tile.on ? Qt.alpha(AppColors.primary, 0.40) : AppColors.outlineVariant
    Behavior on color { ColorAnimation { duration: 180 } }
    Behavior on border.color { ColorAnimation { duration: 180 } }

    function store(value) { AppSettings.mixChinaWithHome = value; }

    component Copy: Column {
        spacing: 4
        Text {
            width: parent.width
            text: qsTr("Не скрывать Китай с Главной")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppColors.surfaceForeground
            font.pixelSize: 15
            font.weight: Font.Black
        }
        Text {
            width: parent.width
            text: qsTr("Китайские и японские тайтлы будут идти вперемешку в каталоге Главной.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            lineHeight: 1.25
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 13
        }
    }

    Item {
        id: wideContent
        objectName: "settings-china-mix-content"
        visible: tile.wide
        x: 12
        y: 12
        width: tile.width - 24
        implicitHeight: Math.max(wideCopy.implicitHeight, wideSwitch.implicitHeight)
        Switch {
            id: wideSwitch
            objectName: "settings-china-mix-switch"
            anchors.verticalCenter: parent.verticalCenter
            checked: tile.on
            onToggled: {
                const value = wideSwitch.checked;
                wideSwitch.checked = Qt.binding(function() { return tile.on; });
                tile.store(value);
            }
        }
        Copy {
            id: wideCopy
            objectName: "settings-china-mix-copy"
            anchors { left: wideSwitch.right; leftMargin: 10; right: wideChip.left; rightMargin: 10; verticalCenter: parent.verticalCenter }
        }
        SettingsStatusChip {
            id: wideChip
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            on: tile.on
            textOn: "Применено"
            textOff: "Выключено"
        }
    }

    Column {
        id: narrowContent
        visible: !tile.wide
        x: 12
        y: 12
        width: tile.width - 24
        spacing: 6
        Item {
            width: parent.width
            height: 42
            Item {
                width: 48
                height: 42
                CheckBox {
                    id: box
                    objectName: "settings-china-mix-checkbox"
                    anchors.centerIn: parent
                    checked: tile.on
                    onToggled: {
                        const value = box.checked;
                        box.checked = Qt.binding(function() { return tile.on; });
                        tile.store(value);
                    }
                }
            }
            SettingsStatusChip {
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                on: tile.on
                withLabel: false
            }
        }
        Copy { width: parent.width }
    }
    // Beneath the check box, which takes its own presses.
    MouseArea {
        anchors.fill: parent
        z: -1
        enabled: !tile.wide
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.store(!tile.on)
    }
}
