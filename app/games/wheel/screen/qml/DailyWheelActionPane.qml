pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Games.Wheel

// The dock's right pane: the animation switch, the spin button (breathing
// with the pulse while it can act) and the spin-count selector.
Rectangle {
    id: pane
    required property DailyWheelSceneState scene
    property real pulse: 0.5
    property bool motionReduced: false
    property bool compact: false
    property real textScale: 1
    property bool animationsOn: true
    property bool systemDisabled: false
    property bool switchInteractive: true
    property var setAnimationsAction: null
    property string actionLabel
    property string actionSemanticsLabel
    property bool spinning: false
    property bool canAct: false
    property var spinAction: null
    property int chosenCount: 1
    property var offeredCounts: []
    property bool countMenuAllowed: false
    property var countSelectedAction: null

    readonly property var choices: pane.scene.countChoices(pane.offeredCounts, pane.chosenCount)
    readonly property bool countMenuEnabled: pane.countMenuAllowed && pane.choices.length >= 2 && pane.countSelectedAction !== null
    readonly property real breath: pane.canAct ? 1 + 0.014 * Math.sin(Math.PI * (pane.motionReduced ? 0.5 : pane.pulse)) : 1

    objectName: "daily-wheel-mobile-action-pane"
    radius: 18
    color: "#330A1226"

    Row {
        objectName: "daily-wheel-action-pane"
        anchors { fill: parent; margins: 6 }
        spacing: 4
        DailyWheelAnimationSwitch {
            textScale: pane.textScale
            height: parent.height
            animationsOn: pane.animationsOn
            systemDisabled: pane.systemDisabled
            interactive: pane.switchInteractive
            compact: pane.compact
            setAnimationsAction: pane.setAnimationsAction
        }
        Item {
            id: actionBox
            // All that the switch, the 44 px selector and the two gaps leave.
            width: Math.max(0, parent.width - selector.width - (pane.compact ? 50 : 60) - 8)
            height: parent.height
            Rectangle {
                id: action
                objectName: "daily-wheel-action"
                signal clicked()
                // Tab reaches it while it can act; Return, Enter or Space press it.
                activeFocusOnTab: pane.canAct
                Keys.onPressed: event => {
                    if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                            && !event.isAutoRepeat) {
                        event.accepted = true;
                        action.clicked();
                    }
                }
                onClicked: {
                    const spin = pane.spinAction;
                    if (pane.canAct && spin)
                        spin();
                }
                anchors.fill: parent
                scale: pane.breath
                radius: 16
                // Bright and glowing while it can act.
                AppGlow {
                    objectName: "daily-wheel-action-glow"
                    z: -1
                    anchors.fill: parent
                    visible: pane.canAct
                    color: Qt.alpha("#5C8CFF", 0.5)
                    glowRadius: 8
                    cornerRadius: parent.radius
                }
                Accessible.role: Accessible.Button
                Accessible.name: pane.actionSemanticsLabel
                enabled: pane.canAct
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: pane.canAct ? "#2FB7FF" : "#2A3550" }
                    GradientStop { position: 1; color: pane.canAct ? "#8F5CFF" : "#232B40" }
                }
                Rectangle {
                    objectName: "daily-wheel-spin-surface"
                    anchors.fill: parent
                    radius: parent.radius
                    color: pane.motionReduced ? "transparent"
                           : (press.pressed ? "#26FFFFFF"
                              : ((hover.hovered || action.activeFocus) && pane.canAct ? "#14FFFFFF" : "transparent"))
                    border.width: pane.canAct ? 1 : 0
                    border.color: "#80BFEFFF"
                }
                Row {
                    anchors.centerIn: parent
                    spacing: 8
                    scale: Math.min(1, (action.width - 16) / Math.max(1, implicitWidth))
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: !pane.spinning || pane.motionReduced
                        name: pane.spinning ? "hourglass_empty" : "auto_awesome"
                        size: 20
                        color: pane.canAct ? "#FFFFFF" : "#8090B0"
                    }
                    BusyIndicator {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: pane.spinning && !pane.motionReduced
                        running: visible
                        width: 22
                        height: 22
                    }
                    Text {
                        font.family: DailyWheelViews.stageFontFamily
                        objectName: "daily-wheel-action-label"
                        anchors.verticalCenter: parent.verticalCenter
                        text: pane.actionLabel
                        textFormat: Text.PlainText
                        color: pane.canAct ? "#FFFFFF" : "#8090B0"
                        font.pixelSize: 18 * pane.textScale
                        font.weight: Font.Black
                        font.letterSpacing: 1
                    }
                }
                HoverHandler {
                    id: hover
                    cursorShape: pane.canAct ? Qt.PointingHandCursor : Qt.ArrowCursor
                }
                TapHandler {
                    id: press
                    enabled: pane.canAct
                    onTapped: action.clicked()
                }
            }
        }
        Rectangle {
            id: selector
            objectName: "daily-wheel-multiplier-surface"
            width: 44
            height: parent.height
            radius: 14
            // A faint lift while the keys are on it.
            color: selector.activeFocus && !pane.motionReduced ? "#3DFFFFFF" : "#26FFFFFF"
            opacity: pane.countMenuEnabled ? 1 : 0.6
            activeFocusOnTab: pane.countMenuEnabled
            Keys.onPressed: event => {
                if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                        && !event.isAutoRepeat && pane.countMenuEnabled) {
                    event.accepted = true;
                    countMenu.open();
                }
            }
            Text {
                font.family: DailyWheelViews.stageFontFamily
                objectName: "daily-wheel-multiplier-label"
                anchors.centerIn: parent
                width: parent.width - 6
                horizontalAlignment: Text.AlignHCenter
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 8
                text: "×" + pane.chosenCount
                textFormat: Text.PlainText
                color: "#FFFFFF"
                font.pixelSize: 16 * pane.textScale
                font.weight: Font.Black
            }
            HoverHandler {
                id: selectorHover
                cursorShape: pane.countMenuEnabled ? Qt.PointingHandCursor : Qt.ArrowCursor
            }
            TapHandler {
                enabled: pane.countMenuEnabled
                onTapped: countMenu.open()
            }
            ToolTip.visible: selectorHover.hovered
            ToolTip.text: qsTr("Количество прокруток")
            Menu {
                id: countMenu
                objectName: "daily-wheel-multiplier-menu"
                y: -implicitHeight - 6
                // It opens over the stage, which is dark in both themes: the
                // menu keeps the stage's look rather than the app's.
                background: Rectangle {
                    objectName: "daily-wheel-multiplier-menu-ground"
                    implicitWidth: 200
                    implicitHeight: 40
                    radius: 12
                    color: "#F20B1430"
                    border.width: 1
                    border.color: "#4D7CDFFF"
                }
                Repeater {
                    model: pane.choices
                    delegate: MenuItem {
                        id: item
                        required property var modelData
                        objectName: "daily-wheel-multiplier-item-" + item.modelData
                        // The menu lies outside the page: it takes the pane's answer.
                        AppTouchFeedback.enabled: pane.AppTouchFeedback.shown
                        text: AppTexts.fill(qsTr("×{count} прокруток"), { count: item.modelData })
                        checkable: true
                        checked: item.modelData === pane.chosenCount
                        readonly property bool feedback: pane.AppTouchFeedback.shown
                        indicator: AppIcon {
                            x: item.leftPadding
                            y: item.topPadding + (item.availableHeight - height) / 2
                            name: item.checked ? "check" : ""
                            size: 18
                            color: "#7CDFFF"
                        }
                        contentItem: Text {
                            leftPadding: 18 + item.spacing
                            text: item.text
                            textFormat: Text.PlainText
                            font: item.font
                            color: "#F2F6FF"
                            verticalAlignment: Text.AlignVCenter
                        }
                        // Without feedback the menu still marks the row the keys are on.
                        background: Rectangle {
                            implicitWidth: 200
                            implicitHeight: 40
                            x: 4
                            width: item.width - 8
                            radius: 8
                            color: item.down && item.feedback ? "#247CDFFF"
                                 : (item.highlighted && (item.feedback || item.visualFocus)) || (item.hovered && item.feedback)
                                   ? "#147CDFFF" : "transparent"
                        }
                        onTriggered: {
                            const select = pane.countSelectedAction;
                            if (select)
                                select(item.modelData);
                        }
                    }
                }
            }
        }
    }
}
