import QtQuick
import Quorvinel.Core.Widgets
import Quorvinel.Games.Wheel

// One recent win on the stage: who, how long ago, what, and the prize. Narrow
// below 220 px (compact) or 190 px (regular).
Item {
    id: chip
    property var win: ({})
    property bool highlighted: false
    property bool compact: true
    property string ageText
    // The age label refreshes itself at each full minute.
    property bool liveAge: false
    property string liveAgeText
    // The win's time the label was last scheduled for: another win with
    // another time takes a new text and a new timer.
    property var ageScheduledFor: ({})
    property int ageRefreshMs: 0
    readonly property string shownAge: chip.liveAge ? chip.liveAgeText : chip.ageText

    readonly property bool narrow: DailyWheelViews.chipNarrow(chip.width, chip.compact)
    readonly property color accent: chip.highlighted ? "#FFD66D"
                                    : DailyWheelViews.mix(DailyWheelViews.rarityColor((chip.win.prize || {}).rarity || ""), "#7CDFFF", 0.35)
    readonly property real avatarRadius: chip.compact ? 16 : 19
    readonly property real pictureSize: chip.compact ? 29 : 34

    implicitWidth: 240
    implicitHeight: Math.max(avatar.height, column.implicitHeight) + 8

    UserAvatarView {
        id: avatar
        anchors.verticalCenter: parent.verticalCenter
        name: chip.win.userName || ""
        photoUrl: chip.win.avatar || ""
        framePath: chip.win.framePath || ""
        decorationAvatarPath: chip.win.decorPath || ""
        radius: chip.avatarRadius
        frameExtra: chip.compact ? 8 : 9
        animate: false
    }
    Rectangle {
        objectName: "daily-wheel-chip-place"
        x: avatar.x - 2
        y: avatar.y - 2
        width: placeText.implicitWidth + 8
        height: 16
        radius: 8
        color: "#E0101018"
        border.width: 1
        border.color: chip.accent
        Text {
            id: placeText
            font.family: DailyWheelViews.stageFontFamily
            objectName: "daily-wheel-chip-place-text"
            anchors.centerIn: parent
            text: DailyWheelViews.placeText(chip.win.place || 1)
            textFormat: Text.PlainText
            font.pixelSize: 9
            font.weight: Font.Black
            color: chip.accent
        }
    }
    Column {
        id: column
        anchors { left: avatar.right; leftMargin: 8; right: picture.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
        Item {
            width: parent.width
            height: nameText.implicitHeight
            Text {
                id: nameText
                font.family: DailyWheelViews.stageFontFamily
                anchors { left: parent.left; right: wideAge.visible ? wideAge.left : parent.right; rightMargin: 4 }
                text: chip.win.userName || ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 12
                font.weight: Font.Bold
                color: "white"
            }
            Text {
                id: wideAge
                font.family: DailyWheelViews.stageFontFamily
                anchors.right: parent.right
                visible: !chip.narrow && chip.shownAge !== ""
                text: chip.shownAge
                textFormat: Text.PlainText
                font.pixelSize: 10
                color: Qt.alpha("white", 0.6)
            }
        }
        Text {
            font.family: DailyWheelViews.stageFontFamily
            objectName: "daily-wheel-chip-prize"
            width: parent.width
            text: chip.win.prizeLabel || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 11
            color: Qt.lighter(chip.accent, 1.3)
        }
        Text {
            font.family: DailyWheelViews.stageFontFamily
            objectName: "daily-wheel-chip-age-narrow"
            visible: chip.narrow && chip.shownAge !== ""
            text: chip.shownAge
            textFormat: Text.PlainText
            font.pixelSize: 10
            color: Qt.alpha("white", 0.6)
        }
    }
    DailyWheelPrizePicture {
        id: picture
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        prize: chip.win.prize || ({})
        size: chip.pictureSize
    }
    // Ticks while the win is younger than a day, then stops for good.
    Timer {
        id: ageTimer
        objectName: "daily-wheel-chip-age-timer"
        running: chip.liveAge && chip.ageRefreshMs > 0
        interval: Math.max(1, chip.ageRefreshMs)
        onTriggered: chip.refreshAge()
    }
    onWinChanged: chip.scheduleAge()
    Component.onCompleted: chip.scheduleAge()
    function scheduleAge() {
        const at = chip.win ? chip.win.createdAt : undefined;
        if (at === chip.ageScheduledFor)
            return;
        chip.ageScheduledFor = at;
        chip.refreshAge();
    }
    function refreshAge() {
        chip.liveAgeText = DailyWheelViews.winAgeText(chip.win);
        ageTimer.stop();
        chip.ageRefreshMs = DailyWheelViews.winAgeRefreshMs(chip.win);
        if (chip.liveAge && chip.ageRefreshMs > 0)
            ageTimer.restart();
    }
}
