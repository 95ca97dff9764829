import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Profile
import Quorvinel.Profile.Views

// The owner's avatar with its round edit badge over the lower right corner;
// the badge picks a new picture, and does nothing while a change runs.
Item {
    id: editable
    objectName: "profileEditableAvatar"
    required property UserProfileScreenState screenState
    property real screenWidth: 0
    property real devicePixelRatio: 1
    readonly property var account: editable.screenState.account
    readonly property bool compact: ProfileViewRules.isCompactPhoneLayout(editable.screenWidth,
                                                                         editable.devicePixelRatio, FormFactor.isTv)
    readonly property real avatarRadius: editable.compact ? 28 : 32

    implicitWidth: 2 * editable.avatarRadius + 14
    implicitHeight: implicitWidth

    UserAvatarView {
        anchors.centerIn: parent
        name: editable.account !== undefined ? editable.account.name : ""
        photoUrl: {
            editable.screenState.buildGeneration;
            return editable.screenState.avatarAddress();
        }
        decorationAvatarPath: {
            editable.screenState.buildGeneration;
            return editable.screenState.avatarDecorationPath();
        }
        framePath: {
            editable.screenState.buildGeneration;
            return editable.screenState.framePath();
        }
        radius: editable.avatarRadius
        frameExtra: 10
    }
    Rectangle {
        objectName: "profileAvatarEditBadge"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: 24
        height: 24
        radius: 12
        color: AppColors.primary
        border.width: 2
        border.color: AppColors.card
        AppIcon {
            anchors.centerIn: parent
            name: "edit"
            size: 14
            color: AppColors.primaryForeground
        }
        HoverHandler {
            id: badgeHover
            cursorShape: Qt.PointingHandCursor
        }
        TapHandler {
            onTapped: if (!editable.screenState.busy) editable.screenState.changeAvatar()
        }
        ToolTip.visible: badgeHover.hovered
        ToolTip.text: qsTr("Изменить аватар")
    }
}
