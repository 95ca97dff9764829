pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Profile
import Quorvinel.Profile.Views

// The own profile's list statistics: the status counts, the watched
// episodes and time and the formats, with the two explanation dialogs; the
// last failure shows under it while no load runs.
ProfileSectionCard {
    id: section
    objectName: "profileListStatisticsSection"
    required property UserProfileScreenState screenState
    readonly property var shownStatistics: section.screenState.listStatistics
    readonly property bool hasStatistics: section.shownStatistics !== undefined && section.shownStatistics !== null
    readonly property var stats: section.hasStatistics ? section.shownStatistics : ({
        total: 0, watching: 0, planned: 0, watched: 0, postponed: 0, dropped: 0, rewatching: 0,
        watchedEpisodes: 0, watchedMinutes: 0, formats: []
    })
    readonly property bool loading: section.screenState.listStatisticsLoading && !section.hasStatistics
    readonly property bool nothingCounted: section.stats.total === 0 && section.stats.watchedEpisodes === 0
                                           && section.stats.watchedMinutes === 0
    readonly property bool wide: section.width >= 720
    readonly property var statuses: [
        { label: "Смотрю", value: section.stats.watching, code: 6 },
        { label: "В планах", value: section.stats.planned, code: 4 },
        { label: "Просмотрено", value: section.stats.watched, code: 1 },
        { label: "Отложено", value: section.stats.postponed, code: 3 },
        { label: "Брошено", value: section.stats.dropped, code: 2 },
        { label: "Пересматриваю", value: section.stats.rewatching, code: 5 }
    ]

    function minutesText(minutes) {
        const hours = Math.floor(minutes / 60);
        return hours > 0 ? AppTexts.fill(qsTr("{hours} ч {minutes} мин"), { hours: hours, minutes: minutes % 60 })
                         : AppTexts.fill(qsTr("{minutes} мин"), { minutes: minutes });
    }

    Column {
        width: parent.width
        spacing: 10
        Row {
            width: parent.width
            spacing: 8
            AppIcon {
                name: "bar_chart"
                size: 20
                color: AppColors.primaryText
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                width: parent.width - 28 - infoButton.width - compareButton.width - 16
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Статистика по спискам")
                color: AppColors.surfaceForeground
                font.pixelSize: 17
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
            AppIcon {
                id: infoButton
                objectName: "listStatisticsInfoButton"
                anchors.verticalCenter: parent.verticalCenter
                name: "info_outline"
                size: 20
                color: AppColors.surfaceForegroundVariant
                HoverHandler { id: infoHover }
                TapHandler { onTapped: infoDialog.open() }
                ToolTip.visible: infoHover.hovered
                ToolTip.text: qsTr("Информация")
            }
            ProfileActionChip {
                id: compareButton
                objectName: "listStatisticsCompareButton"
                icon: "compare_arrows"
                label: section.width < 520 ? "Сравнить" : "Анализ совместимости"
                action: function() { compatibilityDialog.open(); }
            }
        }
        Text {
            text: qsTr("Только по нашим спискам пользователя.")
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 12
        }
        ProgressBar {
            objectName: "listStatisticsLoading"
            visible: section.loading && section.nothingCounted
            width: parent.width
            indeterminate: true
        }
        Text {
            objectName: "listStatisticsEmpty"
            visible: !section.loading && section.nothingCounted
            width: parent.width
            wrapMode: Text.Wrap
            text: qsTr("Статистика появится, когда пользователь начнёт вести списки.")
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 14
        }
        Flow {
            objectName: "listStatisticsStatuses"
            visible: !section.nothingCounted
            width: parent.width
            spacing: 8
            Repeater {
                model: section.statuses
                delegate: Rectangle {
                    id: statusTile
                    required property var modelData
                    objectName: "listStatus-" + statusTile.modelData.code
                    width: section.wide ? (parent.width - 40) / 6 : (parent.width - 16) / 3
                    height: 56
                    radius: 12
                    color: AppColors.inputFill
                    Column {
                        anchors.centerIn: parent
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: String(statusTile.modelData.value)
                            color: AppColors.surfaceForeground
                            font.pixelSize: 17
                            font.weight: Font.Bold
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: qsTr(statusTile.modelData.label)
                            color: AppColors.surfaceForegroundVariant
                            font.pixelSize: 11
                        }
                    }
                }
            }
        }
        Row {
            visible: !section.nothingCounted
            width: parent.width
            spacing: 8
            Repeater {
                model: [
                    { label: "Просмотрено серий", value: String(section.stats.watchedEpisodes), key: "episodes" },
                    { label: "Время просмотра", value: section.minutesText(section.stats.watchedMinutes), key: "minutes" }
                ]
                delegate: Rectangle {
                    id: figure
                    required property var modelData
                    objectName: "listStatisticsCard-" + figure.modelData.key
                    width: (parent.width - 8) / 2
                    height: 58
                    radius: 12
                    color: AppColors.inputFill
                    Column {
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            text: figure.modelData.value
                            color: AppColors.surfaceForeground
                            font.pixelSize: 16
                            font.weight: Font.Bold
                        }
                        Text {
                            text: qsTr(figure.modelData.label)
                            color: AppColors.surfaceForegroundVariant
                            font.pixelSize: 11
                        }
                    }
                }
            }
        }
        Flow {
            objectName: "listStatisticsFormats"
            visible: section.stats.formats.length > 0
            width: parent.width
            spacing: 6
            Repeater {
                model: section.stats.formats
                delegate: Rectangle {
                    id: format
                    required property var modelData
                    width: formatText.implicitWidth + 16
                    height: 26
                    radius: 13
                    color: AppColors.secondaryContainer
                    Text {
                        id: formatText
                        anchors.centerIn: parent
                        text: format.modelData.name + " · " + format.modelData.count
                        textFormat: Text.PlainText
                        color: AppColors.surfaceForeground
                        font.pixelSize: 12
                    }
                }
            }
        }
        Text {
            objectName: "listStatisticsError"
            visible: section.screenState.listStatisticsError.trim() !== "" && !section.screenState.listStatisticsLoading
            width: parent.width
            wrapMode: Text.Wrap
            text: qsTr(section.screenState.listStatisticsError)
            textFormat: Text.PlainText
            color: AppColors.error
            font.pixelSize: 13
        }
    }

    ProfileInfoDialog {
        id: infoDialog
        objectName: "listStatisticsInfoDialog"
        parent: Overlay.overlay
        title: "Информация"
        text: "Для статистики по просмотренным сериям и времени просмотра учитывается только длительность серий тех релизов, которые добавлены в список «Просмотрено». Данные обновляются раз в несколько часов."
    }
    ProfileInfoDialog {
        id: compatibilityDialog
        objectName: "compatibilityHintDialog"
        parent: Overlay.overlay
        title: "Анализ совместимости"
        text: "Открой профиль другого пользователя и нажми эту кнопку — приложение сравнит ваши списки, покажет процент совпадения и общие тайтлы."
    }
}
