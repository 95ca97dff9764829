pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// The anime a character comes from: "Аниме: {title}", one row per entry
// with its year and post id, and "Закрыть".
Dialog {
    id: dialog
    objectName: "tournament-character-anime-dialog"
    property var card: ({})
    property Item focusBefore: null
    readonly property size box: TournamentCreateViews.animeDialogSize(dialog.parent ? dialog.parent.width : 0,
                                                                      dialog.parent ? dialog.parent.height : 0,
                                                                      (dialog.card.animeEntries || []).length)
    parent: Overlay.overlay
    modal: true
    focus: true
    anchors.centerIn: parent
    title: dialog.card.dialogTitle || ""
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: closeButton.forceActiveFocus()
    onClosed: {
        if (dialog.focusBefore)
            dialog.focusBefore.forceActiveFocus();
        dialog.destroy();
    }

    ListView {
        implicitWidth: dialog.box.width
        implicitHeight: dialog.box.height
        clip: true
        model: dialog.card.animeEntries || []
        delegate: Column {
            id: row
            required property var modelData
            required property int index
            width: ListView.view.width
            Rectangle {
                visible: row.index > 0
                width: parent.width
                height: 1
                color: AppColors.outlineVariant
            }
            RowLayout {
                width: parent.width
                height: 56
                spacing: 12
                AppIcon {
                    name: "movie"
                    size: 22
                    color: AppColors.surfaceForegroundVariant
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        Layout.fillWidth: true
                        text: row.modelData.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        color: AppColors.surfaceForeground
                    }
                    Text {
                        Layout.fillWidth: true
                        visible: row.modelData.detail !== ""
                        text: row.modelData.detail
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 12
                        color: AppColors.surfaceForegroundVariant
                    }
                }
            }
        }
    }
    footer: Item {
        implicitHeight: 56
        Button {
            id: closeButton
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            flat: true
            text: qsTr("Закрыть")
            onClicked: dialog.close()
            Keys.onEscapePressed: dialog.close()
        }
    }
}
