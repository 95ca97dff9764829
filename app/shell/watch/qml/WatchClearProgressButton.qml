import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Watch

// The round button that clears the title's stored progress; the tab asks
// before it clears anything.
Rectangle {
    id: button
    objectName: "watch-clear-progress"
    required property AnimeWatchTabState tabState
    property bool compact: false
    property real size: button.compact ? 34 : 40
    property real iconSize: button.compact ? 17 : 20
    width: button.size
    height: button.size
    radius: button.size / 2
    color: Qt.alpha(AppColors.error, AppColors.dark ? 0.16 : 0.10)
    border.color: Qt.alpha(AppColors.error, AppColors.dark ? 0.34 : 0.24)
    border.width: 1

    AppIcon {
        anchors.centerIn: parent
        name: "delete_sweep"
        size: button.iconSize
        color: AppColors.error
    }
    activeFocusOnTab: true
    Keys.onPressed: event => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                && !event.isAutoRepeat) {
            event.accepted = true;
            button.tabState.confirmClearProgress();
        }
    }
    FocusRing { shown: button.activeFocus }
    HoverHandler { id: hover }
    TapHandler {
        property string sharesPressBecause: "the header card's tap leaves presses on it alone; the plain card has it beside its button"
        onTapped: button.tabState.confirmClearProgress()
    }
    ToolTip.visible: hover.hovered
    ToolTip.text: qsTr("Очистить прогресс")
    ToolTip.delay: 500
}
