import QtQuick
import Quorvinel.Core.Ui

// One row of the TV settings: icon, bold title with an optional subtitle and
// the value in the primary colour; with an action it takes focus and ends in
// a chevron, without one it is a plain information row.
FocusableTapCard {
    id: row
    property string iconName: ""
    property string title: ""
    property string subtitle: ""
    property string value: ""
    property bool actionable: true
    signal activated()

    tapAction: row.actionable ? function() { row.activated(); } : null
    focusScale: 1.03
    padding: FormFactor.tvScaledAt(FormFactor.tvUiScale, 16, 18, 12)
    implicitHeight: line.implicitHeight + 2 * padding
    enabled: row.actionable

    Row {
        id: line
        width: row.width - 2 * row.padding
        spacing: FormFactor.tvScaledAt(FormFactor.tvUiScale, 14, 16, 10)
        AppIcon {
            id: icon
            name: row.iconName
            size: FormFactor.tvScaledAt(FormFactor.tvUiScale, 26, 30, 22)
            color: AppColors.surfaceForeground
            anchors.verticalCenter: parent.verticalCenter
        }
        Column {
            width: line.width - icon.width - valueText.width - chevron.width - 3 * line.spacing
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Text {
                width: parent.width
                text: row.title
                color: AppColors.surfaceForeground
                font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 18, 20, 15)
                font.weight: Font.Bold
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "tvSettingsRowSubtitle"
                width: parent.width
                visible: row.subtitle.trim() !== ""
                text: row.subtitle
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 14, 16, 12)
                wrapMode: Text.Wrap
            }
        }
        Text {
            id: valueText
            text: row.value
            color: AppColors.primary
            font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 16, 18, 14)
            font.weight: Font.Bold
            anchors.verticalCenter: parent.verticalCenter
        }
        AppIcon {
            id: chevron
            name: "chevron_right"
            visible: row.actionable
            width: row.actionable ? implicitWidth : 0
            size: FormFactor.tvScaledAt(FormFactor.tvUiScale, 22, 26, 18)
            color: AppColors.surfaceForegroundVariant
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
