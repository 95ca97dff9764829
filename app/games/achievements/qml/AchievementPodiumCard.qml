import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets

// One card of the podium: place chip, avatar, name, level, points and, on
// the viewer's own card, "Вы". The champion's card is the larger one.
Rectangle {
    id: card
    property var row: ({})
    property bool champion: false
    property bool compact: false
    // Carries its view key; false on the layout not shown.
    property bool keyed: true
    signal opened(real userId)

    readonly property int position: card.row.position ?? 0
    readonly property bool medal: card.position >= 1 && card.position <= 3
    readonly property color accent: card.position === 1 ? "#FFC107" : card.position === 2 ? "#B0BEC5"
                                    : card.position === 3 ? "#CD7F32" : "#4699DF"
    readonly property real avatarRadius: card.champion ? (card.compact ? 30 : 40) : (card.compact ? 26 : 31)
    readonly property real medalSize: card.champion ? (card.compact ? 21 : 28) : (card.compact ? 18 : 23)

    objectName: card.keyed ? "achievement-podium-" + card.position : ""
    implicitHeight: column.implicitHeight + 24
    radius: 20
    color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.12)
    border.width: card.champion ? 1.8 : 1.2
    border.color: card.accent

    SoftShadow {
        z: -1
        anchors.fill: parent
        color: card.accent
        shadowOpacity: 0.22
        cornerRadius: card.radius
        blurRadius: card.champion ? 26 : 18
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: card.opened(card.row.userId ?? 0)
    }
    // The keyboard opens the row as a click does.
    activeFocusOnTab: true
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            event.accepted = true;
            card.opened(card.row.userId ?? 0);
        }
    }
    FocusRing { shown: card.activeFocus }

    Column {
        id: column
        y: 12
        width: card.width
        spacing: 6
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: placeRow.implicitWidth + 16
            height: placeRow.implicitHeight + 6
            radius: height / 2
            color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.2)
            Row {
                id: placeRow
                anchors.centerIn: parent
                spacing: 4
                AppIcon {
                    visible: !card.medal
                    anchors.verticalCenter: parent.verticalCenter
                    name: "leaderboard"
                    size: card.medalSize
                    color: card.accent
                }
                RankTrophyIcon {
                    objectName: "achievement-podium-medal"
                    visible: card.medal
                    anchors.verticalCenter: parent.verticalCenter
                    filled: card.position === 1
                    size: card.medalSize
                    color: card.accent
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "#" + card.position
                    textFormat: Text.PlainText
                    color: card.accent
                    font.pixelSize: 14
                    font.weight: Font.Black
                }
            }
        }
        UserAvatarView {
            anchors.horizontalCenter: parent.horizontalCenter
            name: card.row.name ?? ""
            photoUrl: card.row.avatar ?? ""
            decorationAvatarPath: card.row.decoration ?? ""
            framePath: card.row.frame ?? ""
            radius: card.avatarRadius
            frameExtra: radius * 0.42
        }
        Text {
            width: card.width - 16
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            text: card.row.name ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: AppColors.surfaceForeground
            font.pixelSize: card.champion ? 16 : 14
            font.weight: Font.Bold
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: card.row.levelLabel ?? ""
            textFormat: Text.PlainText
            color: card.accent
            font.pixelSize: 13
            font.weight: Font.Black
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: card.row.pointsLabel ?? ""
            textFormat: Text.PlainText
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 12
        }
        AchievementChip {
            visible: card.row.own === true
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Вы")
            tint: "#4699DF"
            fontSize: 11
        }
    }
}
