import QtQuick
import QtQuick.Window
import Quorvinel.Core.Ui
import Quorvinel.Profile
import Quorvinel.Profile.Views

// The own profile's header: the header picture or clip under a soft shade,
// with the sound pill over an animated header.
Item {
    id: area
    // The shown header carries the name focus and scroll code look for.
    objectName: area.active ? "profile-header-media" : "profileHeaderMediaArea"
    required property UserProfileScreenState screenState
    property real screenWidth: width
    property real devicePixelRatio: Screen.devicePixelRatio
    // The named height; 0 for the form factor's own.
    property real fixedHeight: 0
    // An inactive area shows only its placeholder: no picture, no player.
    property bool active: true
    readonly property var account: area.screenState.account
    readonly property string path: {
        area.screenState.buildGeneration;
        return area.account !== undefined ? area.screenState.headerMediaPath() : "";
    }
    readonly property bool video: {
        area.screenState.buildGeneration;
        return area.path !== "" && area.screenState.isHeaderVideo();
    }
    readonly property real defaultHeight: ProfileViewRules.headerHeight(
        FormFactor.isDesktop, FormFactor.isTablet, FormFactor.isTv, area.screenWidth,
        Math.min(Screen.width, Screen.height))
    readonly property bool compact: ProfileViewRules.isCompactPhoneLayout(area.screenWidth, area.devicePixelRatio,
                                                                         FormFactor.isTv)

    implicitHeight: area.fixedHeight > 0 ? area.fixedHeight : area.defaultHeight
    clip: true

    Component {
        id: placeholderGradient
        Rectangle {
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: AppColors.primaryContainer }
                GradientStop { position: 1; color: AppColors.secondaryContainer }
            }
        }
    }

    ProfileBackdropMedia {
        objectName: "profileHeaderMedia"
        anchors.fill: parent
        mediaUrl: area.active ? area.path : ""
        fallback: placeholderGradient
        dimStrength: 0.24
        muted: area.account !== undefined ? area.account.profileHeaderSoundMuted : true
        volume: 0.5
        decodeHeight: ProfileViewRules.headerDecodeHeight(area.height, area.devicePixelRatio)
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: AppColors.dark ? Qt.rgba(0, 0, 0, 0.10) : Qt.rgba(1, 1, 1, 0.04) }
            GradientStop { position: 0.42; color: "transparent" }
            GradientStop { position: 1; color: AppColors.dark ? Qt.rgba(0, 0, 0, 0.40) : Qt.rgba(1, 1, 1, 0.16) }
        }
    }
    ProfileHeaderSoundButton {
        visible: area.active && area.video
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 14
        anchors.rightMargin: 14
        width: implicitWidth
        height: implicitHeight
        muted: area.account !== undefined ? area.account.profileHeaderSoundMuted : true
        compact: area.compact
        toggleAction: area.screenState.soundChanging ? null : function() { area.screenState.toggleHeaderSound(); }
    }
}
