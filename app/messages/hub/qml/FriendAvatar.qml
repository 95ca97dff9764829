import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets

// A friend's avatar with the online dot at its bottom right and, for an
// unseen story, a diagonal ring of the friend's two colours.
Item {
    id: root
    property real size: 46
    property string name
    property string avatarUrl
    property string framePath
    property string decorPath
    property bool online: false
    property bool ring: false
    property color ringFrom: "transparent"
    property color ringTo: "transparent"
    property color accent: AppColors.primary
    width: root.size
    height: root.size

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        visible: root.ring
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: root.ringFrom }
            GradientStop { position: 1; color: root.ringTo }
        }
        rotation: 45
    }
    // The ring's inner edge: a surface-coloured disc the avatar sits on.
    Rectangle {
        anchors.fill: parent
        anchors.margins: root.ring ? 1.6 : 0
        radius: width / 2
        color: root.ring ? AppColors.surface : "transparent"
        border.width: root.ring ? 0 : 1.25
        border.color: Qt.alpha(AppColors.outline, 0.28)
    }
    UserAvatarView {
        anchors.centerIn: parent
        radius: root.ring ? (root.size - 6.4) / 2 : root.size / 2 - 1.25
        frameExtra: 0.35 * radius
        name: root.name
        photoUrl: /^https?:\/\//i.test(root.avatarUrl) ? root.avatarUrl : ""
        framePath: root.framePath
        decorationAvatarPath: root.decorPath
        letterColor: root.accent
        fallbackColor: Qt.alpha(root.accent, 0.14)
    }
    Rectangle {
        objectName: "friendOnlineDot"
        width: 14
        height: 14
        radius: 7
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        color: root.online ? "#31D67B" : "#FF6B6B"
        border.width: 2
        border.color: AppColors.surface
    }
}
