pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui

// "Входит в топы": the title's places in top lists as a grid of focusable
// tiles, floor((W + 12) / 292) columns (1 … 4); the count goes back to the
// page on every layout for moving focus between rows.
Rectangle {
    id: panel
    property var positions: []
    // The grid's columns for its width, set by the page.
    property int columns: 1
    property var selectAction: null
    property var focusAction: null
    property var columnsReport: null
    readonly property real gridWidth: panel.width - 36
    readonly property real tileWidth: panel.columns <= 1 ? panel.gridWidth
                                      : (panel.gridWidth - (panel.columns - 1) * 12) / panel.columns

    implicitHeight: column.implicitHeight + 36
    radius: 24
    color: Qt.alpha(AppColors.surfaceNeutral, 0.18)
    border.width: 1
    border.color: Qt.alpha(AppColors.outline, 0.24)

    onColumnsChanged: panel.report()
    Component.onCompleted: panel.report()
    function report() {
        const r = panel.columnsReport;
        if (typeof r === "function")
            r(panel.columns);
    }

    Column {
        id: column
        x: 18
        y: 18
        width: panel.gridWidth
        spacing: 14
        Row {
            spacing: 10
            AppIcon {
                name: "emoji_events"
                size: 24
                color: AppColors.primaryText
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: qsTr("Входит в топы")
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.pixelSize: 20
                font.weight: 900
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        Flow {
            width: parent.width
            spacing: 12
            Repeater {
                model: panel.positions
                delegate: FocusableTapCard {
                    id: cell
                    required property var modelData
                    required property int index
                    readonly property bool topThree: cell.modelData.position < 4
                    objectName: "tvDetailsTopPosition" + cell.index
                    width: panel.tileWidth
                    height: 76
                    borderRadius: 18
                    focusScale: 1.03
                    focusable: true
                    tapAction: () => {
                        const select = panel.selectAction;
                        if (typeof select === "function")
                            select(cell.index);
                    }
                    focusedAction: () => {
                        const focused = panel.focusAction;
                        if (typeof focused === "function")
                            focused(cell.index);
                    }
                    Rectangle {
                        width: cell.width
                        height: cell.height
                        radius: 18
                        color: cell.topThree ? Qt.alpha(AppColors.primary, 0.14) : AppColors.surface
                        border.width: 1
                        border.color: cell.topThree ? Qt.alpha(AppColors.primary, 0.42)
                                                    : Qt.alpha(AppColors.outline, 0.28)
                        Rectangle {
                            id: badge
                            objectName: "tvTopBadge" + cell.index
                            x: 12
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.max(badgeText.implicitWidth + 16, 44)
                            height: 40
                            radius: 12
                            color: cell.topThree ? AppColors.primary : AppColors.surfaceNeutral
                            Text {
                                id: badgeText
                                anchors.centerIn: parent
                                text: "#" + cell.modelData.position
                                textFormat: Text.PlainText
                                color: cell.topThree ? AppColors.primaryForeground : AppColors.surfaceForeground
                                font.pixelSize: 16
                                font.weight: 900
                            }
                        }
                        Text {
                            objectName: "tvTopTitle" + cell.index
                            anchors.left: badge.right
                            anchors.leftMargin: 10
                            anchors.right: parent.right
                            anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr(cell.modelData.title)
                            textFormat: Text.PlainText
                            color: AppColors.surfaceForeground
                            font.pixelSize: 16
                            font.weight: 700
                            lineHeight: 1.2
                            wrapMode: Text.WordWrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                    }
                }
            }
        }
    }
}
