import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The root screen's offer of a newer release: "Позже" only when the release
// is not forced; a tap outside always closes it.
Dialog {
    id: dialog
    objectName: "updateAvailableDialog"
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
    leftPadding: 20
    rightPadding: 20
    anchors.centerIn: parent
    width: Math.min(460, (parent ? parent.width : 460) - 32)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    header: Text {
        objectName: "updateAvailableTitle"
        text: dialog.titleText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppColors.surfaceForeground
        font.pixelSize: 18
        font.weight: Font.DemiBold
        padding: 20
        bottomPadding: 4
    }
    // The dialog's one content child, so the popup takes its implicit size.
    Flickable {
        width: parent ? parent.width : 0
        implicitHeight: Math.min(body.implicitHeight, 320)
        contentHeight: body.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Text {
            id: body
            objectName: "updateAvailableText"
            width: parent.width
            text: dialog.bodyText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppColors.surfaceForeground
            font.pixelSize: 14
        }
    }
    footer: Item {
        implicitHeight: 56
        Row {
            anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
            spacing: 8
            Button {
                objectName: "updateLaterButton"
                visible: !dialog.forced
                text: qsTr("Позже")
                flat: true
                onClicked: dialog.close()
            }
            Button {
                objectName: "updateDownloadButton"
                text: qsTr("Скачать")
                highlighted: true
                onClicked: {
                    dialog.answer = "download"
                    dialog.close()
                }
            }
        }
    }
    onClosed: dialog.done(dialog.answer)
}
