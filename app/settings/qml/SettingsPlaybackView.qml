import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Settings

// The playback section: the default player and quality, autoplay and the
// traffic saver.
Item {
    id: view
    required property SettingsScreenState settings
    objectName: "settings-playback"
    implicitHeight: grid.implicitHeight
    readonly property int formCode: view.settings.formFactorCode(FormFactor.isTv, FormFactor.isDesktop, FormFactor.isTablet)

    SettingsSectionGrid {
        id: grid
        width: view.width
        columns: view.settings.sectionGridColumns(view.settings.isCompactLayout(view.formCode, view.Window.width, view.Window.height),
                                                  view.formCode, view.width)
        SettingsCard {
            objectName: "settings-playback-card"
            icon: "play_arrow"
            title: qsTrId("playback")
            subtitle: "Все настройки, отвечающие за воспроизведение."
            SettingsGroupBox {
                SettingsSegmentedChoice {
                    objectName: "settings-default-player"
                    label: qsTrId("default_player")
                    options: [{ value: "internal", label: qsTrId("player_internal") }, { value: "voice", label: qsTrId("player_voice") }]
                    value: AppSettings.defaultPlayerMode
                    onChosen: function(value) {
                        if (value.length > 0)
                            AppSettings.defaultPlayerMode = value;
                    }
                }
                SettingsSegmentedChoice {
                    objectName: "settings-default-quality"
                    label: qsTrId("default_quality")
                    subtitle: "При отсутствии качества будет выбран ближайший доступный вариант."
                    options: [{ value: "auto", label: "Авто" }, { value: "1080", label: "1080p" }, { value: "720", label: "720p" },
                              { value: "480", label: "480p" }, { value: "360", label: "360p" }]
                    value: AppSettings.defaultQuality
                    onChosen: function(value) { AppSettings.defaultQuality = value; }
                }
                SettingsSwitchRow {
                    switchName: "settings-autoplay-next"
                    title: qsTrId("autoplay_next")
                    subtitle: "После окончания серии автоматически включать следующую."
                    checked: AppSettings.autoplayNextEpisode
                    onSwitched: function(value) { AppSettings.autoplayNextEpisode = value; }
                }
                SettingsSwitchRow {
                    switchName: "settings-traffic-saver"
                    title: qsTrId("traffic_saver")
                    subtitle: qsTrId("traffic_saver_sub")
                    checked: AppSettings.trafficSaverEnabled
                    onSwitched: function(value) { AppSettings.trafficSaverEnabled = value; }
                }
            }
        }
    }
}
