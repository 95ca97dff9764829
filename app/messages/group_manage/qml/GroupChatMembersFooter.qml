import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Messages.GroupManage

// Below the members: the empty text, or "Показать ещё ({shown}/{total})"
// while more follow.
Column {
    id: footer
    required property GroupChatManageScreenState manage
    spacing: 8
    Text {
        objectName: footer.objectName + "Empty"
        visible: footer.manage.emptyMembersText !== ""
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        topPadding: 12
        bottomPadding: 12
        text: footer.manage.emptyMembersText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: AppColors.surfaceForegroundVariant
        font.pixelSize: 14
    }
    Button {
        id: more
        objectName: footer.objectName + "More"
        visible: footer.manage.hasMoreMembers
        anchors.horizontalCenter: parent.horizontalCenter
        enabled: !footer.manage.loadingMoreMembers
        text: footer.manage.moreMembersLabel
        flat: true
        onClicked: footer.manage.requestMoreMembers()
        contentItem: Row {
            spacing: 8
            Item {
                width: 20
                height: 20
                anchors.verticalCenter: parent.verticalCenter
                AppIcon {
                    visible: !footer.manage.loadingMoreMembers
                    anchors.centerIn: parent
                    name: "expand_more"
                    size: 20
                    color: AppColors.primaryText
                }
                AppBusyIndicator {
                    visible: footer.manage.loadingMoreMembers
                    running: visible
                    anchors.fill: parent
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: more.text
                textFormat: Text.PlainText
                color: AppColors.primaryText
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }
        }
    }
}
