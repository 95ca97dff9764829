pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Games.Wheel

// The last twenty notable wins of all users as a bottom sheet: the wins that
// came with the wheel at once, a fresh list once the sheet has slid in. A
// row closes the sheet and then opens the winner's profile.
Popup {
    id: sheet
    property DailyWheelScreenState wheel: null
    property real screenHeight: parent ? parent.height : 600
    // The user id the sheet closes with.
    property real chosenUserId: 0
    readonly property alias sheetState: sheetState

    objectName: "daily-wheel-top-wins"
    parent: Overlay.overlay
    modal: true
    dim: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: parent ? parent.width : 0
    height: sheet.screenHeight * 0.82
    x: 0
    y: parent ? parent.height - height : 0
    background: SheetGround {
        sheetPopup: sheet
        radius: 24
    }
    enter: Transition {
        id: slideIn
        NumberAnimation { property: "y"; from: sheet.parent ? sheet.parent.height : 0; duration: 220; easing.type: Easing.OutCubic }
    }
    onAboutToShow: {
        sheet.chosenUserId = 0;
        sheetState.beginFor(sheet.wheel);
    }
    onOpened: {
        sheetState.entranceCompleted();
        list.forceActiveFocus();
    }
    onClosed: {
        sheetState.closed();
        if (sheet.wheel)
            sheet.wheel.recentWinsSheetClosed(sheet.chosenUserId);
    }
    // After the first frame: the entrance is still running, so the fresh
    // list waits for it.
    Timer {
        id: startStep
        interval: 0
        running: sheet.visible
        onTriggered: sheetState.start(slideIn.running)
    }

    DailyWheelTopWinsSheetState { id: sheetState }

    component SheetIconButton: AbstractButton {
        id: iconButton
        property string iconName
        property string tip
        width: 44
        height: 44
        Accessible.role: Accessible.Button
        Accessible.name: iconButton.tip
        ToolTip.visible: iconButton.hovered && iconButton.tip.length > 0
        ToolTip.text: iconButton.tip
        readonly property bool tints: iconButton.AppTouchFeedback.shown
        background: Rectangle {
            radius: 22
            color: iconButton.tints && iconButton.pressed ? Qt.alpha(AppColors.primary, 0.2)
                   : ((iconButton.tints && iconButton.hovered) || iconButton.activeFocus ? Qt.alpha(AppColors.primary, 0.1)
                                                                                        : "transparent")
        }
        contentItem: null
        AppIcon {
            anchors.centerIn: parent
            name: iconButton.iconName
            size: 22
            color: AppColors.surfaceForeground
        }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
    }

    Rectangle {
        id: panel
        anchors.fill: parent
        // Over the page, with the page's touch feedback.
        AppTouchFeedback.enabled: sheet.wheel ? sheet.wheel.animationsAllowed : true
        implicitHeight: sheet.screenHeight * 0.82
        // On the sheet's ground.
        radius: 24
        color: "transparent"
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 8
            width: 40
            height: 4
            radius: 2
            color: AppColors.outline
        }
        Row {
            id: header
            x: 16
            y: 22
            width: panel.width - 32
            spacing: 10
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "leaderboard"
                size: 26
                color: AppColors.primary
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: header.width - 26 - 44 - 44 - 3 * header.spacing
                TranslatedText {
                    width: parent.width
                    sourceText: "Топ-20 последних выигрышей"
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: AppColors.surfaceForeground
                    font.pixelSize: 17
                    font.weight: Font.Black
                }
                TranslatedText {
                    width: parent.width
                    sourceText: "XP от 100 и профильные декоры: шапки, рамки, аватарки и фоны"
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 12
                }
            }
            Item {
                width: 44
                height: 44
                anchors.verticalCenter: parent.verticalCenter
                SheetIconButton {
                    objectName: "daily-wheel-top-wins-refresh"
                    anchors.centerIn: parent
                    visible: !sheetState.loading
                    iconName: "refresh"
                    tip: qsTr("Обновить")
                    onClicked: sheetState.refresh()
                }
                BusyIndicator {
                    objectName: "daily-wheel-top-wins-loading"
                    anchors.centerIn: parent
                    visible: sheetState.loading
                    running: sheetState.loading
                    width: 24
                    height: 24
                }
            }
            SheetIconButton {
                objectName: "daily-wheel-top-wins-close"
                anchors.verticalCenter: parent.verticalCenter
                iconName: "close"
                tip: qsTr("Закрыть")
                onClicked: sheet.close()
            }
        }
        Rectangle {
            id: errorBox
            objectName: "daily-wheel-top-wins-error"
            visible: sheetState.errorText.length > 0
            anchors { top: header.bottom; topMargin: 12; left: parent.left; right: parent.right; margins: 16 }
            height: visible ? errorLabel.implicitHeight + 20 : 0
            radius: 12
            color: AppColors.errorContainer
            Text {
                id: errorLabel
                anchors.fill: parent
                anchors.margins: 10
                text: sheetState.errorText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppColors.errorContainerForeground
                font.pixelSize: 13
            }
        }
        ListView {
            id: list
            objectName: "daily-wheel-top-wins-list"
            visible: sheetState.winCount > 0 || sheetState.loading
            anchors { top: errorBox.visible ? errorBox.bottom : header.bottom; topMargin: 12; left: parent.left
                      right: parent.right; bottom: parent.bottom; leftMargin: 16; rightMargin: 16; bottomMargin: 16 }
            clip: true
            spacing: 10
            model: sheetState.wins
            boundsBehavior: Flickable.StopAtBounds
            delegate: DailyWheelTopWinRow {
                id: row
                required property var modelData
                required property int index
                objectName: "daily-wheel-top-win-" + row.index
                width: list.width
                win: row.modelData
                place: row.index + 1
                tapAction: function() {
                    sheet.chosenUserId = row.modelData.userId || 0;
                    sheet.close();
                }
            }
        }
        TranslatedText {
            objectName: "daily-wheel-top-wins-empty"
            visible: !list.visible
            anchors.centerIn: parent
            width: parent.width - 48
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            sourceText: "Пока нет подходящих выигрышей. Как только кто-то выбьет 100+ XP или декор, он появится здесь."
            textFormat: Text.PlainText
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 14
        }
    }
}
