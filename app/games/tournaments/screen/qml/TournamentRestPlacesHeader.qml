import QtQuick
import Quorvinel.Core
import QtQuick.Layouts
import Quorvinel.Core.Ui

// "Остальные места" with how many of the places below the podium show.
RowLayout {
    id: header
    property int shown: 0
    property int total: 0

    objectName: "tournament-final-rest-header"
    spacing: 10
    AppIcon {
        name: "format_list_numbered"
        size: 22
        color: AppColors.primary
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 1
        Text {
            Layout.fillWidth: true
            text: qsTr("Остальные места")
            textFormat: Text.PlainText
            font.pixelSize: 15
            font.weight: Font.Bold
            color: AppColors.surfaceForeground
        }
        Text {
            objectName: "tournament-final-rest-header-note"
            Layout.fillWidth: true
            text: header.shown === 0 ? qsTr("Позиции ниже топ-3 открываются кнопкой")
                                     : AppTexts.fill(qsTr("Показано {shown} из {total} позиций ниже топ-3"),
                                                     {"shown": header.shown, "total": header.total})
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 12
            color: AppColors.surfaceForegroundVariant
        }
    }
}
