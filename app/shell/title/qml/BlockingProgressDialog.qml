import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A modal spinner while a title is fetched; a tap outside does not close it.
Popup {
    id: dialog
    objectName: "blocking-progress-dialog"
    modal: true
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: parent
    padding: 24
    background: Rectangle {
        radius: 18
        color: AppColors.dialog
    }
    contentItem: BusyIndicator {
        running: dialog.visible
    }
}
