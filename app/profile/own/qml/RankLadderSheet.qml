pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Profile.Views

// The rank ladder of the record as it was when the sheet opened: the
// current and next rank, the progress between them and every rank with its
// state; at the top of the ladder no next rank, bar or remaining points.
ProfileBottomSheet {
    id: sheet
    objectName: "rankLadderSheet"
    property var record: null
    readonly property bool hasLadder: !!sheet.record && sheet.record.hasLadder === true
    readonly property var current: sheet.hasLadder ? sheet.record.currentRank : undefined
    readonly property var next: sheet.hasLadder ? sheet.record.nextRank : undefined
    readonly property var ranks: sheet.hasLadder ? sheet.record.ranks : []
    heightFraction: sheet.hasLadder ? 0.9 : 0
    bodyHeight: unavailable.implicitHeight + 24

    function openWith(record) {
        sheet.record = record;
        sheet.open();
    }

    Text {
        id: unavailable
        objectName: "rankLadderUnavailable"
        visible: !sheet.hasLadder
        x: 24
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: qsTr("Информация о рангах пока недоступна")
        color: AppColors.surfaceForegroundVariant
        font.pixelSize: 15
    }

    AppFlickable {
        id: list
        visible: sheet.hasLadder
        anchors.fill: parent
        contentHeight: column.implicitHeight + 24
        Column {
            id: column
            x: 20
            width: list.width - 40
            spacing: 12
            Row {
                width: parent.width
                Text {
                    width: parent.width - pointsChip.width
                    text: qsTr("Лестница рангов")
                    color: AppColors.surfaceForeground
                    font.pixelSize: 20
                    font.weight: Font.Black
                }
                Rectangle {
                    id: pointsChip
                    objectName: "rankLadderPoints"
                    width: chipText.implicitWidth + 20
                    height: 28
                    radius: 14
                    color: AppColors.inputFill
                    Text {
                        id: chipText
                        anchors.centerIn: parent
                        text: qsTr("Очки") + " " + (sheet.hasLadder ? sheet.record.rankPoints : 0)
                        color: AppColors.surfaceForeground
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                    }
                }
            }
            RankSummaryCard {
                objectName: "currentRankCard"
                overBackdrop: sheet.AppScopes.hasAppBackdrop
                visible: sheet.current !== undefined
                width: parent.width
                title: "Текущий ранг"
                rank: sheet.current !== undefined ? sheet.current : null
                accent: AppColors.primary
                description: sheet.current !== undefined ? sheet.current.description : ""
            }
            RankSummaryCard {
                objectName: "nextRankCard"
                overBackdrop: sheet.AppScopes.hasAppBackdrop
                visible: sheet.next !== undefined
                width: parent.width
                title: "Следующий ранг"
                rank: sheet.next !== undefined ? sheet.next : null
                accent: AppColors.secondary
                description: sheet.next !== undefined ? sheet.next.description : ""
            }
            Column {
                visible: sheet.next !== undefined
                width: parent.width
                spacing: 6
                Text {
                    text: qsTr("Прогресс до следующего ранга")
                    color: AppColors.surfaceForeground
                    font.pixelSize: 15
                    font.weight: Font.Bold
                }
                ProgressBar {
                    objectName: "rankProgressBar"
                    width: parent.width
                    from: 0
                    to: 1
                    value: sheet.hasLadder ? sheet.record.progress : 0
                }
                Text {
                    objectName: "rankPointsLeft"
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: AppTexts.fill(qsTr("Осталось {points} очков до следующего ранга"),
                                        { points: sheet.hasLadder ? sheet.record.pointsToNext : 0 })
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 13
                }
            }
            Text {
                visible: sheet.ranks.length > 0
                text: qsTr("Все ранги")
                color: AppColors.surfaceForeground
                font.pixelSize: 15
                font.weight: Font.Bold
            }
            Repeater {
                model: sheet.ranks
                delegate: RankLevelStateRow {
                    required property var modelData
                    required property int index
                    objectName: "rankLadderRow-" + index
                    overBackdrop: sheet.AppScopes.hasAppBackdrop
                    width: column.width
                    level: modelData
                    current: sheet.current !== undefined && modelData.id === sheet.current.id
                    next: sheet.next !== undefined && modelData.id === sheet.next.id
                    reached: sheet.record.rankPoints >= modelData.threshold || current
                }
            }
        }
    }
}
