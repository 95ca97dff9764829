import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Games.Tournaments

// One candidate of the character picker: tapped as a whole to tick it; the
// anime badge opens the list of the character's anime instead.
FocusableTapCard {
    id: card
    // tournamentCharacterCardModel
    property var model: ({})
    property var toggle: null
    readonly property bool selected: !!card.model.selected
    signal animeRequested(var model)

    objectName: "tournament-character-card-" + (card.model.entityKey || "")
    borderRadius: 18
    tapAction: function() {
        if (typeof card.toggle === "function")
            card.toggle(card.model.entityKey);
    }
    Accessible.role: Accessible.Button
    Accessible.name: card.model.title || ""
    Accessible.checkable: true
    Accessible.checked: card.selected

    Rectangle {
        width: card.width
        height: card.height
        radius: 18
        color: card.selected ? Qt.alpha(AppColors.primaryContainer, 0.72) : AppColors.surface
        border.width: card.selected ? 2 : 1
        border.color: card.selected ? AppColors.primary : AppColors.outlineVariant
        Behavior on color { enabled: MotionPolicy.animationsEnabled; ColorAnimation { duration: 200 } }

        Column {
            x: 8
            y: 12
            width: parent.width - 16
            spacing: 5
            Item {
                id: avatarArea
                objectName: "tournament-character-avatar-area"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 118
                height: card.model.avatarHeight || 72
                // The initial shows while there is no picture, while it
                // loads and when it fails; the picture covers it.
                TournamentCharacterInitialAvatar {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 72
                    height: 72
                    name: card.model.rawTitle || ""
                }
                RoundAppImage {
                    anchors.horizontalCenter: parent.horizontalCenter
                    radius: 36
                    source: card.model.image || ""
                    backgroundColor: "transparent"
                }
                Rectangle {
                    objectName: "tournament-character-anime-" + (card.model.entityKey || "")
                    visible: (card.model.animeCount || 0) > 0
                    x: 0
                    anchors.bottom: parent.bottom
                    width: 52
                    height: 20
                    radius: 10
                    color: AppColors.primary
                    Text {
                        anchors.centerIn: parent
                        width: parent.width - 6
                        horizontalAlignment: Text.AlignHCenter
                        text: card.model.animeBadge || ""
                        textFormat: Text.PlainText
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 6
                        font.pixelSize: 9
                        font.weight: Font.Black
                        color: AppColors.primaryForeground
                    }
                    TapHandler {
                        onTapped: card.animeRequested(card.model)
                    }
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                }
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: card.model.title || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 4
                elide: Text.ElideRight
                font.pixelSize: 13
                font.weight: 800
                color: AppColors.surfaceForeground
            }
        }
        Text {
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 10
            x: 8
            width: parent.width - 16
            horizontalAlignment: Text.AlignHCenter
            text: card.model.bottomText || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 11
            color: AppColors.surfaceForegroundVariant
        }
        // The selection circle's small shadow.
        RectangularGlow {
            objectName: "tournament-character-checkbox-shadow"
            x: checkbox.x
            y: checkbox.y + 2
            width: checkbox.width
            height: checkbox.height
            glowRadius: 4
            spread: 0.1
            cornerRadius: checkbox.radius + glowRadius
            color: Qt.rgba(0, 0, 0, AppColors.dark ? 0.45 : 0.18)
        }
        Rectangle {
            id: checkbox
            objectName: "tournament-character-checkbox-" + (card.model.entityKey || "")
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 7
            width: 28
            height: 28
            radius: 14
            color: card.selected ? AppColors.primary : AppColors.surface
            border.width: card.selected ? 0 : 1
            border.color: AppColors.outline
            Behavior on color { enabled: MotionPolicy.animationsEnabled; ColorAnimation { duration: 150 } }
            AppIcon {
                anchors.centerIn: parent
                name: card.selected ? "check" : "add"
                size: 18
                color: card.selected ? AppColors.primaryForeground : AppColors.surfaceForegroundVariant
            }
        }
        Rectangle {
            objectName: "tournament-character-homonym-" + (card.model.entityKey || "")
            visible: (card.model.homonymText || "") !== ""
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.margins: 7
            width: homonym.implicitWidth + 12
            height: 18
            radius: 9
            color: Qt.alpha(AppColors.error, 0.16)
            Text {
                id: homonym
                anchors.centerIn: parent
                text: card.model.homonymText || ""
                textFormat: Text.PlainText
                font.pixelSize: 8
                font.weight: Font.Black
                color: AppColors.error
            }
            HoverHandler { id: homonymHover }
            ToolTip.visible: homonymHover.hovered
            ToolTip.text: homonym.text
        }
    }
}
