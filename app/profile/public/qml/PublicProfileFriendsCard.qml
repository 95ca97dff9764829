pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Profile.Public

// The ties between viewer and user: the status line, the friends, posts,
// chat and mutual-friends buttons, and up to six mutual-friend chips. No
// space for guests and on the owner's own profile.
Item {
    id: friends
    objectName: "publicProfileFriendsCard"
    required property PublicProfileState screenState
    property bool showTitle: true
    property bool bare: false
    property real padding: 16
    readonly property bool shown: {
        // Read first, so the binding follows every rebuild.
        if (friends.screenState.buildGeneration < 0) return false;
        return friends.screenState.friendsCardShown();
    }
    readonly property var mutual: friends.screenState.mutualFriendsList
    readonly property bool waiting: friends.screenState.friendStateLoading && friends.screenState.friendStatus === undefined
                                    && friends.mutual.length === 0
    readonly property bool backdrop: {
        // Read first, so the binding follows every rebuild.
        if (friends.screenState.buildGeneration < 0) return false;
        return friends.screenState.cardsUnderBackdrop();
    }

    visible: friends.shown
    implicitHeight: !friends.shown ? 0 : (friends.bare ? column.implicitHeight : column.implicitHeight + 2 * friends.padding)

    PublicProfileSectionCard {
        anchors.fill: parent
        visible: !friends.bare
        backdrop: friends.backdrop
    }
    Column {
        id: column
        x: friends.bare ? 0 : friends.padding
        y: friends.bare ? 0 : friends.padding
        width: friends.width - 2 * x
        spacing: 10
        Text {
            visible: friends.showTitle
            text: qsTr("Друзья")
            color: AppColors.surfaceForeground
            font.pixelSize: 17
            font.weight: Font.DemiBold
        }
        ProgressBar {
            objectName: "friendsCardLoading"
            visible: friends.waiting
            width: parent.width
            indeterminate: true
        }
        Text {
            objectName: "friendsCardStatus"
            visible: !friends.waiting
            width: parent.width
            text: PublicProfileRules.friendsStatusText(friends.screenState.friendStatus)
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
        Flow {
            visible: !friends.waiting
            width: parent.width
            spacing: 8
            Repeater {
                model: PublicProfileRules.friendsButtons(friends.screenState.isFriend, friends.mutual.length)
                delegate: PublicProfileActionChip {
                    id: chip
                    required property string modelData
                    objectName: "friendsCardButton-" + chip.modelData
                    backdrop: friends.backdrop
                    icon: ({ friends: "people", posts: "article", invite: "group_add", mutual: "group" })[chip.modelData]
                    label: chip.modelData === "friends" ? "Список друзей"
                         : chip.modelData === "posts" ? "Посты"
                         : chip.modelData === "invite" ? "В беседу"
                         : AppTexts.fill(qsTr("Общие друзья ({count})"), { count: friends.screenState.mutualTotal })
                    action: function() {
                        if (chip.modelData === "friends") friends.screenState.openFriendsPage();
                        else if (chip.modelData === "posts") friends.screenState.openUserPostsPage();
                        else if (chip.modelData === "invite") friends.screenState.inviteToGroupChat();
                        else friends.screenState.openMutualFriendsPage();
                    }
                }
            }
        }
        Text {
            visible: friends.mutual.length > 0
            text: qsTr("Общие друзья")
            color: AppColors.surfaceForeground
            font.pixelSize: 15
            font.weight: Font.DemiBold
        }
        Flow {
            visible: friends.mutual.length > 0
            width: parent.width
            spacing: 8
            Repeater {
                model: friends.mutual
                delegate: Rectangle {
                    id: friendChip
                    required property var modelData
                    objectName: "mutualFriend-" + friendChip.modelData.id
                    width: Math.min(300, chipRow.implicitWidth + 20)
                    height: 40
                    radius: 20
                    color: Qt.rgba(AppColors.surfaceNeutral.r, AppColors.surfaceNeutral.g, AppColors.surfaceNeutral.b,
                                   friends.backdrop ? 0.55 : 0.9)
                    Row {
                        id: chipRow
                        x: 6
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 8
                        UserAvatarView {
                            name: friendChip.modelData.name
                            photoUrl: friendChip.modelData.avatar
                            decorationAvatarPath: friendChip.modelData.decoration
                            framePath: friendChip.modelData.frame
                            radius: 13
                            frameExtra: 3
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            width: Math.min(implicitWidth, 300 - 60)
                            text: friendChip.modelData.name
                            color: AppColors.surfaceForeground
                            font.pixelSize: 13
                            elide: Text.ElideRight
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: friends.screenState.openFriendProfile(friendChip.modelData.id)
                    }
                }
            }
        }
    }
}
