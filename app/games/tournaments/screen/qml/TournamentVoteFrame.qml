import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// Back and skip: a compact row on desktop, two equal halves elsewhere.
// A control without its action is disabled; while waiting the skip reads
// "Ждём сервер" with a ring.
Item {
    id: frame
    property bool isDesktop: true
    property var palette: TournamentViews.palette(AppColors.dark)
    property bool waiting: false
    property bool hasBack: false
    property bool hasSkip: false
    signal back()
    signal skip()

    implicitWidth: row.implicitWidth
    implicitHeight: 40

    RowLayout {
        id: row
        objectName: frame.isDesktop ? "tournament-vote-navigation-desktop" : "tournament-vote-navigation-mobile"
        anchors.fill: frame.isDesktop ? undefined : parent
        height: 40
        spacing: 8

        Rectangle {
            id: backControl
            objectName: "tournament-vote-back"
            readonly property bool enabledControl: frame.hasBack
            Layout.fillWidth: !frame.isDesktop
            Layout.preferredWidth: frame.isDesktop ? backRow.implicitWidth + 24 : 1
            Layout.preferredHeight: 40
            radius: 12
            color: "transparent"
            border.color: frame.palette.neutralBorder
            border.width: 1
            opacity: backControl.enabledControl ? 1 : 0.45
            Row {
                id: backRow
                anchors.centerIn: parent
                spacing: 4
                AppIcon {
                    name: "chevron_left"
                    size: 18
                    color: frame.palette.text
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    text: qsTr("Назад")
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: frame.palette.text
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            MouseArea {
                anchors.fill: parent
                enabled: backControl.enabledControl
                cursorShape: backControl.enabledControl ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: frame.back()
            }
        }

        Rectangle {
            id: skipControl
            objectName: "tournament-vote-skip"
            readonly property bool enabledControl: frame.hasSkip
            Layout.fillWidth: !frame.isDesktop
            Layout.preferredWidth: frame.isDesktop ? Math.min(220, skipRow.implicitWidth + 24) : 1
            Layout.preferredHeight: 40
            radius: 12
            color: frame.palette.inFlightAccent
            opacity: skipControl.enabledControl || frame.waiting ? 1 : 0.45
            RowLayout {
                id: skipRow
                anchors.centerIn: parent
                width: Math.min(implicitWidth, skipControl.width - 16)
                spacing: 6
                Text {
                    objectName: "tournament-vote-skip-text"
                    Layout.fillWidth: true
                    text: frame.waiting ? qsTr("Ждём сервер") : qsTr("Пропустить")
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: "#FFFFFF"
                }
                AppIcon {
                    visible: !frame.waiting
                    name: "chevron_right"
                    size: 18
                    color: "#FFFFFF"
                }
                BusyIndicator {
                    objectName: "tournament-vote-waiting"
                    visible: frame.waiting
                    running: frame.waiting
                    Layout.preferredWidth: 18
                    Layout.preferredHeight: 18
                }
            }
            MouseArea {
                anchors.fill: parent
                enabled: skipControl.enabledControl
                cursorShape: skipControl.enabledControl ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: frame.skip()
            }
        }
    }
}
