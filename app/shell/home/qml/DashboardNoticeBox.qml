import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A boxed hint or error line of the dashboard, with an action button when
// both its label and its action are given.
Rectangle {
    id: box
    property string icon: "info"
    property string text: ""
    property string actionLabel: ""
    // Whether the host handles `actionTriggered`; without it, no button.
    property bool hasAction: false
    signal actionTriggered()

    readonly property bool buttonShown: box.actionLabel.length > 0 && box.hasAction
    objectName: "dashboardNoticeBox"
    implicitHeight: column.implicitHeight + 20
    radius: 16
    color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.08)
    Column {
        id: column
        x: 10
        y: 10
        width: box.width - 20
        spacing: 8
        Row {
            width: parent.width
            spacing: 8
            AppIcon { id: glyph; name: box.icon; size: 17; color: AppColors.primaryText }
            Text {
                width: parent.width - glyph.width - 8
                text: box.text
                color: AppColors.surfaceForeground
                font.pixelSize: Math.round(12.5)
                lineHeight: 1.25
                wrapMode: Text.Wrap
            }
        }
        Button {
            objectName: "dashboardNoticeAction"
            visible: box.buttonShown
            anchors.right: parent.right
            text: box.actionLabel
            leftPadding: 12
            rightPadding: 12
            topPadding: 6
            bottomPadding: 6
            onClicked: box.actionTriggered()
        }
    }
}
