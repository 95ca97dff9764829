import QtQuick
import Quorvinel.Core.Ui

// One statistic: a round badge with the icon, the label above the value.
// The narrowest width step whose flag is set picks the sizes.
Rectangle {
    id: tile
    property string iconName: ""
    property string label: ""
    property string value: ""
    property bool compact: false
    property bool tighter: false
    property bool tightest: false
    // 0: below 520, 1: below 660, 2: below 820, 3: wider.
    readonly property int step: tile.tightest ? 0 : (tile.tighter ? 1 : (tile.compact ? 2 : 3))
    readonly property real padX: [7, 8, 10, 14][tile.step]
    readonly property real padY: [6, 8, 10, 14][tile.step]
    readonly property real badge: [24, 28, 34, 42][tile.step]
    readonly property real iconSize: [15, 17, 19, 24][tile.step]
    readonly property real badgeGap: [5, 6, 9, 12][tile.step]
    readonly property real labelGap: [1, 2, 4, 4][tile.step]
    readonly property real labelSize: [11, 12, 12, 14][tile.step]
    readonly property real valueSize: [14, 16, 16, 22][tile.step]

    implicitHeight: Math.max(tile.badge, texts.implicitHeight) + 2 * tile.padY
    radius: [14, 16, 18, 22][tile.step]
    color: Qt.alpha(AppColors.surfaceNeutral, 0.24)
    border.width: 1
    border.color: Qt.alpha(AppColors.outline, 0.20)

    Rectangle {
        id: badgeDisc
        x: tile.padX
        anchors.verticalCenter: parent.verticalCenter
        width: tile.badge
        height: tile.badge
        radius: width / 2
        color: Qt.alpha(AppColors.primary, 0.12)
        AppIcon {
            anchors.centerIn: parent
            name: tile.iconName
            size: tile.iconSize
            color: AppColors.primaryText
        }
    }
    Column {
        id: texts
        anchors.left: badgeDisc.right
        anchors.leftMargin: tile.badgeGap
        anchors.right: parent.right
        anchors.rightMargin: tile.padX
        anchors.verticalCenter: parent.verticalCenter
        spacing: tile.labelGap
        Text {
            width: parent.width
            text: qsTr(tile.label)
            textFormat: Text.PlainText
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: tile.labelSize
            font.weight: 600
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            text: qsTr(tile.value)
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: tile.valueSize
            font.weight: 900
            maximumLineCount: 1
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 8
            horizontalAlignment: Text.AlignLeft
        }
    }
}
