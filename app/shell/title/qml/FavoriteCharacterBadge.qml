import QtQuick
import Quorvinel.Core.Images
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// The round button on a character's avatar that adds the character to the
// user's favourites or removes it; a lock while the user's level has no free
// slot (a favourite can always be removed), a ring while a change runs.
Rectangle {
    id: badge
    property var characterId: 0
    property bool favorite: false
    property bool busy: false
    property bool locked: false
    property bool compact: true
    property bool hasToggle: true
    property color accentColor: "#4A90FF"
    readonly property var rules: TitlePhoneRules.favoriteBadge(badge.favorite, badge.busy, badge.locked,
                                                               badge.compact, badge.hasToggle)
    readonly property bool enabledBadge: badge.rules.enabled
    signal toggled()

    // A tap: the toggle only while the badge is enabled.
    function activate() {
        if (badge.enabledBadge)
            badge.toggled();
    }

    objectName: "character-favorite-badge-" + badge.characterId
    width: badge.rules.size
    height: badge.rules.size
    radius: width / 2
    color: badge.favorite ? "#FF4F7B" : AppColors.surface
    border.width: 1.2
    border.color: badge.favorite ? Qt.rgba(1, 1, 1, 0.84)
                                 : Qt.alpha("#4A90FF", badge.locked ? 0.24 : 0.55)
    // Announced as a button, disabled while it has no tap.
    enabled: badge.enabledBadge
    Accessible.role: Accessible.Button
    Accessible.name: badge.rules.label
    Accessible.selected: badge.favorite

    // Elevation 4 for a favourite, else 2.
    SoftShadow {
        anchors.fill: parent
        z: -1
        cornerRadius: badge.radius
        blurRadius: badge.favorite ? 8 : 4
        offsetY: badge.favorite ? 2 : 1
        shadowOpacity: 0.34
    }
    ImageLoadingRing {
        objectName: "character-favorite-busy-" + badge.characterId
        visible: badge.busy
        anchors.centerIn: parent
        width: badge.rules.iconSize - 1
        height: badge.rules.iconSize - 1
        strokeWidth: 1.8
        color: badge.favorite ? "#ffffff" : "#4A90FF"
    }
    AppIcon {
        objectName: badge.busy ? "" : (badge.favorite ? "character-favorite-selected-" + badge.characterId
                                                      : "character-favorite-add-" + badge.characterId)
        visible: !badge.busy
        anchors.centerIn: parent
        name: badge.favorite ? "favorite" : (badge.locked ? "lock" : "add")
        size: badge.rules.iconSize
        color: badge.favorite ? "#ffffff"
                              : (badge.locked ? Qt.alpha(AppColors.surfaceForegroundVariant, 0.55) : "#4A90FF")
    }
    MouseArea {
        anchors.fill: parent
        enabled: badge.enabledBadge
        cursorShape: badge.enabledBadge ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: badge.activate()
    }
}
