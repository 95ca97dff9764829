import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// One top the title stands in: the medal badge with its place, the top's
// name in two lines at most, a chevron; the whole row opens the top.
Rectangle {
    id: row
    property var entry: ({})
    property RatingSheetPalette palette: RatingSheetPalette {}
    readonly property var medal: TitleActionRules.topPositionMedalStyle(row.palette.dark, row.entry.position || 0,
                                                                        AppColors.primary)
    signal opened(var entry)

    implicitHeight: Math.max(44, title.implicitHeight + 20)
    radius: 14
    color: row.medal.background
    border.width: 1
    border.color: row.medal.medal ? Qt.alpha(row.medal.main, 0.82) : row.palette.border
    Behavior on color {
        ColorAnimation {
            duration: 200
        }
    }
    SoftShadow {
        visible: row.medal.medal
        z: -1
        width: row.width
        height: row.height
        color: row.medal.main
        shadowOpacity: 0.35
        blurRadius: row.medal.glowBlur
        cornerRadius: row.radius
        offsetY: 6
    }
    Rectangle {
        id: badge
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: badgeText.implicitWidth + 16
        height: 28
        radius: 12
        color: row.medal.badgeFill
        border.color: row.medal.medal ? Qt.alpha(row.medal.main, 0.7) : row.palette.border
        Text {
            id: badgeText
            objectName: "title-top-position-badge"
            anchors.centerIn: parent
            text: TitleActionRules.topPositionLabel(row.entry.position || 0)
            textFormat: Text.PlainText
            color: row.medal.badgeText
            font.pixelSize: 12
            font.weight: 800
        }
    }
    Text {
        id: title
        anchors.left: badge.right
        anchors.leftMargin: 10
        anchors.right: chevron.left
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        text: row.entry.title || ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        lineHeight: 1.15
        color: row.palette.topsTitleText
        font.pixelSize: 13
        font.weight: 700
    }
    AppIcon {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron_right"
        size: 20
        color: row.medal.medal ? row.medal.main : Qt.alpha(row.palette.topsTitleText, 0.75)
    }
    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: row.opened(row.entry)
    }
}
