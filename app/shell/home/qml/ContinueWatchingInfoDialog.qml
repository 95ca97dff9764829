import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// "Что это за блок?": what the continue-watching block shows; "Понятно"
// closes it.
Dialog {
    id: info
    objectName: "continueWatchingInfoDialog"
    property string text: ""
    property string buttonLabel: ""
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, (parent ? parent.width : 420) - 48)
    modal: true
    // The title stands first in the content, not in a header too.
    header: null
    contentItem: Column {
        spacing: 12
        Text {
            width: info.availableWidth
            text: info.title
            color: AppColors.surfaceForeground
            font.pixelSize: 17
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }
        Text {
            width: info.availableWidth
            text: info.text
            wrapMode: Text.Wrap
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: Math.round(13.5)
        }
        Button {
            objectName: "continueWatchingInfoClose"
            anchors.right: parent.right
            text: info.buttonLabel
            onClicked: info.close()
        }
    }
}
