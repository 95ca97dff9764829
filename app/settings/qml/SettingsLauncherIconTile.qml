import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Settings

// One launcher icon variant: its preview, title and state. Inert in this
// build: the icon changes only in the Android build.
Rectangle {
    id: tile
    property string variant
    property string title
    property string subtitle
    property string icon
    property url preview
    property bool active
    objectName: "settings-launcher-icon-" + tile.variant
    // Inert here, and drawn faded as such: a disabled control to the
    // keyboard, assistive tools and the look checks alike.
    enabled: false
    implicitHeight: content.implicitHeight + 28
    radius: 20
    color: tile.active ? Qt.alpha(AppColors.primary, 0.10) : Qt.alpha(AppColors.surfaceForegroundVariant, 0.05)
    border.width: 1
    border.color: tile.active ? Qt.alpha(AppColors.primary, 0.45) : AppColors.outlineVariant

    Row {
        id: content
        x: 14
        y: 14
        width: tile.width - 28
        spacing: 12
        opacity: 0.62
        Rectangle {
            width: 64
            height: 64
            radius: 16
            clip: true
            color: Qt.alpha(AppColors.primary, 0.16)
            AppIcon { anchors.centerIn: parent; visible: picture.status !== Image.Ready; name: tile.icon; size: 30; color: AppColors.primaryText }
            // The box's clip cuts square: the preview is cut to its corners.
            RoundedClip {
                anchors.fill: parent
                radius: parent.radius
                visible: picture.status === Image.Ready
                Image {
                    id: picture
                    objectName: tile.objectName + "-preview"
                    anchors.fill: parent
                    source: tile.preview
                    fillMode: Image.PreserveAspectCrop
                }
            }
        }
        Column {
            width: content.width - 76
            spacing: 4
            Row {
                spacing: 6
                AppIcon { anchors.verticalCenter: parent.verticalCenter; name: tile.icon; size: 18; color: tile.active ? AppColors.primaryText : AppColors.surfaceForeground }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr(tile.title)
                    textFormat: Text.PlainText
                    color: tile.active ? AppColors.primaryText : AppColors.surfaceForeground
                    font.pixelSize: 15
                    font.weight: Font.Black
                }
            }
            Text {
                width: parent.width
                text: qsTr(tile.subtitle)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 13
            }
            Item {
                width: parent.width
                height: 26
                SettingsStatusChip {
                    objectName: tile.objectName + "-status"
                    anchors.verticalCenter: parent.verticalCenter
                    opacity: tile.active ? 1 : 0
                    visible: opacity > 0
                    on: true
                    textOn: "Активна"
                    Behavior on opacity { NumberAnimation { duration: 150 } }
                }
                Text {
                    objectName: tile.objectName + "-hint"
                    anchors.verticalCenter: parent.verticalCenter
                    opacity: tile.active ? 0 : 1
                    visible: opacity > 0
                    text: qsTr("Нажмите, чтобы применить")
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 13
                    font.weight: Font.ExtraBold
                    Behavior on opacity { NumberAnimation { duration: 150 } }
                }
            }
        }
    }
}
