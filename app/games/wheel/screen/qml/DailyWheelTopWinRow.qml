import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Games.Wheel

// One row of the recent notable wins: place, winner, what and when.
Rectangle {
    id: row
    property var win: ({})
    property int place: 1
    // The winner's decorations move where decorations may (desktop and TV,
    // the wheel's animations allowed).
    readonly property bool decorMotion: DailyWheelViews.decorMotion(AppSettings.dailyWheelAnimationsEnabled
                                                                    && MotionPolicy.animationsEnabled,
                                                                    row.FormFactor.isPhone, row.FormFactor.isTablet)
    property var tapAction: null
    readonly property color accent: DailyWheelViews.rarityColor((row.win.prize || {}).rarity || "")

    implicitHeight: Math.max(avatar.height, column.implicitHeight) + 20
    radius: 16
    color: AppColors.card
    border.width: 2
    border.color: row.accent

    Text {
        id: placeLabel
        objectName: "daily-wheel-top-win-place"
        anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
        text: qsTr("#" + row.place)
        textFormat: Text.PlainText
        font.pixelSize: 14
        font.weight: Font.Black
        color: row.accent
    }
    UserAvatarView {
        id: avatar
        objectName: "daily-wheel-top-win-avatar"
        anchors { left: placeLabel.right; leftMargin: 8; verticalCenter: parent.verticalCenter }
        name: row.win.userName || ""
        photoUrl: row.win.avatar || ""
        framePath: row.win.framePath || ""
        decorationAvatarPath: row.win.decorPath || ""
        radius: 24
        frameExtra: 12
        animate: row.decorMotion
    }
    Column {
        id: column
        anchors { left: avatar.right; leftMargin: 10; right: picture.left; rightMargin: 10; verticalCenter: parent.verticalCenter }
        Text {
            width: parent.width
            text: row.win.userName || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 14
            font.weight: Font.Bold
            color: AppColors.surfaceForeground
        }
        Text {
            objectName: "daily-wheel-top-win-meta"
            width: parent.width
            text: row.win.meta || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 12
            color: AppColors.surfaceForegroundVariant
        }
    }
    DailyWheelPrizePicture {
        id: picture
        anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
        prize: row.win.prize || ({})
        size: 42
    }
    function activate() {
        const tap = row.tapAction;
        if (tap)
            tap();
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: row.activate()
    }
}
