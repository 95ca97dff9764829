import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Quorvinel.Core.Images
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// The wide list action of the phone header: the status icon and colour, the
// label over the secondary line and a down arrow; a ring while busy.
AbstractButton {
    id: button
    objectName: "mobile-anime-main-list-action"
    property string label
    property string secondaryLine
    property int statusCode: 0
    property bool inList: false
    property bool busy: false
    // Off: the button does not react (the bar gives no action while busy).
    property bool hasAction: true
    signal actionTriggered()
    readonly property var style: TitleActionRules.listStatusStyle(button.statusCode)
    readonly property color styleColor: button.style.color

    implicitHeight: 54
    padding: 4
    checkable: false
    Accessible.role: Accessible.Button
    Accessible.name: button.label + " " + button.secondaryLine
    Accessible.checkable: true
    Accessible.checked: button.inList
    onClicked: {
        if (button.hasAction && !button.busy)
            button.actionTriggered();
    }
    background: Rectangle {
        radius: 12
        color: button.inList ? Qt.alpha(button.styleColor, AppColors.dark ? 0.18 : 0.12) : "transparent"
        border.width: 1
        border.color: button.inList ? Qt.alpha(button.styleColor, 0.48) : "transparent"
        Behavior on color {
            ColorAnimation {
                duration: 180
                // The ease-out curve (0, 0, 0.58, 1).
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
            }
        }
        Behavior on border.color {
            ColorAnimation {
                duration: 180
                // The ease-out curve (0, 0, 0.58, 1).
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
            }
        }
    }
    contentItem: Item {
        ImageLoadingRing {
            objectName: "mobile-anime-main-list-busy"
            visible: button.busy
            width: 19
            height: 19
            strokeWidth: 2
            anchors.centerIn: parent
            color: button.styleColor
        }
        Row {
            visible: !button.busy
            anchors.fill: parent
            spacing: 5
            // A rounded shape: a Rectangle's gradient runs only along an axis,
            // and the icon box's runs corner to corner.
            Shape {
                objectName: "mobile-anime-main-list-icon-box"
                width: 37
                height: 46
                anchors.verticalCenter: parent.verticalCenter
                layer.enabled: true
                layer.samples: 4
                ShapePath {
                    strokeWidth: -1
                    fillGradient: LinearGradient {
                        x1: 0
                        y1: 0
                        x2: 37
                        y2: 46
                        GradientStop {
                            position: 0
                            color: Qt.tint(button.styleColor, Qt.alpha("#659AFF", 0.32))
                        }
                        GradientStop {
                            position: 1
                            color: button.styleColor
                        }
                    }
                    PathSvg {
                        path: "M12 0H25A12 12 0 0 1 37 12V34A12 12 0 0 1 25 46H12A12 12 0 0 1 0 34V12A12 12 0 0 1 12 0Z"
                    }
                }
                AppIcon {
                    anchors.centerIn: parent
                    name: button.style.icon
                    size: 25
                    color: "#ffffff"
                }
            }
            Column {
                width: parent.width - 37 - 15 - 10
                spacing: 2
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    width: parent.width
                    text: button.label
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    lineHeight: 1.05
                    color: AppColors.surfaceForeground
                    font.pixelSize: 12
                    font.weight: 800
                }
                Text {
                    width: parent.width
                    text: button.secondaryLine
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 9
                    font.weight: 600
                }
            }
            AppIcon {
                name: "keyboard_arrow_down"
                size: 15
                color: button.styleColor
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
