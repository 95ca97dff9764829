import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A small action of the phone header ("Оценить", "Отзыв"): the icon with an
// optional value over the label.
AbstractButton {
    id: tile
    property string label
    property string iconName
    property string value
    // Unset: the theme's text colour.
    property color valueColor: "transparent"
    property bool hasAction: true
    signal actionTriggered()
    readonly property string shownValue: tile.value.trim()
    readonly property bool hasValue: tile.shownValue.length > 0
    readonly property color tint: tile.valueColor.a > 0 ? tile.valueColor : AppColors.surfaceForeground

    implicitHeight: 54
    leftPadding: 2
    rightPadding: 2
    // 5 at least; a taller tile centres its content.
    topPadding: Math.max(5, (tile.height - tile.contentItem.implicitHeight) / 2)
    bottomPadding: tile.topPadding
    Accessible.role: Accessible.Button
    Accessible.name: tile.hasValue ? tile.label + " " + tile.shownValue : tile.label
    onClicked: {
        if (tile.hasAction)
            tile.actionTriggered();
    }
    background: Rectangle {
        radius: 11
        color: Qt.alpha("#4A90FF", AppColors.dark ? 0.04 : 0.025)
        Behavior on color {
            ColorAnimation {
                duration: 180
            }
        }
    }
    contentItem: Column {
        objectName: "title-action-tile-content"
        spacing: 4
        Row {
            spacing: 3
            anchors.horizontalCenter: parent.horizontalCenter
            AppIcon {
                name: tile.iconName
                size: 20
                color: tile.tint
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: tile.hasValue ? "mobile-anime-rating-value" : ""
                visible: tile.hasValue
                text: tile.shownValue
                textFormat: Text.PlainText
                maximumLineCount: 2
                elide: Text.ElideRight
                color: tile.tint
                font.pixelSize: 10
                font.weight: 900
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        Text {
            width: parent.width
            text: tile.label
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
            lineHeight: 1.02
            color: AppColors.surfaceForeground
            font.pixelSize: 9
            font.weight: 600
        }
    }
}
