import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Profile.Public

// The desktop identity card, one row: avatar, name with the login history,
// online line and group line, then "Написать" and the friendship button
// (shown on the viewer's own profile too, where they answer "Это ваш
// профиль."). The row fits the card's fixed height.
Row {
    id: details
    objectName: "publicProfileIdentityDetails"
    required property PublicProfileState screenState
    readonly property var shown: details.screenState.profileValue
    readonly property bool online: {
        // Read first, so the binding follows every rebuild.
        if (details.screenState.buildGeneration < 0) return false;
        return details.screenState.onlineNow();
    }
    spacing: 12

    PublicProfileAvatar {
        id: avatar
        anchors.verticalCenter: parent.verticalCenter
        screenState: details.screenState
        compact: true
    }
    Column {
        width: Math.max(0, details.width - avatar.width - buttons.width - 2 * details.spacing)
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Row {
            objectName: "identityDetailsName"
            spacing: 4
            width: parent.width
            Text {
                width: Math.min(implicitWidth, parent.width - 22)
                text: details.shown ? details.shown.name : ""
                color: AppColors.surfaceForeground
                font.pixelSize: 20
                font.weight: Font.Bold
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
            AppIcon { name: "history"; size: 18; color: AppColors.surfaceForegroundVariant }
            TapHandler { onTapped: details.screenState.openLoginHistory() }
        }
        Row {
            spacing: 6
            Rectangle {
                objectName: "identityStatusDot"
                width: 8
                height: 8
                radius: 4
                anchors.verticalCenter: parent.verticalCenter
                color: details.online ? "#67D56A" : "#8A98A9"
            }
            Text {
                objectName: "identityStatusText"
                text: details.online ? qsTr("Сейчас в сети")
                    : AppTexts.fill(qsTr("Был в сети {date}"),
                                    { date: PublicProfileRules.lastSeenLabel(details.shown ? details.shown.lastSeenAt : null) })
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 13
                textFormat: Text.PlainText
            }
        }
        Text {
            width: parent.width
            text: details.shown && details.shown.groupTitle.trim() !== "" ? qsTr(details.shown.groupTitle.trim())
                                                                          : qsTr("Пользователь")
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 13
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
    }
    Row {
        id: buttons
        objectName: "identityDetailsButtons"
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        ProfileHeaderAction {
            objectName: "identityDetailsWrite"
            icon: "chat_bubble"
            label: qsTr("Написать")
            accent: true
            tapAction: function() { details.screenState.openConversation(); }
        }
        ProfileHeaderAction {
            objectName: "identityDetailsFriendship"
            icon: PublicProfileRules.friendshipIcon(details.screenState.friendStatus)
            label: PublicProfileRules.friendshipLabel(details.screenState.friendStatus,
                                                      details.screenState.friendStateLoading)
            accent: PublicProfileRules.friendshipAccent(details.screenState.friendStatus)
            tapAction: details.screenState.friendStateLoading || details.screenState.friendActionBusy
                       ? null : function() { details.screenState.openFriendshipActions(); }
        }
    }
}
