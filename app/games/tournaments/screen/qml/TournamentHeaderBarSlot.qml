import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui

// The bar above an open tournament: back, the title and refresh.
Rectangle {
    id: bar
    property string title
    property bool busy: false
    signal backTapped()
    signal refreshTapped()

    implicitHeight: 56
    color: AppColors.dark ? "#0B1220" : AppColors.surface

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 8
        ToolButton {
            objectName: "tournament-header-back"
            contentItem: AppIcon {
                name: "arrow_back"
                color: AppColors.surfaceForeground
            }
            onClicked: bar.backTapped()
        }
        Text {
            objectName: "tournament-header-title"
            Layout.fillWidth: true
            text: bar.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 18
            font.weight: Font.DemiBold
            color: AppColors.surfaceForeground
        }
        ToolButton {
            objectName: "tournament-header-refresh"
            enabled: !bar.busy
            contentItem: AppIcon {
                name: "refresh"
                color: AppColors.surfaceForeground
            }
            onClicked: bar.refreshTapped()
        }
    }
}
