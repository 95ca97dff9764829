import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Profile.Public
import Quorvinel.Profile.Views as Views

// The shown user's header: picture or clip (a gradient without one) under a
// veil, the sound pill over a clip, and the back button.
Item {
    id: banner
    objectName: "publicProfileHeaderBanner"
    required property PublicProfileState screenState
    property real screenWidth: width
    property real devicePixelRatio: 1
    property real topInset: 0
    // The desktop banner fills what its caller gives it.
    property bool filling: false
    signal backRequested()
    readonly property string path: {
        // Read first, so the binding follows every rebuild.
        if (banner.screenState.buildGeneration < 0) return "";
        return banner.screenState.headerPath();
    }
    readonly property bool video: banner.path !== "" && Views.ProfileViewRules.isVideoUrl(banner.path)
    readonly property bool compact: banner.filling || PublicProfileRules.isCompactWidth(banner.screenWidth, banner.devicePixelRatio)

    implicitHeight: PublicProfileRules.headerHeight(FormFactor.isDesktop, FormFactor.isTablet, FormFactor.isPhone,
                                                    banner.screenWidth, FormFactor.shortestSide)
    clip: true

    Component {
        id: gradientFallback
        Rectangle {
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: AppColors.primaryContainer }
                GradientStop { position: 1; color: AppColors.secondaryContainer }
            }
        }
    }
    Views.ProfileBackdropMedia {
        objectName: "publicProfileHeaderMedia"
        anchors.fill: parent
        mediaUrl: banner.path
        fallback: gradientFallback
        dimStrength: 0.24
        muted: banner.screenState.headerMuted
        volume: 0.5
        decodeHeight: Views.ProfileViewRules.headerDecodeHeight(banner.height, banner.devicePixelRatio)
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: AppColors.dark ? Qt.rgba(0, 0, 0, 0.12) : Qt.rgba(1, 1, 1, 0.06) }
            GradientStop { position: 0.38; color: "transparent" }
            GradientStop { position: 1; color: AppColors.dark ? Qt.rgba(0, 0, 0, 0.34) : Qt.rgba(1, 1, 1, 0.14) }
        }
    }
    Views.ProfileHeaderSoundButton {
        visible: banner.video
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: banner.topInset + 8
        anchors.rightMargin: 12
        width: implicitWidth
        height: implicitHeight
        muted: banner.screenState.headerMuted
        compact: banner.compact
        toggleAction: banner.screenState.headerSoundBusy ? null : function() { banner.screenState.toggleHeaderSound(); }
    }
    ProfileHeaderAction {
        objectName: "publicProfileBack"
        x: 12
        y: banner.topInset + 12
        icon: "arrow_back"
        label: qsTr("Назад")
        tapAction: function() { banner.backRequested(); }
    }
}
