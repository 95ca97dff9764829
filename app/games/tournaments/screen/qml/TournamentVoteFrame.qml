import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// Back and skip: a compact row on desktop, two equal halves elsewhere.
// A control without its action is disabled; while waiting the skip reads
// "Ждём сервер" with a ring. Both are the app's buttons, so the keyboard
// reaches them as the mouse does.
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

        Button {
            id: backControl
            objectName: "tournament-vote-back"
            Layout.fillWidth: !frame.isDesktop
            Layout.preferredWidth: frame.isDesktop ? implicitWidth : 1
            Layout.preferredHeight: 40
            leftPadding: 12
            rightPadding: 12
            enabled: frame.hasBack
            opacity: backControl.enabled ? 1 : 0.45
            background: Rectangle {
                implicitHeight: 40
                radius: 12
                color: backControl.down ? Qt.alpha(frame.palette.text, 0.12)
                                        : backControl.hovered ? Qt.alpha(frame.palette.text, 0.06) : "transparent"
                border.color: frame.palette.neutralBorder
                border.width: 1
            }
            contentItem: Item {
                implicitWidth: children.length > 0 ? children[0].implicitWidth : 0
                implicitHeight: children.length > 0 ? children[0].implicitHeight : 0
                Row {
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
            }
            onClicked: frame.back()
        }

        Button {
            id: skipControl
            objectName: "tournament-vote-skip"
            // The ink on the violet fill: dark on the dark theme's light
            // violet, white on the light theme's deep one.
            readonly property color ink: frame.palette.rightFillText
            readonly property color fill: frame.palette.inFlightAccent
            Layout.fillWidth: !frame.isDesktop
            Layout.preferredWidth: frame.isDesktop ? Math.min(220, implicitWidth) : 1
            Layout.preferredHeight: 40
            leftPadding: 12
            rightPadding: 12
            enabled: frame.hasSkip
            opacity: skipControl.enabled || frame.waiting ? 1 : 0.45
            background: Rectangle {
                objectName: "tournament-vote-skip-fill"
                implicitHeight: 40
                radius: 12
                color: skipControl.down ? Qt.darker(skipControl.fill, 1.12)
                                        : skipControl.hovered ? Qt.lighter(skipControl.fill, 1.06) : skipControl.fill
            }
            contentItem: RowLayout {
                spacing: 6
                Item {
                    Layout.fillWidth: !frame.isDesktop
                }
                Text {
                    objectName: "tournament-vote-skip-text"
                    Layout.fillWidth: frame.isDesktop
                    Layout.maximumWidth: implicitWidth
                    text: frame.waiting ? qsTr("Ждём сервер") : qsTr("Пропустить")
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: skipControl.ink
                }
                AppIcon {
                    objectName: "tournament-vote-skip-chevron"
                    visible: !frame.waiting
                    name: "chevron_right"
                    size: 18
                    color: skipControl.ink
                }
                AppBusyIndicator {
                    objectName: "tournament-vote-waiting"
                    visible: frame.waiting
                    running: frame.waiting
                    color: skipControl.ink
                    Layout.preferredWidth: 18
                    Layout.preferredHeight: 18
                }
                Item {
                    Layout.fillWidth: !frame.isDesktop
                }
            }
            onClicked: frame.skip()
        }
    }
}
