import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Profile.Views

// Every achievement in two tabs, obtained and not, each in catalogue order,
// from the record as it was when the sheet opened.
ProfileBottomSheet {
    id: sheet
    objectName: "allAchievementsSheet"
    property string title
    property var record: null
    readonly property bool wide: sheet.width >= 390
    readonly property var obtained: sheet.record ? sheet.record.obtained : []
    readonly property var missing: sheet.record ? sheet.record.missing : []
    heightFraction: 0.9

    function openWith(record) {
        sheet.record = record;
        tabs.currentIndex = 0;
        sheet.open();
    }

    Item {
        anchors.fill: parent
        Row {
            id: header
            x: 20
            width: parent.width - 40
            spacing: 12
            Column {
                width: header.width - (rankBadge.visible ? rankBadge.width + 12 : 0)
                Text {
                    objectName: "allAchievementsTitle"
                    width: parent.width
                    text: qsTr(sheet.title)
                    textFormat: Text.PlainText
                    maximumLineCount: sheet.wide ? 2 : 1
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    color: AppColors.surfaceForeground
                    font.pixelSize: 20
                    font.weight: Font.Black
                }
                Text {
                    width: parent.width
                    text: AppTexts.fill(qsTr("Очки: {points}"), { points: sheet.record ? sheet.record.points : 0 })
                    elide: Text.ElideRight
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 14
                }
            }
            UserRankBadge {
                id: rankBadge
                objectName: "allAchievementsRank"
                visible: sheet.record !== null && sheet.record.currentRank !== undefined
                rank: visible ? sheet.record.currentRank : null
                variant: "comment"
                caption: "Текущий ранг"
                maximumWidth: sheet.wide ? 198 : 176
            }
        }
        TabBar {
            id: tabs
            objectName: "allAchievementsTabs"
            anchors.top: header.bottom
            anchors.topMargin: 12
            x: 16
            width: parent.width - 32
            TabButton {
                objectName: "obtainedTab"
                text: qsTr("Получено") + " (" + sheet.obtained.length + ")"
            }
            TabButton {
                objectName: "missingTab"
                text: qsTr("Не получено") + " (" + sheet.missing.length + ")"
            }
        }
        Item {
            anchors.top: tabs.bottom
            anchors.topMargin: 12
            anchors.bottom: parent.bottom
            x: 16
            width: parent.width - 32
            AchievementListView {
                objectName: "obtainedList"
                overBackdrop: sheet.AppScopes.hasAppBackdrop
                anchors.fill: parent
                visible: tabs.currentIndex === 0
                items: sheet.obtained
                earned: true
                emptyText: "Пока нет открытых достижений"
            }
            AchievementListView {
                objectName: "missingList"
                overBackdrop: sheet.AppScopes.hasAppBackdrop
                anchors.fill: parent
                visible: tabs.currentIndex === 1
                items: sheet.missing
                earned: false
                emptyText: "Все достижения уже получены"
            }
        }
    }
}
