import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets

// One member: the decorated avatar with the online dot, the name, the role
// line and the presence, and for a moderator the actions button at the end;
// a tap opens the member's profile. In the wide layout it stands on a panel.
ItemDelegate {
    id: row
    required property var member
    property bool panel: false
    signal activated(real userId)
    signal actionChosen(real userId, string code)
    signal menuShown(bool shown)
    readonly property bool hasRoleLine: (row.member.roleLine || "") !== ""

    width: parent ? parent.width : implicitWidth
    padding: 8
    leftPadding: 12
    rightPadding: 12
    Accessible.name: row.member.name
    Keys.onReturnPressed: row.clicked()
    Keys.onEnterPressed: row.clicked()
    onClicked: row.activated(row.member.userId)

    background: Item {
        implicitHeight: row.hasRoleLine ? 72 : 60
        GroupChatPanelSurface {
            anchors.fill: parent
            visible: row.panel
            radius: 18
            borderOpacity: 0.1
        }
        Rectangle {
            anchors.fill: parent
            radius: row.panel ? 18 : 8
            color: row.down ? Qt.alpha(AppColors.surfaceForeground, 0.14)
                 : row.hovered ? Qt.alpha(AppColors.surfaceForeground, 0.07) : "transparent"
            FocusRing { shown: row.visualFocus; anchors.margins: 1 }
        }
    }
    // No ids below: the content item is deferred.
    contentItem: Row {
        spacing: 12
        UserAvatarView {
            objectName: "groupChatMemberAvatar"
            anchors.verticalCenter: parent.verticalCenter
            name: row.member.name
            photoUrl: row.member.photoUrl
            framePath: row.member.framePath
            decorationAvatarPath: row.member.decorationPath
            radius: 20
            Rectangle {
                objectName: "groupChatMemberOnlineDot"
                visible: row.member.online
                width: 14
                height: 14
                radius: 7
                x: parent.width / 2 + 20 * 0.7071 - 7
                y: parent.height / 2 + 20 * 0.7071 - 7
                color: "#38C76A"
                border.width: 2
                border.color: AppColors.pageBackground
            }
        }
        Column {
            width: Math.max(0, row.availableWidth - 52 - (row.member.hasMenu ? 52 : 0))
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1
            Text {
                objectName: "groupChatMemberName"
                width: parent.width
                text: row.member.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: AppColors.surfaceForeground
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
            Text {
                objectName: "groupChatMemberRoleLine"
                visible: row.hasRoleLine
                width: parent.width
                text: row.member.roleLine || ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 12
            }
            Text {
                objectName: "groupChatMemberPresence"
                width: parent.width
                text: row.member.presenceText || ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: row.member.presenceColor ? row.member.presenceColor : AppColors.surfaceForegroundVariant
                font.pixelSize: 12
                font.weight: row.member.online ? Font.DemiBold : Font.Normal
            }
        }
        GroupChatMemberMenuButton {
            objectName: "groupChatMemberMenuButton_" + row.member.userId
            visible: row.member.hasMenu === true
            anchors.verticalCenter: parent.verticalCenter
            actions: row.member.actions || []
            onChosen: (code) => row.actionChosen(row.member.userId, code)
            onMenuShown: (shown) => row.menuShown(shown)
        }
    }
}
