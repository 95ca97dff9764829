import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets

// One navigation entry of the wide dashboard column; Tab reaches it and
// Enter or Space taps it.
Rectangle {
    id: entry
    property string icon: ""
    property string label: ""
    property bool selected: false
    property int badge: 0
    signal tapped()

    height: 44
    radius: 14
    color: entry.selected ? Qt.alpha(AppColors.primary, AppColors.dark ? 0.18 : 0.12)
                          : (hover.hovered ? Qt.alpha(AppColors.primary, 0.06) : "transparent")
    Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
    Row {
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        AppIcon {
            name: entry.icon
            size: 20
            color: entry.selected ? AppColors.primaryText : AppColors.surfaceForegroundVariant
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: entry.label
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.weight: entry.selected ? Font.Black : Font.Bold
        }
        UnreadCountBadge {
            anchors.verticalCenter: parent.verticalCenter
            count: entry.badge
        }
    }
    activeFocusOnTab: true
    Keys.onPressed: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                && !event.isAutoRepeat) {
            event.accepted = true;
            entry.tapped();
        }
    }
    FocusRing { shown: entry.activeFocus; anchors.margins: 1 }  // inside: the column clips
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: entry.tapped() }
}
