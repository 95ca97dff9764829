import QtQuick
import Quorvinel.Core
import QtQuick.Layouts
import Quorvinel.Core.Ui

// "Показать ещё {count} мест" with how many are shown: one button at most
// 420 wide, centred by its parent.
FocusableTapCard {
    id: button
    property int shown: 0
    property int total: 0
    property int count: 0
    signal triggered()

    objectName: "tournament-final-results-load-more"
    implicitHeight: 60
    borderRadius: 18
    tapAction: function() { button.triggered(); }
    Accessible.role: Accessible.Button
    Accessible.name: more.text

    Rectangle {
        width: button.width
        height: button.height
        radius: 18
        color: Qt.alpha(AppColors.primary, 0.08)
        border.color: Qt.alpha(AppColors.primary, 0.4)
        RowLayout {
            x: 12
            width: parent.width - 24
            height: parent.height
            spacing: 12
            Rectangle {
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
                radius: 16
                color: AppColors.primary
                AppIcon {
                    anchors.centerIn: parent
                    name: "add"
                    size: 20
                    color: AppColors.primaryForeground
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 1
                Text {
                    id: more
                    objectName: "tournament-final-results-load-more-text"
                    Layout.fillWidth: true
                    text: AppTexts.fill(qsTr("Показать ещё {count} мест"), {"count": button.count})
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    color: AppColors.surfaceForeground
                }
                Text {
                    objectName: "tournament-final-results-load-more-shown"
                    Layout.fillWidth: true
                    text: AppTexts.fill(qsTr("Показано {shown} из {total}"), {"shown": button.shown, "total": button.total})
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 12
                    color: AppColors.surfaceForegroundVariant
                }
            }
            AppIcon {
                name: "expand_more"
                size: 22
                color: AppColors.primary
            }
        }
    }
}
