import QtQuick
import Quorvinel.Core.Ui

// One formatting action: icon and label, in the list style with a trailing
// chevron. It never takes the focus, so the composer keeps its selection.
Item {
    id: button
    // A map of action (index), icon and label (a source text).
    required property var item
    property real itemHeight: 41
    property bool compact: false
    signal tapped()

    height: button.itemHeight
    implicitHeight: button.itemHeight

    Rectangle {
        objectName: "messageFormatButtonSurface"
        anchors.fill: parent
        radius: button.compact ? 11 : 13
        color: tap.pressed ? Qt.alpha(AppColors.primary, 0.16)
                           : (hover.hovered ? Qt.alpha(AppColors.primary, 0.08) : "transparent")
    }

    Row {
        anchors.fill: parent
        anchors.leftMargin: button.compact ? 5 : 8
        anchors.rightMargin: button.compact ? 5 : 8
        spacing: button.compact ? 6 : 9

        AppIcon {
            id: icon
            anchors.verticalCenter: parent.verticalCenter
            name: button.item.icon
            size: button.compact ? 16 : 18
            color: AppColors.primaryText
        }
        Text {
            objectName: "messageFormatButtonLabel"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - icon.width - parent.spacing
                   - (chevron.visible ? chevron.width + parent.spacing : 0)
            textFormat: Text.PlainText
            text: qsTr(button.item.label)
            elide: Text.ElideRight
            maximumLineCount: 1
            color: AppColors.surfaceForeground
            font.weight: Font.Bold
            font.pixelSize: button.compact ? 12 : 14
        }
        AppIcon {
            id: chevron
            anchors.verticalCenter: parent.verticalCenter
            visible: !button.compact
            name: "chevron_right"
            size: 18
            color: AppColors.surfaceForegroundVariant
            opacity: 0.7
        }
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        id: tap
        onTapped: button.tapped()
    }
}
