pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Rooms

// The internal player's quality menu over the video. Entries are rows with
// a label and an auto flag (an empty list stands for one "Авто"); it opens
// with two entries or more.
Item {
    id: picker
    objectName: "watch-room-quality-picker"
    property string currentLabel
    property bool loading: false
    property var variants: []
    signal selected(int index)

    readonly property var entries: picker.variants && picker.variants.length > 0
                                   ? picker.variants : [{ label: qsTr("Авто"), auto: true }]
    readonly property bool pickable: WatchRoomWidgetRules.qualityPickerEnabled(
                                         picker.variants ? picker.variants.length : 0, picker.loading)

    implicitWidth: picker.loading ? loadingButton.implicitWidth : face.width
    implicitHeight: 44

    WatchRoomOverlayButton {
        id: loadingButton
        objectName: "watch-room-quality-loading"
        visible: picker.loading
        iconName: "hd"
        label: qsTr("Качество…")
    }

    Item {
        id: faceBox
        visible: !picker.loading
        width: face.width
        height: 44
        opacity: picker.pickable ? 1 : 0.55
        SoftShadow {
            anchors.fill: face
            cornerRadius: 22
            offsetY: 6
            blurRadius: 14
            shadowOpacity: 0.18
        }
        Rectangle {
            id: face
            objectName: "watch-room-quality-face"
            width: Math.min(168, faceRow.implicitWidth + 28)
            height: 44
            radius: 22
            color: Qt.rgba(0, 0, 0, 0.58)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.1)
            Row {
                id: faceRow
                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                AppIcon {
                    name: "hd"
                    size: 18
                    color: "white"
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    text: picker.currentLabel
                    textFormat: Text.PlainText
                    color: "white"
                    font.weight: Font.Bold
                    font.pixelSize: 13
                    elide: Text.ElideRight
                    width: Math.min(implicitWidth, 168 - 28 - 26)
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            TapHandler {
                enabled: picker.pickable
                onTapped: menu.popup(face, 0, face.height)
            }
            HoverHandler { cursorShape: picker.pickable ? Qt.PointingHandCursor : Qt.ArrowCursor }
            WatchRoomDarkToolTip {
                text: qsTr("Качество")
                visible: picker.pickable && faceHover.hovered
            }
            HoverHandler { id: faceHover }
        }
    }

    Menu {
        id: menu
        objectName: "watch-room-quality-picker-menu"
        background: Rectangle {
            implicitWidth: 180
            radius: 18
            color: Qt.rgba(17 / 255, 23 / 255, 34 / 255, 1)
        }
        Repeater {
            model: picker.entries
            delegate: MenuItem {
                id: entry
                required property var modelData
                required property int index
                implicitHeight: 48
                onTriggered: picker.selected(entry.index)
                contentItem: Row {
                    spacing: 10
                    AppIcon {
                        name: entry.modelData.auto ? "auto_awesome" : "hd"
                        size: 18
                        color: Qt.rgba(1, 1, 1, 0.7)
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        text: entry.modelData.label
                        textFormat: Text.PlainText
                        color: "white"
                        font.weight: Font.Bold
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                background: Rectangle { color: entry.highlighted ? Qt.rgba(1, 1, 1, 0.08) : "transparent" }
            }
        }
    }
}
