import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile.Public
import Quorvinel.Profile.Views

// The phone identity card over the header's lower edge: avatar, name with
// the login history, group line, and the online, friendship and "Написать"
// buttons (scaled down together when they do not fit).
Rectangle {
    id: card
    objectName: "publicProfileIdentityCard"
    required property PublicProfileState screenState
    property real screenWidth: width
    property real devicePixelRatio: 1
    // The banner behind the card, shown frosted under its fill.
    property Item backdropSource: null
    readonly property var shown: card.screenState.profileValue
    readonly property bool compact: PublicProfileRules.isCompactWidth(card.screenWidth, card.devicePixelRatio)
    readonly property bool online: {
        // Read first, so the binding follows every rebuild.
        if (card.screenState.buildGeneration < 0) return false;
        return card.screenState.onlineNow();
    }
    readonly property string groupLine: card.shown && card.shown.groupTitle.trim() !== ""
                                        ? qsTr(card.shown.groupTitle.trim()) : qsTr("Пользователь")

    implicitHeight: PublicProfileRules.identityHeight(card.screenWidth, card.compact)
    radius: 20
    color: Qt.rgba(AppColors.card.r, AppColors.card.g, AppColors.card.b, 0.78)
    border.width: 1
    // The theme's ink, faint: a fixed white edge vanished on the light card.
    border.color: Qt.alpha(AppColors.surfaceForeground, 0.12)

    BlurredBehind {
        objectName: "publicProfileIdentityFrost"
        z: -1
        width: card.width
        height: card.height
        source: card.backdropSource
        radius: card.radius
    }
    PublicProfileAvatar {
        id: avatar
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        screenState: card.screenState
        compact: card.compact
    }
    Column {
        anchors.left: avatar.right
        anchors.leftMargin: 10
        anchors.right: buttonsBox.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Row {
            objectName: "identityName"
            width: parent.width
            spacing: 4
            Text {
                width: Math.min(implicitWidth, parent.width - 22)
                text: card.shown ? card.shown.name : ""
                color: AppColors.surfaceForeground
                font.pixelSize: card.compact ? 16 : 18
                font.weight: Font.Bold
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
            AppIcon { name: "history"; size: 18; color: AppColors.surfaceForegroundVariant }
            TapHandler { onTapped: card.screenState.openLoginHistory() }
        }
        Text {
            width: parent.width
            text: card.groupLine
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 13
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
    }
    Item {
        id: buttonsBox
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(buttons.implicitWidth, card.width * 0.45)
        height: buttons.implicitHeight
        Row {
            id: buttons
            spacing: 6
            scale: buttons.implicitWidth > 0 ? Math.min(1, buttonsBox.width / buttons.implicitWidth) : 1
            transformOrigin: Item.Right
            anchors.right: parent.right
            ProfileHeaderAction {
                objectName: "identityOnline"
                compact: card.compact
                icon: card.online ? "sensors" : "fiber_manual_record"
                iconColor: card.online ? "#67D56A" : "#9AA8B7"
                label: card.online ? qsTr("Онлайн") : qsTr("Офлайн")
            }
            ProfileHeaderAction {
                objectName: "identityFriendship"
                visible: !card.screenState.owner
                compact: card.compact
                icon: PublicProfileRules.friendshipIcon(card.screenState.friendStatus)
                label: PublicProfileRules.friendshipLabel(card.screenState.friendStatus, card.screenState.friendStateLoading)
                accent: PublicProfileRules.friendshipAccent(card.screenState.friendStatus)
                tapAction: card.screenState.friendStateLoading || card.screenState.friendActionBusy
                           ? null : function() { card.screenState.openFriendshipActions(); }
            }
            ProfileHeaderAction {
                objectName: "identityWrite"
                visible: !card.screenState.owner
                compact: card.compact
                icon: "chat_bubble"
                label: qsTr("Написать")
                accent: true
                tapAction: function() { card.screenState.openConversation(); }
            }
        }
    }
}
