import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Profile
import Quorvinel.Profile.Views

// The own profile's list statistics: the statistics panel with the two
// explanation dialogs; the last failure shows under it while no load runs.
ProfileSectionCard {
    id: section
    objectName: "profileListStatisticsSection"
    required property UserProfileScreenState screenState
    readonly property var shownStatistics: section.screenState.listStatistics

    Column {
        width: parent.width
        spacing: 10
        ProfileListStatisticsPanel {
            width: parent.width
            statistics: section.shownStatistics ?? null
            loadingWithoutData: section.screenState.listStatisticsLoading && !section.shownStatistics
            title: "Статистика по спискам"
            compareTitle: "Анализ совместимости"
            compareOffered: true
            onInfo: infoDialog.open()
            onCompare: compatibilityDialog.open()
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

    ListStatisticsInfoDialog {
        id: infoDialog
        parent: Overlay.overlay
    }
    ProfileInfoDialog {
        id: compatibilityDialog
        objectName: "compatibilityHintDialog"
        parent: Overlay.overlay
        title: "Анализ совместимости"
        text: "Открой профиль другого пользователя и нажми эту кнопку — приложение сравнит ваши списки, покажет процент совпадения и общие тайтлы."
    }
}
