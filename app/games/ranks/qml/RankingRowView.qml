import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets

// One ranked user: the place badge, the avatar, the name and the value. The
// viewed user's own row is drawn in the accent; places 1 to 3 in their
// medal colours.
FocusableTapCard {
    id: rowCard
    property var row: ({})
    signal opened(real userId)
    signal focusedIn()

    readonly property bool own: rowCard.row.own === true
    readonly property var medal: rowCard.row.medal ?? null
    readonly property bool dark: AppColors.dark
    readonly property color ownAccent: "#4699DF"
    readonly property color neutralFill: rowCard.dark ? Qt.rgba(1, 1, 1, 0.05) : Qt.rgba(0, 0, 0, 0.03)
    readonly property color neutralBorder: rowCard.dark ? Qt.rgba(1, 1, 1, 0.10) : Qt.rgba(0, 0, 0, 0.08)
    readonly property color neutralShadow: rowCard.dark ? Qt.rgba(0, 0, 0, 0.28) : Qt.rgba(0.2, 0.3, 0.45, 0.08)
    // The medal's pale fill is toned down under the dark theme's light text.
    readonly property color medalFill: rowCard.medal ? (rowCard.dark ? Qt.alpha(rowCard.medal.background, 0.16)
                                                                     : rowCard.medal.background)
                                                     : rowCard.neutralFill

    height: 70
    padding: 2
    borderRadius: 18
    tapAction: function() { rowCard.opened(rowCard.row.userId ?? 0); }
    focusedAction: function() { rowCard.focusedIn(); }

    SoftShadow {
        width: box.width
        height: box.height
        readonly property color tone: rowCard.medal ? rowCard.medal.shadow : rowCard.neutralShadow
        color: Qt.rgba(tone.r, tone.g, tone.b, 1)
        shadowOpacity: tone.a
        cornerRadius: box.radius
        blurRadius: 18
        offsetY: 10
    }
    Rectangle {
        width: box.width
        height: box.height
        radius: box.radius
        color: AppColors.card
    }
    Rectangle {
        id: box
        width: rowCard.width - 4
        height: rowCard.height - 4
        radius: 16
        color: rowCard.own ? Qt.alpha(rowCard.ownAccent, rowCard.dark ? 0.16 : 0.10)
                           : rowCard.medalFill
        border.width: rowCard.own ? 1.4 : 1.0
        border.color: rowCard.own ? Qt.alpha(rowCard.ownAccent, 0.55)
                                  : (rowCard.medal ? rowCard.medal.border : rowCard.neutralBorder)
        Behavior on color { ColorAnimation { duration: 250 } }
        Behavior on border.color { ColorAnimation { duration: 250 } }

        Rectangle {
            id: badge
            objectName: "ranks-place-badge"
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            width: 42
            height: 42
            radius: 12
            color: rowCard.own ? Qt.alpha(rowCard.ownAccent, rowCard.dark ? 0.22 : 0.18)
                               : rowCard.medalFill
            border.width: 1
            border.color: rowCard.own ? Qt.alpha(rowCard.ownAccent, 0.45)
                                      : (rowCard.medal ? rowCard.medal.border : rowCard.neutralBorder)
            Column {
                anchors.centerIn: parent
                visible: rowCard.medal !== null
                RankTrophyIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: 18
                    color: rowCard.medal ? rowCard.medal.icon : "transparent"
                    filled: rowCard.medal ? rowCard.medal.filledIcon : true
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: rowCard.row.placeText ?? ""
                    textFormat: Text.PlainText
                    color: rowCard.own ? rowCard.ownAccent : AppColors.surfaceForeground
                    opacity: 0.8
                    lineHeight: 1.0
                    font.pixelSize: 10
                    font.weight: Font.Black
                }
            }
            Text {
                anchors.centerIn: parent
                visible: rowCard.medal === null
                text: rowCard.row.placeText ?? ""
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.pixelSize: 13
                font.weight: Font.Black
            }
        }
        UserAvatarView {
            id: avatar
            anchors.left: badge.right
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            name: ""
            photoUrl: rowCard.row.avatar ?? ""
            framePath: rowCard.row.frame ?? ""
            decorationAvatarPath: rowCard.row.decoration ?? ""
            radius: 16
            frameExtra: 16 * 0.35
            letterColor: AppColors.primary
            backgroundColor: rowCard.neutralFill
        }
        Text {
            objectName: "ranks-row-name"
            anchors.left: avatar.right
            anchors.leftMargin: 10
            anchors.right: value.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            text: rowCard.row.name ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: AppColors.surfaceForeground
            font.pixelSize: 15
            font.weight: rowCard.own ? Font.Black : Font.ExtraBold
        }
        Text {
            id: value
            objectName: "ranks-row-value"
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            text: rowCard.row.valueText ?? ""
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 15
            font.weight: Font.Black
        }
    }
}
