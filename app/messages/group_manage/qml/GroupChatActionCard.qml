import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// An action card of the wide layout's right column: the icon in a round
// badge, the title and a subtitle of two lines at most; `highlighted`
// tints it with the accent colour.
ItemDelegate {
    id: card
    property string icon
    property string title
    property string subtitle
    property bool highlighted: false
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
        highlighted: card.highlighted
        Rectangle {
            anchors.fill: parent
            color: AppColors.surfaceForeground
            opacity: card.pressed ? 0.08 : (card.hovered ? 0.04 : 0)
        }
        FocusRing { shown: card.visualFocus }
    }
    contentItem: Item {
        implicitHeight: Math.max(badge.height, texts.implicitHeight)
        opacity: card.enabled ? 1 : 0.45
        Rectangle {
            id: badge
            width: card.iconSize + 16
            height: width
            radius: width / 2
            anchors.verticalCenter: parent.verticalCenter
            color: Qt.alpha(AppColors.primary, card.highlighted ? 0.22 : 0.12)
            AppIcon { anchors.centerIn: parent; name: card.icon; size: card.iconSize; color: AppColors.primary }
        }
        Column {
            id: texts
            anchors.left: badge.right
            anchors.leftMargin: 12
            anchors.right: parent.right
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
