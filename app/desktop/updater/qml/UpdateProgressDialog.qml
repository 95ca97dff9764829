import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Desktop.Updater

// The download under way: a bar (indeterminate until a share is known), the
// status line and "Отмена"; nothing closes it but the run.
Dialog {
    id: dialog
    objectName: "updateProgressDialog"
    property UpdateDownloadState downloadState
    signal done(var result)
    modal: true
    leftPadding: 20
    rightPadding: 20
    anchors.centerIn: parent
    width: Math.min(420, (parent ? parent.width : 420) - 32)
    closePolicy: Popup.NoAutoClose
    header: Text {
        objectName: "updateProgressTitle"
        text: dialog.downloadState ? dialog.downloadState.title : ""
        textFormat: Text.PlainText
        color: AppColors.surfaceForeground
        font.pixelSize: 18
        font.weight: Font.DemiBold
        padding: 20
        bottomPadding: 4
    }
    contentItem: Column {
        spacing: 12
        // Nothing holds the focus when it opens; a remote's first arrow
        // brings it to "Отмена", the one control (a TV has no Tab key).
        focus: true
        Keys.onPressed: event => {
            const arrow = event.key === Qt.Key_Up || event.key === Qt.Key_Down || event.key === Qt.Key_Left
                          || event.key === Qt.Key_Right;
            if (arrow && cancelButton.visible && cancelButton.enabled) {
                event.accepted = true;
                cancelButton.forceActiveFocus(Qt.TabFocusReason);
            }
        }
        ProgressBar {
            objectName: "updateProgressBar"
            width: parent.width
            from: 0
            to: 1
            indeterminate: !dialog.downloadState || dialog.downloadState.progress <= 0
            value: dialog.downloadState ? dialog.downloadState.progress : 0
        }
        Text {
            objectName: "updateProgressStatus"
            width: parent.width
            text: dialog.downloadState ? dialog.downloadState.statusText : ""
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 14
        }
    }
    footer: Item {
        implicitHeight: 56
        Button {
            id: cancelButton
            objectName: "updateCancelButton"
            anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
            visible: !!dialog.downloadState && !dialog.downloadState.launching
            enabled: !!dialog.downloadState && !dialog.downloadState.cancelling
            text: dialog.downloadState && dialog.downloadState.cancelling ? qsTr("Отмена...") : qsTr("Отмена")
            flat: true
            onClicked: dialog.downloadState.cancel()
        }
    }
    Connections {
        target: dialog.downloadState
        function onChanged() {
            if (dialog.downloadState.closed) dialog.close()
        }
    }
    onOpened: if (dialog.downloadState && dialog.downloadState.closed) dialog.close()
    onClosed: dialog.done(true)
}
