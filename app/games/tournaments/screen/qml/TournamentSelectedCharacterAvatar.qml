import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// A chosen character: a circle of 46 with a border 2 wide, the picture or a
// person icon; the title as its tooltip.
Item {
    id: avatar
    // {entityKey, title, image}
    property var candidate: ({})
    objectName: "tournament-selected-character-" + (avatar.candidate.entityKey || "")
    width: 46
    height: 46

    RoundAppImage {
        anchors.fill: parent
        radius: 23
        source: avatar.candidate.image || ""
        borderColor: AppColors.primary
        borderWidth: 2
        // Opaque: a see-through tint would show the ring's full disc below
        // it, and the icon in the primary ink would vanish into it.
        backgroundColor: Qt.tint(AppColors.dialog, Qt.alpha(AppColors.primary, 0.16))
        fallback: Component {
            Item {
                AppIcon {
                    anchors.centerIn: parent
                    name: "person"
                    size: 22
                    color: AppColors.primaryText
                }
            }
        }
    }
    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered && (avatar.candidate.title || "") !== ""
    ToolTip.text: avatar.candidate.title || ""
    ToolTip.delay: 400
}
