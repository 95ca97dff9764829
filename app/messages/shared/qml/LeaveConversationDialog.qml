import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The question before a draft is lost to another conversation: "Перейти"
// answers true; "Отмена", Escape or a tap outside answer false. Destroys
// itself once closed.
Dialog {
    id: dialog
    objectName: "leaveConversationDialog"

    property string heading
    property string message
    property bool confirmed: false

    signal answered(bool go)

    title: qsTr(dialog.heading)
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, (parent ? parent.width : 420) - 32)
    onClosed: {
        dialog.answered(dialog.confirmed)
        dialog.destroy()
    }

    Label {
        width: parent.width
        text: qsTr(dialog.message)
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        spacing: 8
        padding: 12
        Button {
            objectName: "leaveConversationGo"
            text: qsTr("Перейти")
            highlighted: true
            onClicked: { dialog.confirmed = true; dialog.close() }
        }
        Button {
            objectName: "leaveConversationCancel"
            text: qsTr("Отмена")
            flat: true
            onClicked: dialog.close()
        }
    }
}
