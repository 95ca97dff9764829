import QtQuick
import Quorvinel.Core.Ui

// The success box over a tab: shown and removed at once; one message
// changing into another cross-fades over 180 ms, the old text fading out
// while the new one fades in.
Item {
    id: banner
    objectName: "profileSettingsStatus"
    property string message
    // The text in front, the one the box stands for.
    readonly property string shown: banner.frontIsA ? textA.sourceText : textB.sourceText
    property bool frontIsA: true

    visible: banner.message.length > 0
    implicitHeight: banner.visible ? box.implicitHeight : 0

    onMessageChanged: {
        fade.stop();
        const front = banner.frontIsA ? textA : textB;
        const back = banner.frontIsA ? textB : textA;
        if (banner.message.length > 0 && front.sourceText.length > 0 && front.sourceText !== banner.message) {
            back.sourceText = banner.message;
            banner.frontIsA = !banner.frontIsA;
            fade.incoming = back;
            fade.outgoing = front;
            fade.restart();
            return;
        }
        front.sourceText = banner.message;
        front.opacity = 1;
        back.opacity = 0;
        back.sourceText = "";
    }

    ParallelAnimation {
        id: fade
        property Item incoming: textB
        property Item outgoing: textA
        NumberAnimation { target: fade.incoming; property: "opacity"; from: 0; to: 1; duration: 180 }
        NumberAnimation { target: fade.outgoing; property: "opacity"; from: 1; to: 0; duration: 180 }
    }

    component BannerText: Text {
        property string sourceText
        width: parent ? parent.width : 0
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        text: qsTr(sourceText)
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppColors.surfaceForeground
        font.pixelSize: 14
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
            Item {
                width: row.width - 30
                implicitHeight: Math.max(banner.frontIsA ? textA.implicitHeight : textB.implicitHeight, 20)
                height: implicitHeight
                BannerText {
                    id: textA
                    objectName: banner.frontIsA ? "profileSettingsStatusText" : "profileSettingsStatusTextLeaving"
                }
                BannerText {
                    id: textB
                    objectName: banner.frontIsA ? "profileSettingsStatusTextLeaving" : "profileSettingsStatusText"
                    opacity: 0
                }
            }
        }
    }
}
