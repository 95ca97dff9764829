import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// The leader block: a side panel on the wide card, a row on the compact one.
Item {
    id: leader
    property var model: ({})
    property bool panel: true
    // The compact row sits on the card surface: its name takes the palette's text.
    property color rowTextColor: "white"
    property bool rowOnLight: false
    readonly property int tournamentId: leader.model.id ?? 0
    readonly property bool narrowRow: leader.width < 430
    signal leaderAction()

    objectName: "tournament-featured-leader-" + leader.tournamentId
    implicitHeight: leader.panel ? 328 : Math.max(avatarRow.height, rowColumn.implicitHeight) + 8

    // The side panel.
    Rectangle {
        anchors.fill: parent
        visible: leader.panel
        color: Qt.rgba(0.04, 0.06, 0.13, 0.55)
        Column {
            anchors.fill: parent
            anchors.margins: 14
            spacing: 10
            TournamentLeaderBadge {
                anchors.horizontalCenter: parent.horizontalCenter
                label: leader.model.leaderBadge ?? ""
            }
            TournamentLeaderAvatar {
                anchors.horizontalCenter: parent.horizontalCenter
                model: leader.model
                side: 54
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                textFormat: Text.PlainText
                text: leader.model.leaderName ?? ""
                color: "white"
                font.pixelSize: 14
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                maximumLineCount: 4
                elide: Text.ElideRight
            }
            Rectangle {
                objectName: "tournament-featured-leader-years"
                visible: leader.model.showYears ?? false
                anchors.horizontalCenter: parent.horizontalCenter
                width: years.implicitWidth + 16
                height: 22
                radius: 11
                color: Qt.rgba(0.18, 0.83, 0.75, 0.16)
                Text {
                    id: years
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: leader.model.yearsLabel ?? ""
                    color: "#5EEAD4"
                    font.pixelSize: 11
                    font.weight: Font.Bold
                }
            }
        }
        Column {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 14
            spacing: 6
            Rectangle {
                width: parent.width
                height: 1
                color: Qt.rgba(1, 1, 1, 0.14)
            }
            TournamentLeaderStat {
                width: parent.width
                label: qsTr("Участников")
                value: leader.model.participants ?? ""
            }
            TournamentLeaderStat {
                width: parent.width
                label: qsTr("Голосов")
                value: leader.model.votes ?? ""
            }
            Button {
                id: leadersButton
                objectName: "tournament-leaders-action-" + leader.tournamentId
                width: parent.width
                flat: true
                text: leader.model.leaderButton ?? ""
                onClicked: leader.leaderAction()
                contentItem: Text {
                    textFormat: Text.PlainText
                    text: leadersButton.text
                    color: "white"
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
                background: Rectangle {
                    radius: 14
                    color: "transparent"
                    border.width: 1
                    border.color: Qt.rgba(1, 1, 1, 0.35)
                }
            }
        }
    }

    // The compact row.
    Item {
        anchors.fill: parent
        visible: !leader.panel
        TournamentLeaderAvatar {
            id: avatarRow
            anchors.verticalCenter: parent.verticalCenter
            model: leader.model
            side: leader.narrowRow ? 50 : 58
        }
        Column {
            id: rowColumn
            anchors.left: avatarRow.right
            anchors.leftMargin: 12
            anchors.right: rowAction.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            TournamentLeaderBadge {
                label: leader.model.leaderBadge ?? ""
                lightSurface: leader.rowOnLight
            }
            Text {
                width: parent.width
                textFormat: Text.PlainText
                text: leader.model.leaderName ?? ""
                color: leader.rowTextColor
                font.pixelSize: 14
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        Item {
            id: rowAction
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: leader.narrowRow ? 44 : watchButton.implicitWidth
            height: 44
            RoundButton {
                objectName: "tournament-featured-leader-arrow"
                visible: leader.narrowRow
                anchors.fill: parent
                highlighted: true
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Смотреть лидеров")
                contentItem: AppIcon {
                    name: "arrow_forward"
                    size: 20
                    color: "white"
                }
                onClicked: leader.leaderAction()
            }
            Button {
                id: watchButton
                visible: !leader.narrowRow
                anchors.right: parent.right
                height: parent.height
                highlighted: true
                text: qsTr("Смотреть")
                onClicked: leader.leaderAction()
            }
        }
    }
}
