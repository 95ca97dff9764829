pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The settings screen's offer of a found release: its description and
// change lines; "Позже" only when the release is not mandatory, yet a tap
// outside always closes it. Answers "download" from the download button.
Dialog {
    id: dialog
    objectName: "update_available"
    property string titleText
    property string descriptionText
    property string whatsNewText
    property string downloadText
    property string laterText
    property var changes: []
    property bool mandatory: false
    property var answer: false
    signal done(var result)
    modal: true
    leftPadding: 24
    rightPadding: 24
    anchors.centerIn: parent
    width: Math.min(480, (parent ? parent.width : 480) - 32)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    header: Text {
        objectName: "update_available_title"
        text: dialog.titleText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppColors.surfaceForeground
        font.pixelSize: 20
        font.weight: Font.Black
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
                objectName: "update_description"
                visible: dialog.descriptionText.length > 0
                width: parent.width
                text: dialog.descriptionText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppColors.surfaceForeground
                font.pixelSize: 14
            }
            Item {
                visible: dialog.changes.length > 0
                width: 1
                height: 12
            }
            Text {
                objectName: "whats_new"
                visible: dialog.changes.length > 0
                text: dialog.whatsNewText
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.pixelSize: 15
                font.weight: Font.ExtraBold
                bottomPadding: 8
            }
            Repeater {
                model: dialog.changes
                delegate: Text {
                    required property string modelData
                    width: column.width
                    text: modelData
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: AppColors.surfaceForeground
                    font.pixelSize: 14
                    bottomPadding: 6
                }
            }
        }
    }
    footer: Item {
        implicitHeight: 60
        Row {
            anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
            spacing: 8
            Button {
                objectName: "update_later"
                visible: !dialog.mandatory
                text: dialog.laterText
                flat: true
                onClicked: dialog.close()
            }
            Button {
                objectName: "download_update"
                text: dialog.downloadText
                highlighted: true
                focus: true
                onClicked: {
                    dialog.answer = "download";
                    dialog.close();
                }
            }
        }
    }
    onClosed: dialog.done(dialog.answer)
}
