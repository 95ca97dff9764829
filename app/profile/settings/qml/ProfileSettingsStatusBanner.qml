import QtQuick
import Quorvinel.Core.Ui

// The success box over a tab: shown and removed at once; one message
// changing into another cross-fades over 180 ms.
Item {
    id: banner
    objectName: "profileSettingsStatus"
    property string message
    // The text the box shows, kept through the fade.
    property string shown: banner.message

    visible: banner.message.length > 0
    implicitHeight: banner.visible ? box.implicitHeight : 0

    onMessageChanged: {
        if (banner.message.length === 0) {
            fade.stop();
            box.opacity = 1;
            banner.shown = "";
            return;
        }
        if (banner.shown.length > 0 && banner.shown !== banner.message) {
            fade.restart();
        } else {
            banner.shown = banner.message;
        }
    }

    SequentialAnimation {
        id: fade
        NumberAnimation { target: box; property: "opacity"; to: 0; duration: 90 }
        PropertyAction { target: banner; property: "shown"; value: banner.message }
        NumberAnimation { target: box; property: "opacity"; to: 1; duration: 90 }
    }

    Rectangle {
        id: box
        width: banner.width
        implicitHeight: row.implicitHeight + 24
        radius: 14
        color: Qt.alpha(AppColors.primary, 0.14)
        border.color: Qt.alpha(AppColors.primary, 0.4)
        border.width: 1
        Row {
            id: row
            x: 14
            y: 12
            width: box.width - 28
            spacing: 10
            AppIcon { name: "check_circle"; size: 20; color: AppColors.primaryText }
            Text {
                objectName: "profileSettingsStatusText"
                width: row.width - 30
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr(banner.shown)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppColors.surfaceForeground
                font.pixelSize: 14
            }
        }
    }
}
