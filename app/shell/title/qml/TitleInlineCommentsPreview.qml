import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// Stands in for the title's comments under the description.
Column {
    id: preview
    objectName: "anime-details-inline-comments-content"
    property real commentCount: 0
    property color accentColor: "#4A90FF"
    spacing: 8

    TitleSectionHeader {
        title: qsTr("Комментарии")
        accentColor: preview.accentColor
    }
    Text {
        width: preview.width
        text: String(preview.commentCount)
        color: AppColors.surfaceForegroundVariant
        font.pixelSize: 14
    }
}
