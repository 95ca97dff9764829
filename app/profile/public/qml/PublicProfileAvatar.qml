import QtQuick
import Quorvinel.Core.Widgets
import Quorvinel.Profile.Public

// The shown user's avatar with its decoration and frame; smaller on
// compact widths or when asked.
UserAvatarView {
    id: avatar
    required property PublicProfileState screenState
    property bool compact: false
    readonly property var shown: avatar.screenState.profileValue

    name: avatar.shown ? avatar.shown.name : ""
    photoUrl: {
        // Read first, so the binding follows every rebuild.
        if (avatar.screenState.buildGeneration < 0) return "";
        return avatar.screenState.avatarAddress();
    }
    decorationAvatarPath: {
        // Read first, so the binding follows every rebuild.
        if (avatar.screenState.buildGeneration < 0) return "";
        return avatar.screenState.avatarDecorationPath();
    }
    framePath: {
        // Read first, so the binding follows every rebuild.
        if (avatar.screenState.buildGeneration < 0) return "";
        return avatar.screenState.framePath();
    }
    radius: avatar.compact ? 30 : 36
}
