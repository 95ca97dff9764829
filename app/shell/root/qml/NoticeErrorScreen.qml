import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui

// Shown when a notice's material cannot be opened.
Rectangle {
    id: page
    objectName: "noticeErrorScreen"
    property string title
    property string message
    // Set by a screen that shows this one inside itself: goes back for it.
    property var backAction: null

    color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground

    NoticeScreenBar {
        id: bar
        width: page.width
    }

    Rectangle {
        objectName: "noticeErrorCard"
        anchors.horizontalCenter: parent.horizontalCenter
        y: bar.height + (page.height - bar.height - height) / 2
        width: Math.min(page.width - 48, 460)
        height: content.implicitHeight + 48
        radius: 24
        color: Qt.alpha(AppColors.errorContainer.a > 0 ? AppColors.errorContainer : AppColors.error, 0.18)
        border.width: 1
        border.color: Qt.alpha(AppColors.error, 0.25)
        ColumnLayout {
            id: content
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 0
            AppIcon {
                Layout.alignment: Qt.AlignHCenter
                name: "error_outline"
                size: 44
                color: AppColors.error
            }
            Item { implicitHeight: 14 }
            Text {
                objectName: "noticeErrorTitle"
                Layout.fillWidth: true
                text: qsTr(page.title)
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: AppColors.surfaceForeground
                font.pixelSize: 20
                font.weight: Font.Black
            }
            Item { implicitHeight: 8 }
            Text {
                objectName: "noticeErrorMessage"
                Layout.fillWidth: true
                text: qsTr(page.message)
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                lineHeight: 1.35
                color: AppColors.surfaceForegroundVariant
            }
            Item { implicitHeight: 18 }
            Button {
                objectName: "noticeErrorBack"
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("Назад")
                icon.name: "arrow_back"
                onClicked: {
                    const goBack = page.backAction;
                    if (goBack)
                        goBack();
                    else if (page.StackView.view && page.StackView.view.depth > 1)
                        page.StackView.view.pop();
                }
            }
        }
    }
}
