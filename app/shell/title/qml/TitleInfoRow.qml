import QtQuick
import Quorvinel.Core.Ui

// One line of the metadata card: an icon and its text.
Item {
    id: infoRow
    property string iconName
    property string text
    property color accentColor: "#4A90FF"
    property bool compact: false
    implicitHeight: Math.max(icon.height, label.implicitHeight)
    AppIcon {
        id: icon
        name: infoRow.iconName
        size: infoRow.compact ? 14 : 16
        color: infoRow.accentColor
        anchors.verticalCenter: parent.verticalCenter
    }
    Text {
        id: label
        anchors.left: icon.right
        anchors.leftMargin: infoRow.compact ? 5 : 7
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: infoRow.text
        textFormat: Text.PlainText
        color: AppColors.surfaceForeground
        font.pixelSize: infoRow.compact ? 11 : 13
        font.weight: Font.DemiBold
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
}
