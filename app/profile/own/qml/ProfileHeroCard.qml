import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile
import Quorvinel.Profile.Views

// The owner's avatar, name, group and main actions.
Rectangle {
    id: hero
    objectName: "profileHeroCard"
    required property UserProfileScreenState screenState
    property real screenWidth: 0
    property real devicePixelRatio: 1
    // What lies behind the card (the header picture); shown blurred under
    // the card's fill.
    property Item backdropSource: null
    readonly property bool decorOffered: hero.screenState.decorEntryOffered
    readonly property var changeLogin: function() { hero.screenState.changeLogin(); }
    readonly property var openDecorPicker: function() { hero.screenState.openDecorPicker(); }
    readonly property var showLoginHistory: function(name, id) { hero.screenState.showLoginHistory(name, id); }
    readonly property var account: hero.screenState.account
    readonly property bool compact: ProfileViewRules.isCompactPhoneLayout(hero.screenWidth, hero.devicePixelRatio,
                                                                         FormFactor.isTv)
    readonly property real availableWidth: Math.max(0, hero.screenWidth - 32)
    readonly property bool narrow: ProfileViewRules.isNarrowHeroWidth(hero.availableWidth)
    readonly property string groupTitle: {
        const title = hero.account !== undefined ? ProfileViewRules.groupTitle(hero.account.groupId).trim() : "";
        return title.length > 0 ? title : qsTr("Пользователь");
    }
    readonly property var heroActions: {
        const busy = hero.screenState.busy;
        const list = [{ icon: "edit", label: "Изменить логин", key: "profile-hero-edit-login-action",
                        action: busy ? null : hero.changeLogin }];
        if (hero.decorOffered)
            list.push({ icon: "auto_awesome", label: "Оформление профиля", key: "profile-hero-decor-action",
                        action: busy ? null : hero.openDecorPicker });
        return list;
    }
    readonly property real baseHeight: ProfileViewRules.heroCardBaseHeight(hero.screenWidth, hero.devicePixelRatio,
                                                                           FormFactor.isTv)

    implicitHeight: ProfileViewRules.heroCardHeight(hero.baseHeight, hero.narrow, hero.heroActions.length)
    radius: 22
    color: Qt.rgba(AppColors.card.r, AppColors.card.g, AppColors.card.b, 0.82)
    border.width: 1
    border.color: Qt.rgba(AppColors.outlineVariant.r, AppColors.outlineVariant.g, AppColors.outlineVariant.b, 0.6)

    // The part of the header behind the card, blurred and cut to its corners.
    BlurredBehind {
        objectName: "profileHeroBackdropBlur"
        z: -1
        width: hero.width
        height: hero.height
        source: hero.backdropSource
        radius: hero.radius
    }
    Row {
        x: 14
        width: hero.width - 28
        height: hero.height
        spacing: 12
        ProfileEditableAvatar {
            id: avatar
            objectName: "profileHeroAvatar"
            anchors.verticalCenter: parent.verticalCenter
            screenState: hero.screenState
            screenWidth: hero.screenWidth
            devicePixelRatio: hero.devicePixelRatio
        }
        Column {
            width: parent.width - avatar.width - actions.width - 24
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Row {
                width: parent.width
                spacing: 4
                Text {
                    objectName: "profileHeroName"
                    width: Math.min(implicitWidth, parent.width - 22)
                    text: hero.account !== undefined ? hero.account.name : ""
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForeground
                    font.pixelSize: hero.compact ? 17 : 19
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                    TapHandler {
                        onTapped: if (hero.showLoginHistory && hero.account !== undefined)
                                      hero.showLoginHistory(hero.account.name, hero.account.id)
                    }
                }
                AppIcon { name: "history"; size: 16; color: AppColors.surfaceForegroundVariant }
            }
            Text {
                objectName: "profileHeroGroup"
                width: parent.width
                text: hero.groupTitle
                textFormat: Text.PlainText
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 13
                elide: Text.ElideRight
            }
        }
        ProfileHeroActions {
            id: actions
            anchors.verticalCenter: parent.verticalCenter
            availableWidth: hero.availableWidth
            compact: hero.compact
            actions: hero.heroActions
        }
    }
}
