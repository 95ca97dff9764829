import QtQuick
import Quorvinel.Core.Ui

// The three connection tips of the load-error panel, numbered.
Rectangle {
    id: tips
    objectName: "networkTroubleshootingTips"
    readonly property bool dark: AppColors.dark
    readonly property color accent: AppColors.primary
    readonly property var entries: [
        qsTr("Проверьте подключение к интернету."),
        qsTr("Проверьте время на устройстве по часовому поясу."),
        qsTr("Попробуйте подключить VPN.")
    ]

    implicitHeight: list.implicitHeight + 24
    radius: 18
    color: Qt.alpha(tips.accent, tips.dark ? 0.14 : 0.08)
    border.width: 1
    border.color: Qt.alpha(tips.accent, tips.dark ? 0.24 : 0.16)

    Column {
        id: list
        x: 14
        y: 12
        width: tips.width - 28
        spacing: 7

        Repeater {
            model: tips.entries
            Row {
                id: tip
                required property string modelData
                required property int index
                width: tip.parent ? tip.parent.width : 0
                spacing: 10

                Rectangle {
                    width: 24
                    height: 24
                    radius: 9
                    color: Qt.alpha(AppColors.primary, AppColors.dark ? 0.22 : 0.12)
                    Text {
                        anchors.centerIn: parent
                        text: String(tip.index + 1)
                        color: AppColors.primaryText
                        font.pixelSize: 12
                        font.weight: Font.Black
                    }
                }
                Text {
                    objectName: "networkTip" + (tip.index + 1)
                    width: tip.width - 34
                    text: tip.modelData
                    color: AppColors.surfaceForeground
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    lineHeight: 1.28
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
