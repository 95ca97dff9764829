import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile
import Quorvinel.Profile.Views

// The desktop hero's menu card: the avatar with its badge, the name (the
// login history on tap) and group, then the caption and the profile actions.
ProfileSectionCard {
    id: card
    objectName: "profileMenuCard"
    required property UserProfileScreenState screenState
    property real screenWidth: 0
    property real devicePixelRatio: 1
    readonly property var account: card.screenState.account
    readonly property string groupTitle: {
        const title = card.account !== undefined ? ProfileViewRules.groupTitle(card.account.groupId).trim() : "";
        return title.length > 0 ? title : qsTr("Пользователь");
    }
    readonly property var menuActions: {
        const busy = card.screenState.busy;
        const state = card.screenState;
        const list = [{ icon: "edit", label: "Изменить логин", key: "profile-hero-edit-login-action",
                        action: busy ? null : function() { state.changeLogin(); } }];
        if (state.decorEntryOffered)
            list.push({ icon: "auto_awesome", label: "Оформление профиля", key: "profile-hero-decor-action",
                        action: busy ? null : function() { state.openDecorPicker(); } });
        return list;
    }

    underBackdrop: card.screenState.hasBackdrop()
    implicitHeight: 170
    height: 170
    padding: 14

    Column {
        width: parent.width
        spacing: 10
        Row {
            width: parent.width
            spacing: 12
            ProfileEditableAvatar {
                id: avatar
                screenState: card.screenState
                screenWidth: card.screenWidth
                devicePixelRatio: card.devicePixelRatio
                anchors.verticalCenter: parent.verticalCenter
            }
            Column {
                width: parent.width - avatar.width - 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Row {
                    width: parent.width
                    spacing: 4
                    Text {
                        objectName: "profileMenuName"
                        width: Math.min(implicitWidth, parent.width - 22)
                        text: card.account !== undefined ? card.account.name : ""
                        textFormat: Text.PlainText
                        color: AppColors.surfaceForeground
                        font.pixelSize: 19
                        font.weight: Font.Bold
                        elide: Text.ElideRight
                        TapHandler {
                            onTapped: if (card.account !== undefined)
                                          card.screenState.showLoginHistory(card.account.name, card.account.id)
                        }
                        HoverHandler { cursorShape: Qt.PointingHandCursor }
                    }
                    AppIcon { name: "history"; size: 16; color: AppColors.surfaceForegroundVariant }
                }
                Text {
                    objectName: "profileMenuGroup"
                    width: parent.width
                    text: card.groupTitle
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 13
                    elide: Text.ElideRight
                }
            }
        }
        Row {
            width: parent.width
            spacing: 10
            Text {
                width: parent.width - actionsFlow.width - 10
                text: qsTr("Оформление, статус и быстрые действия профиля")
                textFormat: Text.PlainText
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 13
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                anchors.verticalCenter: parent.verticalCenter
            }
            ProfileHeroActions {
                id: actionsFlow
                anchors.verticalCenter: parent.verticalCenter
                // Regular-size buttons in a row, whatever the card's width.
                availableWidth: Infinity
                actions: card.menuActions
            }
        }
    }
}
