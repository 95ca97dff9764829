import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The rating pill of the app bar; a tap always runs the action.
AbstractButton {
    id: chip
    objectName: "anime-details-appbar-rating"
    property string ratingText: "—"
    property bool loading: false
    property bool dense: false
    property color accent: "#4A90FF"
    implicitHeight: chip.dense ? 32 : 36
    implicitWidth: chip.loading ? (chip.dense ? 32 : 36) : chip.implicitContentWidth + 20
    background: Rectangle {
        radius: height / 2
        color: Qt.rgba(chip.accent.r, chip.accent.g, chip.accent.b, 0.12)
        border.color: Qt.rgba(chip.accent.r, chip.accent.g, chip.accent.b, 0.28)
        FocusRing { shown: chip.visualFocus }
    }
    TextMetrics {
        id: chipText
        text: chip.ratingText
        font.weight: 800
        font.pixelSize: 14
    }
    contentItem: Item {
        BusyIndicator {
            anchors.centerIn: parent
            width: 16
            height: 16
            visible: chip.loading
            running: chip.loading
        }
        implicitWidth: chip.loading ? 16 : 16 + 4 + chipText.advanceWidth + 4 + 18
        Row {
            anchors.centerIn: parent
            spacing: 4
            visible: !chip.loading
            AppIcon {
                name: "star"
                size: chip.dense ? 15 : 16
                color: chip.accent
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "ratingChipText"
                text: chip.ratingText
                font.weight: 800
                font.pixelSize: 14
                color: AppColors.surfaceForeground
                anchors.verticalCenter: parent.verticalCenter
            }
            AppIcon {
                name: "arrow_drop_down"
                size: chip.dense ? 16 : 18
                color: AppColors.surfaceForegroundVariant
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
