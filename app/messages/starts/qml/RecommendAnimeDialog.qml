import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Messages.Starts

// The title sheet in a dialog: 780 wide, the window's height minus 56 kept
// within 500..790, 24 from the window's edges. Sending answers true; the
// close button, "Отмена", a tap outside and Escape answer nothing.
Popup {
    id: dialog
    objectName: "recommendAnimeDialog"
    required property RecommendAnimeSheetState state
    signal done(var result)
    property bool answered: false

    modal: true
    padding: 0
    readonly property real roomWidth: (parent ? parent.width : 828) - 48
    readonly property real roomHeight: (parent ? parent.height : 846) - 48
    width: Math.max(0, Math.min(780, dialog.roomWidth))
    height: Math.max(0, Math.min(Math.min(Math.max((parent ? parent.height : 846) - 56, 500), 790), dialog.roomHeight))
    x: parent ? (parent.width - dialog.width) / 2 : 24
    y: parent ? (parent.height - dialog.height) / 2 : 24
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle {
        color: AppColors.dialog
        radius: 22
    }
    onClosed: {
        dialog.state.dispose();
        if (!dialog.answered) dialog.done(null);
    }
    Connections {
        target: dialog.state
        function onSubmitted() {
            dialog.answered = true;
            dialog.done(true);
            dialog.close();
        }
        function onCancelled() {
            dialog.close();
        }
    }

    contentItem: RecommendAnimeSheet {
        clip: true
        sheetState: dialog.state
    }
}
