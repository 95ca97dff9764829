import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Messages.Shared

// One temporary evening photo: from memory while it lives, then the
// "deleted" placeholder; the "failed" one with a retry when space allows.
Item {
    id: view
    objectName: "eveningPhotoView"

    property var attachment: null
    property int fillMode: Image.PreserveAspectCrop
    // The caller's contents for the photo while it loads (it reads the
    // attachment from its own view); none: a small spinner.
    property Component placeholder: null
    readonly property string status: photoState.status

    EveningPhotoViewState {
        id: photoState
        attachment: view.attachment
    }

    Image {
        id: picture
        objectName: "eveningPhotoImage"
        anchors.fill: parent
        visible: photoState.status === "photo"
        source: photoState.imageSource
        fillMode: view.fillMode
        // The decoded picture must not outlive the photo in a cache.
        cache: false
        asynchronous: true
        smooth: false
        onStatusChanged: if (picture.status === Image.Error) photoState.markUndecodable()
    }

    Loader {
        objectName: "eveningPhotoPlaceholderContent"
        anchors.fill: parent
        active: view.placeholder !== null && photoState.status === "loading"
        sourceComponent: view.placeholder
    }
    BusyIndicator {
        objectName: "eveningPhotoProgress"
        anchors.centerIn: parent
        width: 20
        height: 20
        visible: view.placeholder === null && photoState.status === "loading"
        running: visible
    }

    Rectangle {
        id: placeholder
        objectName: "eveningPhotoPlaceholder"
        readonly property bool failed: photoState.status === "failed"
        readonly property var layout: EveningMedia.placeholderLayout(view.width, view.height, placeholder.failed)
        anchors.fill: parent
        visible: photoState.status === "deleted" || placeholder.failed
        color: Qt.alpha(AppColors.surfaceForegroundVariant, 0.12)

        Column {
            anchors.centerIn: parent
            width: parent.width - 16
            spacing: 6
            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: placeholder.failed ? "broken_image" : "timer_off"
                size: placeholder.layout.iconSize
                color: AppColors.surfaceForegroundVariant
            }
            Text {
                objectName: "eveningPhotoLabel"
                width: parent.width
                visible: placeholder.layout.label
                text: photoState.placeholderText
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: AppColors.surfaceForegroundVariant
            }
            Button {
                objectName: "eveningPhotoRetry"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: placeholder.layout.retry
                flat: true
                contentItem: Row {
                    spacing: 4
                    AppIcon { name: "refresh"; size: 18; color: AppColors.primaryText }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Повторить")
                        textFormat: Text.PlainText
                        color: AppColors.primaryText
                        font.pixelSize: 13
                    }
                }
                onClicked: photoState.retry()
            }
        }
        HoverHandler { id: placeholderHover }
        ToolTip.visible: placeholderHover.hovered && placeholder.visible
        ToolTip.text: photoState.placeholderText
    }
}
