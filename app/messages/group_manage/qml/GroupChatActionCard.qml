import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// An action card of the wide layout's right column: the icon in a round
// badge, the title and a subtitle of two lines at most; `highlighted`
// tints it with the accent colour.
ItemDelegate {
    id: card
    property string glyph
    property string title
    property string subtitle
    property bool accent: false
    property bool inert: false
    property real iconSize: 22
    signal activated()

    width: parent ? parent.width : implicitWidth
    focusPolicy: card.inert ? Qt.NoFocus : Qt.StrongFocus
    hoverEnabled: !card.inert
    padding: 14
    Accessible.name: card.title
    Keys.onReturnPressed: card.clicked()
    Keys.onEnterPressed: card.clicked()
    onClicked: if (!card.inert) card.activated()

    background: GroupChatPanelSurface {
        radius: 16
        borderOpacity: 0.18
        highlighted: card.accent
        Rectangle {
            anchors.fill: parent
            color: AppColors.surfaceForeground
            opacity: card.pressed ? 0.08 : (card.hovered ? 0.04 : 0)
        }
        FocusRing { shown: card.visualFocus }
    }
    // No ids below: the content item is deferred.
    contentItem: Row {
        spacing: 12
        opacity: card.enabled ? 1 : 0.45
        Rectangle {
            width: card.iconSize + 16
            height: width
            radius: width / 2
            anchors.verticalCenter: parent.verticalCenter
            color: Qt.alpha(AppColors.primary, card.accent ? 0.22 : 0.12)
            AppIcon { anchors.centerIn: parent; name: card.glyph; size: card.iconSize; color: AppColors.primary }
        }
        Column {
            width: Math.max(0, card.availableWidth - card.iconSize - 16 - 12)
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                width: parent.width
                text: card.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: AppColors.surfaceForeground
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
            Text {
                width: parent.width
                visible: card.subtitle !== ""
                text: card.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: 2
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 13
            }
        }
    }
}
