import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets

// One podium card: the award icon for first place, the avatar, "{place}
// место", the name and the value, in the medal colours of its position.
FocusableTapCard {
    id: podiumCard
    property var card: ({})
    property string keyPrefix: "ranks-"
    signal opened(real userId)
    signal focusedIn()

    readonly property int position: podiumCard.card.position ?? 0
    readonly property bool champion: podiumCard.position === 1
    readonly property var medal: podiumCard.card.podiumMedal ?? null
    readonly property color medalBorder: podiumCard.medal ? podiumCard.medal.border : AppColors.outlineVariant
    readonly property color medalIcon: podiumCard.medal ? podiumCard.medal.icon : AppColors.primary
    readonly property bool dark: AppColors.dark
    readonly property real fontSize: podiumCard.champion ? 14 : 12

    objectName: podiumCard.keyPrefix + "podium-" + podiumCard.position
    implicitHeight: column.implicitHeight + 28
    padding: 0
    borderRadius: 20
    tapAction: function() { podiumCard.opened(podiumCard.card.userId ?? 0); }
    focusedAction: function() { podiumCard.focusedIn(); }

    // The glow spreads a little past the card, more for the champion.
    SoftShadow {
        anchors.fill: parent
        anchors.margins: podiumCard.champion ? -1.2 : -0.4
        color: podiumCard.medalBorder
        shadowOpacity: podiumCard.dark ? 0.30 : 0.18
        cornerRadius: podiumCard.champion ? 21.2 : 20.4
        blurRadius: podiumCard.champion ? 24 : 18
    }
    SoftShadow {
        anchors.fill: parent
        color: podiumCard.dark ? "black" : Qt.rgba(0.2, 0.3, 0.45, 1)
        shadowOpacity: podiumCard.dark ? 0.28 : 0.08
        cornerRadius: 20
        blurRadius: 18
        offsetY: 10
    }
    Rectangle {
        anchors.fill: parent
        radius: 20
        color: AppColors.card
    }
    Rectangle {
        anchors.fill: parent
        radius: 20
        color: podiumCard.medal ? Qt.alpha(podiumCard.medal.background, podiumCard.dark ? 0.16 : 0.75)
                                : AppColors.card
        border.width: podiumCard.champion ? 1.8 : 1.5
        border.color: podiumCard.medalBorder
        Behavior on color { ColorAnimation { duration: 250 } }
    }

    Column {
        id: column
        y: 14
        width: podiumCard.width
        AppIcon {
            visible: podiumCard.champion
            anchors.horizontalCenter: parent.horizontalCenter
            name: "military_tech"
            size: 22
            color: podiumCard.medalIcon
        }
        Item { visible: podiumCard.champion; width: 1; height: 6 }
        UserAvatarView {
            anchors.horizontalCenter: parent.horizontalCenter
            name: ""
            photoUrl: podiumCard.card.avatar ?? ""
            framePath: podiumCard.card.frame ?? ""
            decorationAvatarPath: podiumCard.card.decoration ?? ""
            radius: podiumCard.champion ? 42 : 30
            frameExtra: radius * 0.35
            backgroundColor: podiumCard.dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(0, 0, 0, 0.04)
        }
        Item { width: 1; height: 10 }
        Text {
            objectName: podiumCard.keyPrefix + "podium-place-" + podiumCard.position
            anchors.horizontalCenter: parent.horizontalCenter
            text: podiumCard.card.positionText ?? ""
            textFormat: Text.PlainText
            color: podiumCard.medalBorder
            font.pixelSize: podiumCard.fontSize
            font.weight: Font.Black
        }
        Item { width: 1; height: 4 }
        Text {
            width: podiumCard.width - 12
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            text: podiumCard.card.name ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: AppColors.surfaceForeground
            font.pixelSize: podiumCard.fontSize
            font.weight: podiumCard.card.own === true ? Font.Black : Font.ExtraBold
        }
        Item { width: 1; height: 6 }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: podiumCard.card.valueText ?? ""
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: podiumCard.fontSize
            font.weight: Font.Black
        }
    }
}
