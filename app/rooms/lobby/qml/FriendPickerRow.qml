import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Rooms

// One friend in the picker: avatar, name, "Будет приглашён" while chosen,
// and a check box; a tap anywhere flips it.
Rectangle {
    id: row
    objectName: "friend-picker-row-" + userId
    property var userId: 0
    property string name
    property string initial: "?"
    property string avatar
    property bool chosen: false
    property bool animated: true
    signal toggled(bool chosen)

    implicitHeight: 60
    radius: 16
    color: chosen ? Qt.rgba(WatchRoomCreateColors.accent.r, WatchRoomCreateColors.accent.g, WatchRoomCreateColors.accent.b, 0.09)
                  : "transparent"

    HoverHandler { cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: row.toggled(!row.chosen) }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 6
        spacing: 12
        FriendAvatar {
            source: row.avatar
            initial: row.initial
            animated: row.animated
            radiusSize: 18
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: row.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.bold: true
                font.pixelSize: 15
                color: WatchRoomCreateColors.text
            }
            Text {
                objectName: "friend-picker-row-invited"
                visible: row.chosen
                text: qsTr("Будет приглашён")
                font.pixelSize: 12
                color: WatchRoomCreateColors.accent
            }
        }
        CheckBox {
            objectName: "friend-picker-row-check"
            // It shows the choice as the picker took it (a refused 21st stays
            // clear), so a click only asks for the change.
            checkable: false
            checked: row.chosen
            onClicked: row.toggled(!row.chosen)
        }
    }
}
