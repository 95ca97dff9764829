import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Shell

// "Карусель удачи": whether the daily wheel has spins or bonuses waiting;
// a tap opens the wheel. The texts and counts come from the dashboard.
Rectangle {
    id: card
    property string subtitle: ""
    property bool badgeShown: false
    property int badgeCount: 0
    property bool iconActive: false
    property bool spinsAccent: false
    property string bonusLine: ""
    signal tapped()

    // While spins remain: the theme's tertiary colour.
    readonly property color accent: card.spinsAccent ? AppColors.tertiary : AppColors.primary
    objectName: "dailyWheelTeaserCard"
    implicitHeight: Math.max(iconArea.height, texts.implicitHeight) + 24
    radius: 20
    clip: true
    // The tint is translucent: on the card's own ground it reads the same
    // over the column's grey in the light theme as over the dark one.
    color: AppColors.card
    // The tint runs diagonally, top left to bottom right.
    DiagonalGradientPainter {
        objectName: "dailyWheelTeaserTint"
        anchors.fill: parent
        radius: card.radius
        from: Qt.alpha(AppColors.primary, AppColors.dark ? 0.22 : 0.14)
        to: Qt.alpha(card.spinsAccent ? card.accent : AppColors.secondary, AppColors.dark ? 0.16 : 0.10)
    }
    Rectangle {
        objectName: "dailyWheelTeaserBorder"
        anchors.fill: parent
        radius: card.radius
        color: "transparent"
        border.width: 1
        border.color: Qt.alpha(card.accent, 0.26)
    }
    // The ink of a hover and a press.
    Rectangle {
        objectName: "dailyWheelTeaserInk"
        anchors.fill: parent
        radius: card.radius
        color: AppColors.surfaceForeground
        opacity: teaserTap.pressed ? 0.1 : (teaserHover.hovered ? 0.04 : 0)
        Behavior on opacity { NumberAnimation { duration: 150 } }
    }

    // Turns and pulses while there is something to spin or to claim, with a
    // glow in its colour; upright and plain otherwise.
    component DailyWheelTeaserIcon: Item {
        id: icon
        property bool active: false
        property color tint: AppColors.primary
        property real t: 0
        readonly property real fillOpacity: AppColors.dark ? 0.17 : 0.13
        width: 38
        height: 38
        // While it turns it is all that moves on the page: it floats above
        // the page, which is then drawn once instead of once per frame.
        SceneFloat {
            anchors.fill: parent
            floating: spin.running
            // The glow's blur around its 40 px disc and the pulse.
            bleed: 38
            Item {
                objectName: "dailyWheelTeaserIconPose"
                width: icon.width
                height: icon.height
                rotation: DailyWheelSpinIconRules.rotation(icon.active, icon.t)
                scale: DailyWheelSpinIconRules.scale(icon.active, icon.t)
                // Drawn as layers, not by a shader, so the software renderer shows it.
                SoftShadow {
                    objectName: "dailyWheelTeaserIconGlow"
                    visible: icon.active
                    // The spread of 1 px around the badge.
                    x: -1
                    y: -1
                    width: icon.width + 2
                    height: icon.height + 2
                    cornerRadius: width / 2
                    blurRadius: 18
                    shadowOpacity: 0.18
                    color: icon.tint
                }
                Rectangle {
                    objectName: "dailyWheelTeaserIconBadge"
                    anchors.fill: parent
                    radius: width / 2
                    color: Qt.alpha(icon.tint, icon.fillOpacity)
                    AppIcon { anchors.centerIn: parent; name: "casino"; size: 22; color: icon.tint }
                }
            }
        }
        NumberAnimation {
            id: spin
            target: icon
            property: "t"
            from: 0
            to: 1
            duration: 1700
            loops: Animation.Infinite
            // Not while the window is in the tray: the spin is only to be seen.
            running: icon.active && icon.TickerScope.enabled
            onRunningChanged: if (!spin.running) icon.t = 0
        }
    }

    Item {
        id: iconArea
        x: 12
        y: 12
        width: 54
        height: card.badgeShown ? 56 : 40
        DailyWheelTeaserIcon {
            objectName: "dailyWheelTeaserIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            active: card.iconActive
            tint: card.accent
        }
        Rectangle {
            objectName: "dailyWheelTeaserBadge"
            visible: card.badgeShown
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            height: 20
            width: badgeRow.implicitWidth + 16
            radius: 10
            color: Qt.alpha(AppColors.primary, AppColors.dark ? 0.22 : 0.16)
            border.width: 1
            border.color: Qt.alpha(AppColors.primary, 0.28)
            Row {
                id: badgeRow
                anchors.centerIn: parent
                spacing: 3
                AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "casino"; size: 12; color: AppColors.primaryText }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.badgeCount
                    color: AppColors.primaryText
                    font.weight: Font.Black
                    font.pixelSize: 11
                }
            }
        }
    }

    Column {
        id: texts
        x: iconArea.x + iconArea.width + 11
        y: 12
        width: card.width - x - 12 - 8 - 22
        spacing: 0
        Text {
            width: parent.width
            text: qsTr("Карусель удачи")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            lineHeight: 1.05
            color: AppColors.surfaceForeground
            font.weight: Font.Black
            font.pixelSize: 13
        }
        Item { width: 1; height: card.subtitle.length > 0 ? 4 : 0 }
        Text {
            objectName: "dailyWheelTeaserSubtitle"
            visible: card.subtitle.length > 0
            width: parent.width
            text: card.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            lineHeight: 1.22
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 12
        }
        Item { width: 1; height: card.bonusLine.length > 0 ? 7 : 0 }
        Text {
            objectName: "dailyWheelTeaserBonus"
            visible: card.bonusLine.length > 0
            width: parent.width
            text: card.bonusLine
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: AppColors.primaryText
            font.weight: Font.ExtraBold
            font.pixelSize: 12
        }
    }

    AppIcon {
        anchors.right: parent.right
        anchors.rightMargin: 12
        y: 12
        name: "arrow_forward"
        size: 22
        color: AppColors.primaryText
    }

    HoverHandler { id: teaserHover; cursorShape: Qt.PointingHandCursor }
    TapHandler { id: teaserTap; onTapped: card.tapped() }
}
