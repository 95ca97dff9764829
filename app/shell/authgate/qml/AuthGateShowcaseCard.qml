import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.AuthGate

// A preview of what the screen holds after signing in; it reacts to nothing.
Rectangle {
    id: card
    required property AuthGatePanelState content

    implicitHeight: Math.max(56, texts.implicitHeight) + 24
    radius: 18
    color: AppColors.surfaceNeutral

    Rectangle {
        id: tile
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 44
        height: 44
        radius: 12
        color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.18)
        AppIcon { anchors.centerIn: parent; name: card.content.icon; size: 24; color: AppColors.primaryText }
    }
    Column {
        id: texts
        x: tile.x + tile.width + 12
        width: card.width - texts.x - 12 - 24 - 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: texts.width
            text: qsTr(card.content.showcaseTitle)
            color: AppColors.surfaceForeground
            font.pixelSize: 15
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Text {
            width: texts.width
            text: qsTr(card.content.showcaseSubtitle)
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 13
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
    AppIcon {
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "arrow_forward"
        size: 22
        color: AppColors.surfaceForegroundVariant
    }
}
