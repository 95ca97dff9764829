import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Settings

// The screen and scale section: where the players open in landscape, the
// interface scale and the extra font scale, each with its preview.
Item {
    id: view
    required property SettingsScreenState settings
    objectName: "settings-screen"
    implicitHeight: grid.implicitHeight
    readonly property int formCode: view.settings.formFactorCode(FormFactor.isTv, FormFactor.isDesktop, FormFactor.isTablet)

    SettingsSectionGrid {
        id: grid
        width: view.width
        columns: view.settings.sectionGridColumns(view.settings.isCompactLayout(view.formCode, view.Window.width, view.Window.height),
                                                  view.formCode, view.width)

        SettingsCard {
            objectName: "settings-landscape-card"
            icon: "screen_rotation"
            title: "Настройки экрана"
            subtitle: "Фиксированная горизонталь включается только в выбранных местах. Датчик поворота устройства не используется."
            SettingsGroupBox {
                SettingsLandscapeOption {
                    settings: view.settings
                    optionId: "internal"
                    icon: "play_circle_outline"
                    title: "Серии из списка"
                    description: "При запуске серии из списка внутренний плеер сразу открывается горизонтально."
                    value: AppSettings.forceLandscapeInternalPlayerFromEpisodeList
                    onSwitched: function(value) { AppSettings.forceLandscapeInternalPlayerFromEpisodeList = value; }
                }
                Item { width: 1; height: 12 }
                SettingsLandscapeOption {
                    settings: view.settings
                    optionId: "voice"
                    icon: "record_voice_over"
                    title: "Плеер озвучки"
                    description: "При выборе озвучки плеер сразу открывается в фиксированной горизонтали."
                    value: AppSettings.forceLandscapeVoicePlayer
                    onSwitched: function(value) { AppSettings.forceLandscapeVoicePlayer = value; }
                }
            }
        }

        SettingsCard {
            objectName: "settings-interface-scale-card"
            icon: "open_in_full"
            title: "Масштаб приложения"
            subtitle: "Единый масштаб 50–300%: телефон остаётся телефоном, а на маленьких экранах включается безопасный лимит, чтобы блоки не обрезались."
            SettingsGroupBox {
                SettingsScaleControl {
                    id: interfaceScale
                    settings: view.settings
                    sliderName: "settings-interface-scale"
                    label: "Масштаб интерфейса"
                    value: AppSettings.interfaceScale
                    onCommitted: function(value) { AppSettings.interfaceScale = value; }
                    resetShown: true
                    resetEnabled: AppSettings.interfaceScale !== 1.0 || AppSettings.fontScale !== 1.0
                    onResetClicked: view.settings.resetScales()
                }
                Item { width: 1; height: 8 }
                Rectangle {
                    id: interfacePreview
                    objectName: "settings-interface-preview"
                    readonly property real s: interfaceScale.shownValue
                    implicitHeight: previewColumn.implicitHeight + 24
                    radius: 22
                    color: Qt.alpha(AppColors.surface, 0.30)
                    border.width: 1
                    border.color: AppColors.outlineVariant
                    clip: true
                    Column {
                        id: previewColumn
                        x: 12
                        y: 12
                        width: interfacePreview.width - 24
                        spacing: 8 * interfacePreview.s
                        Row {
                            width: parent.width
                            spacing: 8 * interfacePreview.s
                            Rectangle {
                                width: 32 * interfacePreview.s
                                height: width
                                radius: width / 2
                                color: AppColors.primary
                                Text {
                                    anchors.centerIn: parent
                                    text: "A"
                                    color: AppColors.primaryForeground
                                    font.pixelSize: 14 * interfacePreview.s
                                    font.weight: Font.Black
                                }
                            }
                            Rectangle {
                                width: parent.width - 40 * interfacePreview.s
                                height: leftBubble.implicitHeight + 18 * interfacePreview.s
                                radius: 16 * interfacePreview.s
                                color: Qt.alpha(AppColors.surfaceForegroundVariant, 0.12)
                                Text {
                                    id: leftBubble
                                    anchors { left: parent.left; right: parent.right; leftMargin: 12 * interfacePreview.s; rightMargin: 12 * interfacePreview.s; verticalCenter: parent.verticalCenter }
                                    text: qsTr("Привет! Какой размер удобнее?")
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    color: AppColors.surfaceForeground
                                    font.pixelSize: 13 * interfacePreview.s
                                }
                            }
                        }
                        Item {
                            width: parent.width
                            height: rightBubble.height
                            Rectangle {
                                id: rightBubble
                                objectName: "settings-interface-preview-reply"
                                anchors.right: parent.right
                                width: Math.min(view.settings.interfacePreviewBubbleWidth(parent.width), rightText.implicitWidth + 24 * interfacePreview.s)
                                height: rightText.implicitHeight + 18 * interfacePreview.s
                                radius: 16 * interfacePreview.s
                                color: AppColors.primary
                                Text {
                                    id: rightText
                                    anchors { left: parent.left; right: parent.right; leftMargin: 12 * interfacePreview.s; rightMargin: 12 * interfacePreview.s; verticalCenter: parent.verticalCenter }
                                    text: qsTr("Вот так отлично")
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    color: AppColors.primaryForeground
                                    font.pixelSize: 13 * interfacePreview.s
                                }
                            }
                        }
                    }
                }
                Item { width: 1; height: 4 }
            }
        }

        SettingsCard {
            objectName: "settings-font-scale-card"
            icon: "format_size"
            title: "Дополнительный размер шрифта"
            subtitle: "Тонкая настройка текста поверх общего масштаба. Для обычного режима оставьте 100%."
            SettingsGroupBox {
                SettingsScaleControl {
                    id: fontScale
                    settings: view.settings
                    sliderName: "settings-font-scale"
                    label: "Шрифт отдельно"
                    value: AppSettings.fontScale
                    onCommitted: function(value) { AppSettings.fontScale = value; }
                }
                Item { width: 1; height: 8 }
                Rectangle {
                    id: fontPreview
                    objectName: "settings-font-preview"
                    readonly property real f: fontScale.shownValue
                    // The sample follows the slider, not the scale in effect.
                    AppTextScale.factor: fontPreview.f
                    implicitHeight: Math.max(54, fontTexts.implicitHeight) + 24
                    radius: 22
                    color: Qt.alpha(AppColors.surface, 0.30)
                    border.width: 1
                    border.color: AppColors.outlineVariant
                    clip: true
                    Row {
                        x: 12
                        y: 12
                        width: fontPreview.width - 24
                        spacing: 12
                        Rectangle { width: 74; height: 54; radius: 14; color: Qt.alpha(AppColors.primary, 0.20) }
                        Column {
                            id: fontTexts
                            width: parent.width - 86
                            spacing: 5
                            Text {
                                width: parent.width
                                text: qsTr("Название аниме на главной")
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                color: AppColors.surfaceForeground
                                font.pixelSize: 15
                                font.weight: Font.Black
                            }
                            Text {
                                width: parent.width
                                text: qsTr("Новая серия · рейтинг · жанры")
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                color: AppColors.surfaceForegroundVariant
                                font.pixelSize: 13
                            }
                        }
                    }
                }
                Item { width: 1; height: 4 }
            }
        }
    }
}
