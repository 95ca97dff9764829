import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A group chat the user is not in, from a forwarded message: its title and,
// for the evening chat, its hours. Joining is the user's choice ("Вступить",
// not offered while the evening chat is closed). Destroys itself once closed.
Dialog {
    id: dialog
    objectName: "groupChatCardDialog"

    // {chatId, title, evening, openNow, openFrom, openTo, timeZone}
    property var card: ({})
    readonly property bool closedEvening: dialog.card.evening === true && dialog.card.openNow !== true

    signal joinRequested()

    title: dialog.card.title || qsTr("Беседа")
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, (parent ? parent.width : 420) - 32)
    onClosed: dialog.destroy()

    Label {
        objectName: "groupChatCardHours"
        visible: dialog.card.evening === true
        width: parent.width
        text: qsTr("Вечерний чат сейчас закрыт") + " · " + (dialog.card.openFrom || "") + "–" + (dialog.card.openTo || "")
              + " " + (dialog.card.timeZone || "")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }

    footer: Row {
        layoutDirection: Qt.RightToLeft
        spacing: 8
        padding: 12
        Button {
            objectName: "groupChatCardJoin"
            visible: !dialog.closedEvening
            text: qsTr("Вступить")
            highlighted: true
            onClicked: { dialog.joinRequested(); dialog.close() }
        }
        Button {
            text: qsTr("Закрыть")
            flat: true
            onClicked: dialog.close()
        }
    }
}
