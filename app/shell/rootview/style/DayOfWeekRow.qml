pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Quorvinel.Core.Ui

// The week's day names over a month, bold, in the theme's quieter text colour.
T.AbstractDayOfWeekRow {
    id: control

    implicitWidth: Math.max(background ? background.implicitWidth : 0,
                            contentItem.implicitWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(background ? background.implicitHeight : 0,
                             contentItem.implicitHeight + topPadding + bottomPadding)

    spacing: 6
    topPadding: 6
    bottomPadding: 6
    font.bold: true

    delegate: Text {
        required property string shortName
        text: shortName
        font: control.font
        color: AppColors.surfaceForegroundVariant
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    contentItem: Row {
        spacing: control.spacing
        Repeater {
            model: control.source
            delegate: control.delegate
        }
    }
}
