import QtQuick
import Quorvinel.Core.Ui

// "Текущая:" or "Следующая:" over the episode text.
Rectangle {
    id: card
    property string label
    property string episodeText
    property bool current: false

    implicitHeight: Math.max(48, column.implicitHeight + 14)
    radius: 12
    color: card.current ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, AppColors.dark ? 0.24 : 0.14)
                        : (AppColors.dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(0, 0, 0, 0.04))
    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 10
        anchors.verticalCenter: parent.verticalCenter
        Text {
            width: parent.width
            text: card.label + ":"
            textFormat: Text.PlainText
            font.pixelSize: 11
            font.weight: Font.Bold
            elide: Text.ElideRight
            color: card.current ? AppColors.primaryText : AppColors.surfaceForegroundVariant
        }
        Text {
            width: parent.width
            text: card.episodeText
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.weight: Font.Bold
            elide: Text.ElideRight
            color: AppColors.surfaceForeground
        }
    }
}
