import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// A button of the creation views with a Material icon, or a small progress
// ring in its place while busy.
Button {
    id: button
    property string iconName
    property bool busy: false
    // As the app's button style colours its label.
    readonly property color labelColor: !button.enabled ? Qt.alpha(AppColors.surfaceForeground, 0.38)
                                        : (button.flat ? AppColors.primaryText : "white")
    implicitHeight: 44
    leftPadding: 16
    rightPadding: 18
    contentItem: Item {
        implicitWidth: children.length > 0 ? children[0].implicitWidth : 0
        implicitHeight: children.length > 0 ? children[0].implicitHeight : 0
    Row {
        anchors.centerIn: parent
        spacing: 8
        Item {
            width: 20
            height: 20
            visible: button.iconName !== "" || button.busy
            anchors.verticalCenter: parent.verticalCenter
            AppIcon {
                anchors.centerIn: parent
                visible: !button.busy
                name: button.iconName
                size: 20
                color: button.labelColor
            }
            BusyIndicator {
                anchors.fill: parent
                visible: button.busy
                running: button.busy
            }
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            textFormat: Text.PlainText
            font: button.font
            color: button.labelColor
            elide: Text.ElideRight
        }
    }
    }
    Keys.onReturnPressed: (event) => { button.clicked(); event.accepted = true; }
    Keys.onEnterPressed: (event) => { button.clicked(); event.accepted = true; }
}
