import QtQuick
import Quorvinel.Core.Ui

// The catalog's main action: a spinner replaces the icon while busy; the label stays.
Rectangle {
    id: button
    // The focus mark of the card it fills.
    property bool focused: false
    property string icon: ""
    property string label: ""
    property bool busy: false

    implicitHeight: 66
    radius: 22
    color: AppColors.primary
    SoftShadow {
        anchors.fill: parent
        z: -1
        cornerRadius: button.radius
        blurRadius: 14
        offsetY: 4
        shadowOpacity: 0.35
        color: AppColors.primary
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 10
        AppBusyIndicator {
            objectName: "tvCatalogPrimarySpinner"
            color: "white"
            visible: button.busy
            running: button.busy
            width: 22
            height: 22
            anchors.verticalCenter: parent.verticalCenter
        }
        AppIcon {
            visible: !button.busy
            name: button.icon
            size: 26
            color: "white"
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "tvCatalogPrimaryLabel"
            // Up to two lines within the button; the icon keeps its place.
            width: Math.min(implicitWidth, Math.max(0, button.width - 24 - 26 - row.spacing))
            text: button.label
            color: "white"
            elide: Text.ElideRight
            font.pixelSize: 18
            font.weight: Font.Bold
            maximumLineCount: 2
            wrapMode: Text.Wrap
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    FocusRing {
        shown: parent.focused
        anchors.margins: -1
        border.width: 3
        border.color: "white"
    }
}
