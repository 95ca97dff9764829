import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Settings

// The extra home tabs: the summary row that opens the picker, "Выбрать
// вкладки" and "Сбросить".
Column {
    id: block
    required property SettingsScreenState settings
    readonly property bool busy: block.settings.extraTabsPickerBusy
    // One sheet at a time.
    property ExtraTabsPicker sheet: null
    objectName: "settings-extra-tabs"
    spacing: 8

    Connections {
        target: block.settings
        function onExtraTabsPickerRequested(options, currentIds, maximum) {
            // Both layouts may hold this section; the shown one answers.
            if (block.sheet || !block.visible)
                return;
            const sheet = pickerComponent.createObject(block.Window.window ? block.Window.window.contentItem : block) as ExtraTabsPicker;
            if (!sheet)
                return;
            block.sheet = sheet;
            const returnFocus = block.Window.activeFocusItem;
            sheet.picked.connect(function(ids) { block.settings.applyExtraTabsPickerResult(ids); });
            sheet.closed.connect(function() {
                // The screen may have gone with the sheet still open.
                if (block)
                    block.sheet = null;
                if (block && returnFocus)
                    returnFocus.forceActiveFocus();
                sheet.destroy();
            });
            sheet.ask(options, currentIds, maximum);
        }
    }
    Component { id: pickerComponent; ExtraTabsPicker {} }

    Item { width: 1; height: 24; Rectangle { anchors.verticalCenter: parent.verticalCenter; width: block.width; height: 1; color: AppColors.outlineVariant } }
    ItemDelegate {
        id: summary
        objectName: "settings-extra-tabs-summary"
        width: block.width
        enabled: !block.busy
        padding: 0
        hoverEnabled: true
        onClicked: block.settings.openExtraTabsPicker()
        contentItem: Row {
            spacing: 14
            AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "add_to_home_screen"; size: 22; color: AppColors.primaryText }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: summary.width - 22 - 24 - 28
                spacing: 2
                Text {
                    width: parent.width
                    text: qsTr("Дополнительные вкладки")
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForeground
                    font.pixelSize: 15
                    font.weight: Font.ExtraBold
                }
                Text {
                    objectName: "settings-extra-tabs-summary-text"
                    width: parent.width
                    text: AppTexts.fill(qsTr("Сейчас: {tabs}. Можно добавить до 5 категорий из раздела «Аниме»."),
                                        { tabs: block.settings.extraTabsSummaryText })
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 13
                }
            }
            Item {
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                AppIcon { anchors.centerIn: parent; visible: !block.busy; name: "chevron_right"; size: 24; color: AppColors.surfaceForegroundVariant }
                BusyIndicator { anchors.centerIn: parent; width: 22; height: 22; visible: block.busy; running: visible }
            }
        }
    }
    Flow {
        width: block.width
        spacing: 10
        Button {
            objectName: "settings-extra-tabs-choose"
            text: qsTr("Выбрать вкладки")
            icon.name: "playlist_add"
            enabled: !block.busy
            onClicked: block.settings.openExtraTabsPicker()
        }
        Button {
            objectName: "settings-extra-tabs-reset"
            text: qsTr("Сбросить")
            icon.name: "restart_alt"
            flat: true
            enabled: AppSettings.homeExtraCategoryTabs.length > 0
            onClicked: block.settings.clearExtraTabs()
        }
    }
}
