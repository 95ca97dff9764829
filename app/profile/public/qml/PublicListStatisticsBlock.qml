import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile.Public
import Quorvinel.Profile.Views as Views

// The user's list statistics: a placeholder when the lists are hidden from
// this viewer, else the statistics panel (a later section, placed through
// `panel`) with the comparison for other users' profiles and the last
// failure under it.
Item {
    id: block
    objectName: "publicListStatisticsBlock"
    required property PublicProfileState screenState
    property bool compact: false
    // The statistics panel; it reads `screenState` and `compact`.
    property Component panel: null
    readonly property var shown: block.screenState.profileValue
    readonly property bool hidden: block.shown !== undefined && !block.shown.showLists && !block.screenState.owner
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
        Text {
            visible: !block.panel
            text: qsTr("Статистика по спискам")
            color: AppColors.surfaceForeground
            font.pixelSize: 17
            font.weight: Font.DemiBold
        }
        Loader {
            width: parent.width
            active: block.panel !== null
            sourceComponent: block.panel
        }
        Views.ProfileActionChip {
            objectName: "compareListsButton"
            visible: !block.panel && !block.screenState.owner
            icon: "compare_arrows"
            label: "Анализ совместимости"
            action: block.screenState.compatibilityBusy ? null : function() { block.screenState.compareListsAction(); }
        }
        Text {
            objectName: "listStatisticsError"
            visible: block.screenState.listStatisticsError.trim() !== ""
            width: parent.width
            text: qsTr(block.screenState.listStatisticsError)
            color: AppColors.error
            font.pixelSize: 13
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
    }
}
