import QtQuick
import Quorvinel.Core.Ui

// The header card: title, subtitle and the two statistic chips; from 420 in
// one row, narrower the title first and the subtitle in a boxed panel.
Rectangle {
    id: header
    property string totalLabel
    property string ownPlaceLabel

    readonly property bool wide: header.width >= 420
    readonly property string titleText: qsTr("Лучшие 50 пользователей")
    readonly property string subtitleText: qsTr("Рейтинг считается по очкам достижений и текущему игровому званию.")

    implicitHeight: layout.implicitHeight + 34
    radius: 22
    color: AppColors.card
    border.width: 1
    border.color: AppColors.outlineVariant

    component HeroIcon: Rectangle {
        width: 48
        height: 48
        radius: 16
        color: Qt.rgba(1, 0.76, 0.03, 0.16)
        AppIcon { anchors.centerIn: parent; name: "leaderboard"; size: 28; color: "#FFC107" }
    }

    Item {
        id: layout
        x: 16
        y: 16
        width: header.width - 32
        implicitHeight: header.wide ? wideRow.implicitHeight : narrowColumn.implicitHeight
    }

    Row {
        id: wideRow
        parent: layout
        visible: header.wide
        spacing: 14
        HeroIcon { objectName: header.wide ? "achievement-hero-icon" : "" }
        Column {
            width: layout.width - 48 - 14 - 14 - wideChips.width
            spacing: 4
            Text {
                objectName: header.wide ? "achievement-hero-title" : ""
                width: parent.width
                text: header.titleText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppColors.surfaceForeground
                font.pixelSize: 19
                font.weight: Font.Black
            }
            Text {
                width: parent.width
                text: header.subtitleText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 13
            }
        }
        Flow {
            id: wideChips; width: Math.min(implicitWidth, 200); anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            AchievementChip { objectName: header.wide ? "achievementTotalChip" : ""; icon: "groups"; text: header.totalLabel }
            AchievementChip {
                objectName: header.wide ? "achievementOwnPlaceChip" : ""
                visible: header.ownPlaceLabel.length > 0
                icon: "person_pin"
                text: header.ownPlaceLabel
                tint: "#4699DF"
            }
        }
    }
    Column {
        id: narrowColumn
        parent: layout
        visible: !header.wide
        spacing: 10
        Text {
            objectName: header.wide ? "" : "achievement-hero-title"
            width: layout.width
            text: header.titleText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppColors.surfaceForeground
            font.pixelSize: 22
            font.weight: Font.Black
        }
        Row {
            spacing: 10
            width: layout.width
            HeroIcon { objectName: header.wide ? "" : "achievement-hero-icon" }
            Flow {
            width: layout.width - 58; anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            AchievementChip { objectName: !header.wide ? "achievementTotalChip" : ""; icon: "groups"; text: header.totalLabel }
            AchievementChip {
                objectName: !header.wide ? "achievementOwnPlaceChip" : ""
                visible: header.ownPlaceLabel.length > 0
                icon: "person_pin"
                text: header.ownPlaceLabel
                tint: "#4699DF"
            }
        }
        }
        Rectangle {
            width: layout.width
            height: subtitle.implicitHeight + 16
            radius: 12
            color: AppColors.inputFill
            Text {
                id: subtitle
                x: 10
                y: 8
                width: parent.width - 20
                text: header.subtitleText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 13
            }
        }
    }

    // The thin line that closes the card.
    Rectangle {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        x: 16
        width: header.width - 32
        height: 2
        radius: 1
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#FFC107" }
            GradientStop { position: 0.5; color: AppColors.primary }
            GradientStop { position: 1; color: "transparent" }
        }
    }
}
