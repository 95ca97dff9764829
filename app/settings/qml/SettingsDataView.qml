pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Settings

// The data section: the offline data switch and the four clean-ups, each
// with the room its store takes.
Item {
    id: view
    required property SettingsScreenState settings
    objectName: "settings-data"
    implicitHeight: grid.implicitHeight
    readonly property int formCode: view.settings.formFactorCode(FormFactor.isTv, FormFactor.isDesktop, FormFactor.isTablet)

    SettingsSectionGrid {
        id: grid
        width: view.width
        columns: view.settings.sectionGridColumns(view.settings.isCompactLayout(view.formCode, view.Window.width, view.Window.height),
                                                  view.formCode, view.width)
        SettingsCard {
            objectName: "storage"
            icon: "storage"
            title: qsTrId("storage")
            SettingsGroupBox {
                SettingsSwitchRow {
                    objectName: "offline_cache"
                    switchName: "offline_cache_switch"
                    title: qsTrId("offline_cache")
                    subtitle: qsTrId("offline_cache_sub")
                    checked: AppSettings.offlineContentCacheEnabled
                    onSwitched: function(value) { AppSettings.offlineContentCacheEnabled = value; }
                }
                Repeater {
                    model: ["clear_posters", "clear_history", "clear_recent", "clear_offline_cache"]
                    delegate: SettingsNavRow {
                        id: row
                        required property string modelData
                        objectName: row.modelData
                        topPadding: 9
                        bottomPadding: 9
                        title: qsTrId(row.modelData)
                        subtitle: view.settings.storageSizeTexts[row.modelData] || ""
                        onActivated: view.settings.runStorageCleanupFromView(row.modelData)
                    }
                }
            }
        }
    }
}
