import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A list that failed to load, in place of the list: the title, the message
// and the owner's action (its "Повторить" button).
Rectangle {
    id: card
    property string title
    property string message
    default property alias action: holder.data
    // With a retry action and no view of its own, the card shows "Повторить".
    property var retryAction: null

    objectName: "inlineLoadErrorCard"
    implicitHeight: column.implicitHeight + 48
    radius: 28
    color: AppColors.surface
    border.width: 1
    border.color: Qt.rgba(AppColors.outlineVariant.r, AppColors.outlineVariant.g, AppColors.outlineVariant.b, 0.6)

    Column {
        id: column
        x: 24
        y: 24
        width: card.width - 48
        Text {
            objectName: "inlineLoadErrorTitle"
            width: parent.width
            text: qsTr(card.title)
            color: AppColors.surfaceForeground
            font.pixelSize: 22
            font.weight: Font.Black
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 10 }
        Text {
            objectName: "inlineLoadErrorMessage"
            width: parent.width
            text: qsTr(card.message)
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 16
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 18 }
        Item {
            id: holder
            width: parent.width
            implicitHeight: childrenRect.height
            height: implicitHeight
        }
        Button {
            objectName: "inlineLoadErrorRetry"
            visible: typeof card.retryAction === "function"
            text: qsTr("Повторить")
            onClicked: {
                const retry = card.retryAction;
                if (typeof retry === "function")
                    retry();
            }
        }
    }
}
