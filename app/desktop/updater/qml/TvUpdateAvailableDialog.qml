import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The TV shell's offer of a newer release: the notes, then "what's new" and
// its change lines; a forced release is not dismissed by a tap outside.
Dialog {
    id: dialog
    objectName: "tvUpdateAvailableDialog"
    property string titleText
    property string bodyText
    property string notes
    property string versionName
    property string tvTitleText
    property string whatsNewText
    property string downloadText
    property var changes: []
    property bool forced: false
    property var answer: false
    signal done(var result)
    modal: true
    leftPadding: 24
    rightPadding: 24
    anchors.centerIn: parent
    width: Math.min(560, (parent ? parent.width : 560) - 64)
    closePolicy: dialog.forced ? Popup.NoAutoClose : (Popup.CloseOnEscape | Popup.CloseOnPressOutside)
    header: Text {
        objectName: "tvUpdateAvailableTitle"
        text: dialog.tvTitleText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppColors.surfaceForeground
        font.pixelSize: 22
        font.weight: Font.DemiBold
        padding: 24
        bottomPadding: 8
    }
    // The dialog's one content child, so the popup takes its implicit size.
    Flickable {
        width: parent ? parent.width : 0
        implicitHeight: Math.min(column.implicitHeight, 360)
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: column
            width: parent.width
            Text {
                objectName: "tvUpdateNotes"
                visible: dialog.notes.length > 0
                width: parent.width
                text: qsTr(dialog.notes)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppColors.surfaceForeground
                font.pixelSize: 16
            }
            Item {
                visible: dialog.notes.length > 0 && dialog.changes.length > 0
                width: 1
                height: 12
            }
            Text {
                visible: dialog.changes.length > 0
                text: dialog.whatsNewText
                color: AppColors.surfaceForeground
                font.pixelSize: 16
                font.weight: Font.ExtraBold
                bottomPadding: 8
            }
            Repeater {
                model: dialog.changes
                delegate: Text {
                    required property string modelData
                    width: parent ? parent.width : 0
                    text: "• " + modelData
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: AppColors.surfaceForeground
                    font.pixelSize: 15
                    bottomPadding: 6
                }
            }
        }
    }
    // The remote's buttons: each shows the focus however it came, and the
    // arrows move between them.
    footer: Item {
        implicitHeight: 80
        Row {
            anchors { right: parent.right; rightMargin: 20; verticalCenter: parent.verticalCenter }
            spacing: 12
            TvActionButton {
                id: later
                objectName: "tvUpdateLaterButton"
                visible: !dialog.forced
                text: qsTr("Позже")
                flat: true
                KeyNavigation.right: download
                onClicked: dialog.close()
            }
            TvActionButton {
                id: download
                objectName: "tvUpdateDownloadButton"
                text: dialog.downloadText
                filled: true
                focus: true
                KeyNavigation.left: later.visible ? later : null
                onClicked: {
                    dialog.answer = "download"
                    dialog.close()
                }
            }
        }
    }
    onClosed: dialog.done(dialog.answer)
}
