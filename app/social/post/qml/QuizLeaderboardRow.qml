import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets

// One player of the quiz leaderboard: place, avatar, name, score and time.
Rectangle {
    id: row
    // One row map of the sheet.
    property var entry: ({})
    readonly property color accent: row.entry.accent || "#68B7FF"
    // The sheet's inks: white texts on its dark blue, the theme's on its light ground.
    readonly property color ink: AppColors.dark ? "white" : AppColors.surfaceForeground
    readonly property color inkVariant: AppColors.dark ? Qt.rgba(1, 1, 1, 0.75) : AppColors.surfaceForegroundVariant
    objectName: (row.entry.failed ? "quizLeaderboardFailed-" : "quizLeaderboardTop-") + (row.entry.place || 0)
    implicitHeight: Math.max(64, texts.implicitHeight + 20)
    radius: 16
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: Qt.alpha(row.accent, 0.18) }
        GradientStop { position: 1; color: Qt.alpha(row.accent, 0.05) }
    }
    border.color: Qt.alpha(row.accent, row.entry.first ? 0.8 : 0.25)
    border.width: row.entry.first ? 2 : 1

    // The first place glows in its gold.
    SoftShadow {
        objectName: "quizLeaderboardGlow"
        z: -1
        visible: row.entry.first === true
        anchors.fill: parent
        cornerRadius: row.radius
        color: row.accent
        shadowOpacity: 0.35
        blurRadius: 14
    }

    Text {
        id: place
        x: 12
        width: 26
        anchors.verticalCenter: parent.verticalCenter
        text: row.entry.place || ""
        color: row.accent
        font.pixelSize: 16
        font.bold: true
    }
    Item {
        id: avatarBox
        anchors { left: place.right; leftMargin: 6; verticalCenter: parent.verticalCenter }
        width: 52
        height: 52
        Rectangle { anchors.fill: parent; radius: 26; color: "transparent"; border.color: row.accent; border.width: 2 }
        UserAvatarView {
            anchors.centerIn: parent
            name: row.entry.name || ""
            photoUrl: row.entry.avatarUrl || ""
            decorationAvatarPath: row.entry.avatarDecorPath || ""
            framePath: row.entry.framePath || ""
            radius: 24
        }
        Rectangle {
            visible: row.entry.first === true
            anchors { right: parent.right; bottom: parent.bottom }
            width: 18
            height: 18
            radius: 9
            color: "#F4C35A"
            // Dark on the gold: white read at 1.6 : 1 there.
            Text { anchors.centerIn: parent; text: "★"; color: "#5A3B00"; font.pixelSize: 11 }
        }
    }
    Column {
        id: texts
        anchors { left: avatarBox.right; leftMargin: 10; right: duration.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
        spacing: 2
        Text {
            objectName: "quizLeaderboardName"
            width: parent.width
            text: row.entry.name || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: row.ink
            font.pixelSize: row.entry.first ? 16 : 14
            font.bold: true
        }
        Text {
            objectName: "quizLeaderboardDetail"
            width: parent.width
            text: row.entry.detail || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 4
            color: row.inkVariant
            font.pixelSize: 12
        }
    }
    Text {
        id: duration
        objectName: "quizLeaderboardDuration"
        anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
        text: row.entry.duration || ""
        color: row.inkVariant
        font.pixelSize: 12
    }
}
