import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// Not in the list yet: the plus, "Добавить в список" and, where there is
// room, the supporting line; an arrow at the end.
Item {
    id: prompt
    objectName: "my-list-add-cta"
    property color accentColor: "#4A90FF"
    property color secondaryColor: AppColors.surfaceForegroundVariant
    property real textScale: 1
    readonly property bool showsSupportingText: TitleActionRules.listAddPromptShowsSupportingText(prompt.width,
                                                                                                  prompt.textScale)
    implicitHeight: 42

    Rectangle {
        id: plus
        objectName: "my-list-add-icon"
        width: 42
        height: 42
        radius: 12
        color: Qt.alpha(prompt.accentColor, 0.18)
        anchors.verticalCenter: parent.verticalCenter
        AppIcon {
            anchors.centerIn: parent
            name: "add"
            size: 24
            color: prompt.accentColor
        }
    }
    Column {
        anchors.left: plus.right
        anchors.leftMargin: 12
        anchors.right: hint.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            width: parent.width
            text: qsTr("Добавить в список")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: AppColors.surfaceForeground
            font.pixelSize: 15
            font.weight: 800
        }
        Text {
            objectName: "my-list-add-supporting-text"
            visible: prompt.showsSupportingText
            width: parent.width
            text: qsTr("Выберите статус для этого тайтла.")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: prompt.secondaryColor
            font.pixelSize: 12
        }
    }
    Rectangle {
        id: hint
        objectName: "my-list-add-action-hint"
        width: 32
        height: 32
        radius: 10
        color: Qt.alpha(prompt.accentColor, 0.12)
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        AppIcon {
            anchors.centerIn: parent
            name: "arrow_forward"
            size: 18
            color: prompt.accentColor
        }
    }
}
