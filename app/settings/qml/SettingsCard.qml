import QtQuick
import Quorvinel.Core.Ui

// A titled block of a section: an icon tile, the title and subtitle, then
// the child. The card draws no background of its own.
Column {
    id: card
    property string icon: "tune"
    property string title
    property string subtitle
    default property alias content: body.data
    spacing: 12

    Row {
        width: card.width
        spacing: 12
        Rectangle {
            width: 38
            height: 38
            radius: 14
            color: Qt.alpha(AppColors.primary, 0.12)
            AppIcon { anchors.centerIn: parent; name: card.icon; size: 20; color: AppColors.primaryText }
        }
        Column {
            width: card.width - 50
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Text {
                width: parent.width
                text: qsTr(card.title)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppColors.surfaceForeground
                font.pixelSize: 18
                font.weight: Font.Black
            }
            Text {
                width: parent.width
                visible: card.subtitle.trim().length > 0
                text: qsTr(card.subtitle)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 13
            }
        }
    }
    Item {
        id: body
        width: card.width
        implicitHeight: childrenRect.height
        height: implicitHeight
        onChildrenChanged: {
            for (let i = 0; i < body.children.length; ++i)
                body.children[i].width = Qt.binding(function() { return body.width; });
        }
    }
}
