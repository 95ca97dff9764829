import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets

// One user of a friend page: the avatar, the name on one line, a subtitle
// of at most two lines and the row's action buttons; a tap opens the
// user's profile.
Rectangle {
    id: row
    required property var rowData
    default property alias actions: actionsRow.data
    signal tapped()

    width: ListView.view ? ListView.view.width : implicitWidth
    implicitHeight: Math.max(68, texts.implicitHeight + 20)
    radius: 16
    color: hover.hovered ? Qt.alpha(AppColors.primary, 0.06) : AppColors.card
    border.width: 1
    border.color: Qt.alpha(AppColors.outlineVariant, 0.6)

    HoverHandler { id: hover }
    TapHandler { onTapped: row.tapped() }
    // The member's face with its frame and decoration; the online dot is
    // the friend cards' own.
    UserAvatarView {
        id: avatar
        objectName: "friendRowAvatar"
        x: 12 - (avatar.width - 2 * avatar.radius) / 2
        anchors.verticalCenter: parent.verticalCenter
        radius: 20
        name: row.rowData.name || ""
        photoUrl: row.rowData.avatarUrl || ""
        framePath: row.rowData.framePath || ""
        decorationAvatarPath: row.rowData.decorPath || ""
    }
    Column {
        id: texts
        anchors.left: parent.left
        anchors.leftMargin: 12 + 2 * avatar.radius + 12
        anchors.right: actionsRow.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            objectName: "friendRowName"
            width: parent.width
            text: row.rowData.name || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: AppColors.surfaceForeground
            font.pixelSize: 15
            font.weight: Font.Bold
        }
        Text {
            objectName: "friendRowSubtitle"
            visible: text !== ""
            width: parent.width
            text: row.rowData.subtitle || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 2
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 12
        }
    }
    Row {
        id: actionsRow
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
    }
}
