import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// The rounds bar: previous, the round chip (opens the round list), next.
// A step button works only when its can-go flag is set.
RowLayout {
    id: tab
    property int round: 0
    property string statusIcon: "radio_button_checked"
    property bool canGoPrevious: false
    property bool canGoNext: false
    property var palette: TournamentViews.palette(AppColors.dark)
    signal previous()
    signal next()
    signal open()

    spacing: 8

    component StepButton: Rectangle {
        id: step
        property string icon
        property string tip
        property bool active: false
        property var palette
        signal pressed()
        Layout.preferredWidth: 40
        Layout.preferredHeight: 40
        radius: 12
        color: step.palette.chipBackground
        border.color: step.activeFocus ? AppColors.primary : step.palette.chipBorder
        border.width: step.activeFocus ? 2 : 1
        opacity: step.active ? 1 : 0.45
        activeFocusOnTab: step.active
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                event.accepted = true;
                step.pressed();
            }
        }
        AppIcon {
            anchors.centerIn: parent
            name: step.icon
            size: 22
            color: step.palette.text
        }
        MouseArea {
            id: stepArea
            anchors.fill: parent
            enabled: step.active
            hoverEnabled: true
            cursorShape: step.active ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: {
                step.forceActiveFocus();
                step.pressed();
            }
        }
        ToolTip.visible: stepArea.containsMouse
        ToolTip.text: step.tip
    }

    StepButton {
        objectName: "tournament-round-previous"
        icon: "chevron_left"
        tip: qsTr("Предыдущий раунд")
        active: tab.canGoPrevious
        palette: tab.palette
        onPressed: tab.previous()
    }
    Rectangle {
        id: chip
        objectName: "tournament-round-chip"
        Layout.fillWidth: true
        Layout.preferredHeight: 46
        radius: 14
        color: tab.palette.pillBackground
        border.color: chip.activeFocus ? AppColors.primary : tab.palette.pillBorder
        border.width: chip.activeFocus ? 2 : 1
        activeFocusOnTab: true
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                event.accepted = true;
                tab.open();
            }
        }
        RowLayout {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 20)
            spacing: 6
            AppIcon {
                name: tab.statusIcon
                size: 18
                color: AppColors.primaryText
            }
            Text {
                objectName: "tournament-round-chip-text"
                Layout.fillWidth: true
                text: AppTexts.fill(qsTr("Раунд {round}"), {"round": tab.round})
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 14
                font.weight: Font.Bold
                color: tab.palette.text
            }
            AppIcon {
                name: "arrow_drop_down"
                size: 20
                color: tab.palette.mutedText
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                chip.forceActiveFocus();
                tab.open();
            }
        }
    }
    StepButton {
        objectName: "tournament-round-next"
        icon: "chevron_right"
        tip: qsTr("Следующий раунд")
        active: tab.canGoNext
        palette: tab.palette
        onPressed: tab.next()
    }
}
