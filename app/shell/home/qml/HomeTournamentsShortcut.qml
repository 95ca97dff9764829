import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// "Турниры": a pill with the trophy on a tint of the primary colour; the
// compact form (in the continue-watching title row) casts no shadow.
Item {
    id: shortcut
    property bool compact: false
    signal tapped()

    objectName: "mobile-root-tournament-shortcut"
    implicitWidth: pill.implicitWidth
    implicitHeight: pill.implicitHeight
    width: implicitWidth
    height: implicitHeight

    Rectangle {
        anchors.fill: pill
        anchors.topMargin: 3
        anchors.bottomMargin: -3
        radius: pill.radius
        visible: !shortcut.compact
        color: Qt.rgba(0, 0, 0, AppColors.dark ? 0.28 : 0.12)
    }
    Rectangle {
        id: pill
        implicitWidth: row.implicitWidth + (shortcut.compact ? 20 : 28)
        implicitHeight: shortcut.compact ? 32 : 42
        radius: height / 2
        color: Qt.tint(AppColors.surface, Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b,
                                                  pillHover.hovered ? 0.22 : 0.14))
        border.width: 1
        border.color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.45)
        Row {
            id: row
            anchors.centerIn: parent
            spacing: shortcut.compact ? 5 : 6
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "emoji_events"
                size: shortcut.compact ? 17 : 20
                color: AppColors.primaryText
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Турниры")
                color: AppColors.surfaceForeground
                font.pixelSize: shortcut.compact ? 13 : 15
                font.weight: Font.Black
            }
        }
        HoverHandler {
            id: pillHover
            cursorShape: Qt.PointingHandCursor
        }
        TapHandler {
            onTapped: shortcut.tapped()
        }
        ToolTip.visible: pillHover.hovered
        ToolTip.text: qsTr("Турниры")
        ToolTip.delay: 500
    }
}
