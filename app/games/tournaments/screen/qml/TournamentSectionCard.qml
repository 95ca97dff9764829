import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Quorvinel.Core.Ui

// The rounded card around one section of an open tournament: an icon, the
// title, an optional subtitle and trailing view, then the content. Callers
// pass texts already translated.
Rectangle {
    id: card
    property string title
    property string subtitle
    property string icon: "emoji_events"
    property Component trailing: null
    // A trailing view made by the caller (kept in the caller's context).
    property Item trailingItem: null
    default property alias content: body.data

    radius: 20
    color: AppColors.dark ? "#0F172A" : AppColors.surface
    border.color: AppColors.dark ? "#24324D" : AppColors.outlineVariant
    border.width: 1
    implicitHeight: column.implicitHeight + 32
    onTrailingItemChanged: {
        if (card.trailingItem)
            card.trailingItem.parent = trailingSlot;
    }

    // The soft shadow under the card: a glow of the card's shape, dropped a
    // little and drawn below the card's fill.
    RectangularGlow {
        objectName: "tournament-section-shadow"
        z: -1
        y: 6
        width: card.width
        height: card.height
        glowRadius: 14
        spread: 0.05
        cornerRadius: card.radius + glowRadius
        color: AppColors.dark ? Qt.rgba(0, 0, 0, 0.42) : Qt.rgba(15 / 255, 23 / 255, 42 / 255, 0.10)
    }

    Column {
        id: column
        x: 16
        y: 16
        width: card.width - 32
        spacing: 12

        RowLayout {
            width: parent.width
            spacing: 10
            AppIcon {
                name: card.icon
                size: 22
                color: AppColors.primaryText
                Layout.alignment: Qt.AlignTop
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "tournament-section-title"
                    Layout.fillWidth: true
                    text: card.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 17
                    font.weight: Font.DemiBold
                    color: AppColors.surfaceForeground
                }
                Text {
                    objectName: "tournament-section-subtitle"
                    Layout.fillWidth: true
                    visible: card.subtitle !== ""
                    text: card.subtitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    color: AppColors.surfaceForegroundVariant
                }
            }
            Loader {
                active: card.trailing !== null
                visible: active
                sourceComponent: card.trailing
            }
            Item {
                id: trailingSlot
                visible: card.trailingItem !== null
                implicitWidth: card.trailingItem ? card.trailingItem.implicitWidth : 0
                implicitHeight: card.trailingItem ? card.trailingItem.implicitHeight : 0
            }
        }

        Column {
            id: body
            width: parent.width
            spacing: 8
        }
    }
}
