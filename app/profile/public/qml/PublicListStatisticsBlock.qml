import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Profile
import Quorvinel.Profile.Public
import Quorvinel.Profile.Views

// The user's list statistics: a placeholder when the lists are hidden from
// this viewer, else the statistics panel with the comparison for other
// users' profiles and the last failure under it.
Item {
    id: block
    objectName: "publicListStatisticsBlock"
    required property PublicProfileState screenState
    // The desktop dashboard row.
    property bool compact: false
    readonly property var shown: block.screenState.profileValue
    readonly property bool hidden: block.shown !== undefined && !block.shown.showLists && !block.screenState.owner
    readonly property var statistics: block.screenState.listAnalytics
    readonly property bool backdrop: {
        // Read first, so the binding follows every rebuild.
        if (block.screenState.buildGeneration < 0) return false;
        return block.screenState.cardsUnderBackdrop();
    }

    implicitHeight: block.hidden ? placeholder.implicitHeight : column.implicitHeight + 32

    HiddenSectionCard {
        id: placeholder
        visible: block.hidden
        width: block.width
        title: "Статистика по спискам"
        text: "Пользователь скрыл статистику списков"
        backdrop: block.backdrop
    }
    PublicProfileSectionCard {
        anchors.fill: parent
        visible: !block.hidden
        backdrop: block.backdrop
    }
    Column {
        id: column
        visible: !block.hidden
        x: 16
        y: 16
        width: block.width - 32
        spacing: 10
        ProfileListStatisticsPanel {
            width: parent.width
            statistics: block.statistics
            loadingWithoutData: block.screenState.listAnalyticsLoading && !block.statistics
            analysing: block.screenState.compatibilityLoading
            desktop: block.compact
            title: "Статистика по спискам"
            compareTitle: "Анализ совместимости"
            compareOffered: !block.screenState.owner
            onCompare: block.screenState.compareListsAction()
            onInfo: infoDialog.open()
        }
        Text {
            objectName: "listStatisticsError"
            // The last failure, until a new load runs.
            visible: block.screenState.listStatisticsError.trim() !== "" && !block.screenState.listAnalyticsLoading
            width: parent.width
            text: qsTr(block.screenState.listStatisticsError)
            color: AppColors.error
            font.pixelSize: 13
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
    }
    ListStatisticsInfoDialog {
        id: infoDialog
        parent: Overlay.overlay
    }
}
