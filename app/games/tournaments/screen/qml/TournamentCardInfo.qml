import QtQuick
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// The card's information: trophy, title and selection tick; the status,
// kind, mode and years chips; the footer with candidates and round.
Item {
    id: info
    property var card: ({})
    property color statusColor: "#0369A1"
    property bool selected: false
    property bool compact: false
    property bool fill: false
    readonly property int cardId: info.card.id !== undefined ? info.card.id : 0

    objectName: "tournament-card-info-" + info.cardId
    implicitHeight: column.implicitHeight + (info.compact ? 24 : 32)

    ColumnLayout {
        id: column
        x: info.compact ? 12 : 16
        y: info.compact ? 12 : 16
        width: info.width - 2 * x
        height: info.fill ? info.height - 2 * y : implicitHeight
        spacing: info.compact ? 8 : 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Rectangle {
                objectName: "tournament-card-trophy-" + info.cardId
                Layout.preferredWidth: info.compact ? 34 : 40
                Layout.preferredHeight: info.compact ? 34 : 40
                Layout.alignment: Qt.AlignTop
                radius: 12
                color: Qt.alpha(info.statusColor, 0.16)
                border.color: Qt.alpha(info.statusColor, 0.4)
                AppIcon {
                    anchors.centerIn: parent
                    name: "emoji_events"
                    size: info.compact ? 18 : 22
                    color: info.statusColor
                }
            }
            Text {
                objectName: "tournament-card-title-" + info.cardId
                Layout.fillWidth: true
                text: info.card.title !== undefined ? info.card.title : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: info.compact ? 15 : 17
                font.weight: Font.Bold
                color: AppColors.surfaceForeground
            }
            AppIcon {
                objectName: "tournament-card-selected-" + info.cardId
                visible: info.selected
                Layout.alignment: Qt.AlignTop
                name: "check_circle"
                size: 20
                color: info.statusColor
            }
        }

        Flow {
            Layout.fillWidth: true
            spacing: 6
            TournamentCardChip {
                objectName: "tournament-card-status-" + info.cardId
                text: info.card.statusLabel !== undefined ? info.card.statusLabel : ""
                chipColor: info.statusColor
                emphasised: true
            }
            TournamentCardChip {
                text: info.card.kindLabel !== undefined ? info.card.kindLabel : ""
            }
            TournamentCardChip {
                visible: text !== ""
                text: info.card.modeLabel !== undefined ? info.card.modeLabel : ""
            }
            TournamentCardChip {
                text: info.card.yearsLabel !== undefined ? info.card.yearsLabel : ""
            }
        }

        Item {
            visible: info.fill
            Layout.fillHeight: true
        }

        Flow {
            objectName: "tournament-card-footer-" + info.cardId
            Layout.fillWidth: true
            spacing: 12
            TournamentCardFooterItem {
                icon: "grid_view"
                text: info.card.candidatesText !== undefined ? info.card.candidatesText : ""
            }
            TournamentCardFooterItem {
                objectName: "tournament-card-round-" + info.cardId
                visible: text !== ""
                icon: "flag"
                text: info.card.roundText !== undefined ? info.card.roundText : ""
            }
        }
    }
}
