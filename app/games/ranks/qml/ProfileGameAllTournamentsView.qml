pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Games.Ranks

// A user's whole tournament history: a dialog from 720 px, else a sheet of
// 90 % of the window. It shows the first items at once and the collected
// history when it arrives; closing early leaves the collection to finish.
Popup {
    id: view
    property ProfileTournamentHistory history
    property real initialTotal: 0
    property var pal
    signal cardChosen(var item)
    parent: Overlay.overlay
    readonly property real windowWidth: parent ? parent.width : 800
    readonly property real windowHeight: parent ? parent.height : 600
    readonly property bool dialog: view.windowWidth >= 720
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 0
    width: view.dialog ? Math.min(view.windowWidth - 32, 820) : view.windowWidth
    height: view.dialog ? Math.min(view.windowHeight * 0.84, 820) : view.windowHeight * 0.9
    x: (view.windowWidth - width) / 2
    y: view.dialog ? (view.windowHeight - height) / 2 : view.windowHeight - height
    onClosed: view.destroy()
    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, view.dialog ? (view.pal.isDark ? 0.64 : 0.28) : (view.pal.isDark ? 0.62 : 0.26))
    }
    // The sheet rounds only its top: its box reaches a corner's radius below
    // the window's edge.
    readonly property real boxRadius: 28
    readonly property real boxOverhang: view.dialog ? 0 : view.boxRadius
    background: Item {
        SoftShadow {
            objectName: "profile-game-all-tournaments-shadow"
            width: parent.width
            height: parent.height + view.boxOverhang
            color: "black"
            shadowOpacity: view.pal.isDark ? 0.34 : 0.15
            cornerRadius: view.boxRadius
            blurRadius: 34
            offsetY: 18
        }
        Rectangle {
            objectName: "profile-game-all-tournaments"
            width: parent.width
            height: parent.height + view.boxOverhang
            radius: view.boxRadius
            border.width: 1
            border.color: Qt.alpha(view.pal.accent, view.pal.isDark ? 0.3 : 0.22)
            gradient: Gradient {
                GradientStop { position: 0; color: view.pal.sheetGradient[0] }
                GradientStop { position: 0.5; color: view.pal.sheetGradient[1] }
                GradientStop { position: 1; color: view.pal.sheetGradient[2] }
            }
        }
    }

    Item {
        anchors.fill: parent
        Rectangle {
            visible: !view.dialog
            anchors.horizontalCenter: parent.horizontalCenter
            y: 10
            width: 46
            height: 5
            radius: 2.5
            color: view.pal.sheetHandle
        }
        Row {
            id: header
            x: 20
            y: view.dialog ? 20 : 26
            width: parent.width - 40
            spacing: 12
            Rectangle {
                width: 48
                height: 48
                radius: 24
                color: Qt.alpha(view.pal.accent, view.pal.isDark ? 0.16 : 0.09)
                border.width: 1
                border.color: Qt.alpha(view.pal.accent, view.pal.isDark ? 0.38 : 0.24)
                AppIcon { anchors.centerIn: parent; name: "emoji_events"; size: 24; color: view.pal.accent }
            }
            Column {
                width: header.width - 48 - countChip.width - 38 - 36
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    width: parent.width
                    text: qsTr("Все турниры")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: view.pal.textPrimary
                    font.pixelSize: 20
                    font.weight: Font.Black
                }
                Text {
                    width: parent.width
                    text: qsTr("Полная история голосов и выбранных карточек")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: view.pal.textSecondary
                    font.pixelSize: 11
                    font.weight: Font.Bold
                }
            }
            Rectangle {
                id: countChip
                objectName: "profile-game-all-tournaments-count"
                anchors.verticalCenter: parent.verticalCenter
                width: countText.implicitWidth + 20
                height: 28
                radius: 14
                color: view.pal.chipFill
                border.width: 1
                border.color: view.pal.chipBorder
                Text {
                    id: countText
                    anchors.centerIn: parent
                    text: ProfileGamePanelViews.compactCount(Math.max(view.history ? view.history.total : 0, view.initialTotal))
                    textFormat: Text.PlainText
                    color: view.pal.textPrimary
                    font.pixelSize: 12
                    font.weight: Font.Black
                }
            }
            ProfileGameIconButton {
                objectName: "profile-game-all-tournaments-close"
                anchors.verticalCenter: parent.verticalCenter
                pal: view.pal
                icon: "close"
                tooltip: qsTr("Закрыть")
                onActivated: view.close()
            }
        }
        Item {
            id: divider
            anchors.top: header.bottom
            anchors.topMargin: 14
            width: parent.width
            height: 2
            ProfileGameLoadingBar {
                objectName: "profile-game-all-tournaments-loader"
                visible: view.history !== null && view.history.pending
                x: 20
                width: parent.width - 40
                pal: view.pal
            }
            Rectangle {
                visible: !(view.history !== null && view.history.pending)
                width: parent.width
                height: 1
                color: view.pal.tileBorder
            }
        }
        Row {
            id: errorRow
            objectName: "profile-game-all-tournaments-error"
            visible: view.history !== null && view.history.failed
            anchors.top: divider.bottom
            anchors.topMargin: 10
            x: 20
            width: parent.width - 40
            spacing: 8
            AppIcon { name: "cloud_off"; size: 18; color: AppColors.error }
            Text {
                width: parent.width - 26
                text: qsTr("Не удалось загрузить всю историю. Уже загруженные турниры доступны ниже.")
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: AppColors.error
                font.pixelSize: 12
                font.weight: Font.Bold
            }
        }
        ListView {
            id: list
            objectName: "profile-game-all-tournaments-list"
            anchors.top: errorRow.visible ? errorRow.bottom : divider.bottom
            anchors.topMargin: 12
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 16
            x: 20
            width: parent.width - 40
            spacing: 10
            clip: true
            model: view.history ? view.history.items : []
            delegate: ProfileGameTournamentCard {
                required property var modelData
                width: list.width
                height: implicitHeight
                implicitHeight: modelData.votedCards.length > 0 ? 190 : 110
                keyPrefix: "profile-game-all-tournament-card"
                item: modelData
                pal: view.pal
                onActivated: {
                    const chosen = modelData;
                    view.close();
                    view.cardChosen(chosen);
                }
            }
            Text {
                visible: list.count === 0
                anchors.centerIn: parent
                text: qsTr("История турниров пока пуста")
                textFormat: Text.PlainText
                color: view.pal.textSecondary
                font.pixelSize: 13
                font.weight: Font.Bold
            }
        }
    }
}
