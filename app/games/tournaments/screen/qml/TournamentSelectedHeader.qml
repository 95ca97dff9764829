import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// The header above an open tournament: back, the title with its round
// line, "Список", the root's header actions and refresh (disabled, not
// hidden, while a load or an action runs).
Rectangle {
    id: header
    required property TournamentsScreenState state
    property bool compact: false
    property bool showListButton: true
    // The root's header actions, placed in the row in their order.
    property var headerActions: []
    onHeaderActionsChanged: header.placeActions()
    Component.onCompleted: header.placeActions()
    function placeActions() {
        for (let i = 0; i < header.headerActions.length; ++i)
            header.headerActions[i].parent = actionsRow;
    }

    readonly property string shownTitle: header.compact || header.state.detailTitle === "" ? qsTr("Турнир")
                                                                                           : header.state.detailTitle
    objectName: "tournament-selected-header"
    implicitHeight: Math.max(header.compact ? 64 : 76, row.implicitHeight + 16)
    color: AppColors.dark ? "#0B1220" : AppColors.surface

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: AppColors.dark ? "#24324D" : AppColors.outlineVariant
    }

    RowLayout {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        x: 12
        width: header.width - 24
        spacing: 0
        TournamentHeaderIconButton {
            objectName: "tournament-header-back"
            side: header.compact ? 42 : 44
            icon: "arrow_back"
            tooltip: header.state.openedAsPage ? qsTr("Назад к аниме") : qsTr("К списку турниров")
            onActivated: header.state._goBack()
        }
        Item {
            Layout.preferredWidth: header.compact ? 10 : 14
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "tournament-header-title"
                Layout.fillWidth: true
                text: header.shownTitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: header.compact ? 17 : 20
                font.weight: Font.Black
                color: AppColors.surfaceForeground
            }
            Text {
                objectName: "tournament-header-round"
                Layout.fillWidth: true
                visible: !header.compact && header.state.hasDetails
                text: AppTexts.fill(qsTr("Раунд {round} • навигация через кнопку «Список»"), {"round": header.state.headerRound})
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 13
                color: AppColors.surfaceForegroundVariant
            }
        }
        Item {
            visible: header.showListButton
            Layout.preferredWidth: 10
        }
        Button {
            objectName: "tournament-header-list"
            visible: header.showListButton
            flat: true
            contentItem: Row {
                spacing: 6
                AppIcon {
                    name: "format_list_bulleted"
                    size: 18
                    color: AppColors.primaryText
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    text: qsTr("Список")
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: AppColors.primaryText
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            onClicked: header.state._clearSelection()
        }
        Item {
            Layout.preferredWidth: 8
        }
        Row {
            id: actionsRow
            spacing: 8
        }
        Item {
            visible: header.headerActions.length > 0
            Layout.preferredWidth: 8
        }
        TournamentHeaderIconButton {
            objectName: "tournament-header-refresh"
            side: 42
            icon: "refresh"
            tooltip: qsTr("Обновить")
            hasAction: !header.state.isLoading && !header.state.isBusy
            onActivated: header.state.reloadSelected()
        }
    }
}
