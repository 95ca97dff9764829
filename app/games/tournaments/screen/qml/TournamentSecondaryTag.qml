import QtQuick
import Quorvinel.Core.Ui

// A small label of the landing's smaller cards; teal while highlighted.
Rectangle {
    id: tag
    // Already translated.
    property string text: ""
    property bool highlighted: false
    readonly property color tone: tag.highlighted ? (AppColors.dark ? "#5EEAD4" : "#0F766E")
                                                  : (AppColors.dark ? "#CBD5E1" : "#475569")

    implicitWidth: label.implicitWidth + 14
    implicitHeight: 22
    radius: 8
    color: Qt.alpha(tag.tone, 0.12)
    border.width: 1
    border.color: Qt.alpha(tag.tone, 0.3)
    Text {
        id: label
        anchors.centerIn: parent
        textFormat: Text.PlainText
        text: tag.text
        color: tag.tone
        font.pixelSize: 11
        font.weight: Font.Bold
    }
}
