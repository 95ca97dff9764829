import QtQuick
import Quorvinel.Core
import QtQuick.Layouts
import Quorvinel.Core.Ui

// The note that the button below opens the next places.
Rectangle {
    id: hint
    property int count: 0

    objectName: "tournament-final-rest-hint"
    implicitHeight: row.implicitHeight + 20
    radius: 14
    color: Qt.alpha(AppColors.primary, 0.06)
    border.color: Qt.alpha(AppColors.primary, 0.2)

    RowLayout {
        id: row
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: hint.width - 24
        spacing: 10
        AppIcon {
            name: "swipe_down"
            size: 20
            color: AppColors.primary
        }
        Text {
            objectName: "tournament-final-rest-hint-text"
            Layout.fillWidth: true
            text: AppTexts.fill(qsTr("Нажмите кнопку ниже, чтобы открыть следующие {count} мест."), {"count": hint.count})
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 13
            color: AppColors.surfaceForegroundVariant
        }
    }
}
