import QtQuick
import Qt5Compat.GraphicalEffects
import Quorvinel.Core.Ui

// A section the user keeps from others: its title over the blurred text
// under a faint veil, with the text again on a pill in the middle.
Item {
    id: card
    objectName: "hiddenSectionCard"
    property string title: "Избранное"
    property string text: "Пользователь скрыл списки"
    property bool bare: false
    property bool backdrop: false

    // High enough that the centred pill stays clear of the title.
    implicitHeight: Math.max(column.implicitHeight + 32, 2 * (16 + heading.implicitHeight + 8) + 34)

    PublicProfileSectionCard {
        anchors.fill: parent
        visible: !card.bare
        backdrop: card.backdrop
    }
    Rectangle {
        anchors.fill: parent
        visible: card.bare
        radius: 16
        color: Qt.rgba(AppColors.card.r, AppColors.card.g, AppColors.card.b, 0.5)
    }
    // The section's name stays readable over the veil; only what it keeps
    // from others lies under it.
    Column {
        id: column
        x: 16
        y: 16
        width: card.width - 32
        spacing: 8
        Item {
            width: parent.width
            height: heading.implicitHeight
        }
        Text {
            width: parent.width
            opacity: 0.35
            text: qsTr(card.text)
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 14
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
    }
    // The text is drawn only into this layer, and the layer only through its
    // blur; both are still until the text or the size changes.
    ShaderEffectSource {
        id: textLayer
        anchors.fill: column
        sourceItem: column
        hideSource: true
        visible: false
    }
    FastBlur {
        objectName: "hiddenSectionBlur"
        anchors.fill: column
        source: textLayer
        radius: 18
        cached: true
    }
    Rectangle {
        anchors.fill: parent
        radius: 16
        color: Qt.rgba(AppColors.surface.r, AppColors.surface.g, AppColors.surface.b, 0.35)
    }
    Text {
        id: heading
        x: 16
        y: 16
        width: card.width - 32
        text: qsTr(card.title)
        color: AppColors.surfaceForeground
        font.pixelSize: 17
        font.weight: Font.DemiBold
        textFormat: Text.PlainText
    }
    Rectangle {
        objectName: "hiddenSectionPill"
        anchors.centerIn: parent
        width: Math.min(card.width - 32, pillText.implicitWidth + 28)
        height: 34
        radius: 17
        color: Qt.rgba(AppColors.surfaceNeutral.r, AppColors.surfaceNeutral.g, AppColors.surfaceNeutral.b, 0.92)
        Row {
            anchors.centerIn: parent
            spacing: 6
            AppIcon { name: "lock"; size: 16; color: AppColors.surfaceForeground }
            Text {
                id: pillText
                text: qsTr(card.text)
                color: AppColors.surfaceForeground
                font.pixelSize: 13
                elide: Text.ElideRight
                width: Math.min(implicitWidth, card.width - 80)
                textFormat: Text.PlainText
            }
        }
    }
}
