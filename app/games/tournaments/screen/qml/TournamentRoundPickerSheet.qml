pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// The round list: a modal sheet with rounded top corners, one 62-high item
// per round, the displayed one tinted and checked. A tapped round closes it
// with that round (`picked`), even the displayed one; anything else closes
// it empty. Keyboard focus goes back to where it was.
Popup {
    id: sheet
    // [{roundNo, status, icon, title, current}]
    property var rounds: []
    property int displayedRound: 0
    property bool embedded: false
    property int pickedRound: 0
    property Item focusBefore: null
    readonly property real screenWidth: sheet.parent ? sheet.parent.width : 0
    readonly property real screenHeight: sheet.parent ? sheet.parent.height : 0
    property var heights: ({"maxHeight": 240, "minHeight": 220, "listHeight": 62, "bottomPadding": 8,
                            "keyboardInset": 0})
    // The sheet stands on the on-screen keyboard and follows it.
    property real keyboardShift: sheet.heights.keyboardInset
    Behavior on keyboardShift {
        enabled: MotionPolicy.animationsEnabled
        NumberAnimation { duration: 180; easing.type: Easing.OutCubic }
    }
    signal picked(int roundNo)

    parent: Overlay.overlay
    modal: true
    dim: true
    focus: true
    padding: 0
    width: Math.min(sheet.screenWidth, 640)
    height: Math.max(sheet.heights.minHeight, Math.min(sheet.heights.maxHeight, box.height + 22 + sheet.heights.bottomPadding))
    x: (sheet.screenWidth - sheet.width) / 2
    y: sheet.screenHeight - sheet.height - sheet.keyboardShift
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    // The keyboard inset and the window's height are read at each change.
    function relayout() {
        sheet.heights = TournamentViews.roundPickerHeights(sheet.parent, sheet.rounds.length, sheet.embedded);
    }
    onScreenHeightChanged: sheet.relayout()
    onRoundsChanged: sheet.relayout()
    onEmbeddedChanged: sheet.relayout()
    Connections {
        target: TournamentViews
        function onViewInsetsChanged() {
            sheet.relayout();
        }
    }

    function openWith(rounds, displayedRound) {
        const window = sheet.parent ? sheet.parent.Window.window : null;
        sheet.focusBefore = window ? window.activeFocusItem : null;
        sheet.rounds = rounds;
        sheet.displayedRound = displayedRound;
        sheet.pickedRound = 0;
        sheet.relayout();
        sheet.open();
    }
    function choose(roundNo) {
        sheet.pickedRound = roundNo;
        sheet.close();
    }
    // The shown round takes the keyboard focus; Tab walks the others.
    onOpened: {
        for (let i = 0; i < roundItems.count; ++i) {
            const item = roundItems.itemAt(i);
            if (item && (item.current || i === roundItems.count - 1)) {
                item.forceActiveFocus();
                return;
            }
        }
        items.forceActiveFocus();
    }
    onClosed: {
        if (sheet.focusBefore)
            sheet.focusBefore.forceActiveFocus();
        sheet.focusBefore = null;
        if (sheet.pickedRound > 0)
            sheet.picked(sheet.pickedRound);
    }

    background: SheetGround {
        sheetPopup: sheet
        radius: 28
        plainColor: AppColors.dialog
    }
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 9
        width: 36
        height: 4
        radius: 2
        color: AppColors.outlineVariant
    }

    Item {
        id: box
        objectName: "tournament-round-picker-sheet"
        x: 12
        y: 22
        width: sheet.width - 24
        height: sheet.heights.listHeight

        Flickable {
            id: list
            objectName: "tournament-round-picker-list"
            anchors.fill: parent
            clip: true
            contentWidth: width
            contentHeight: items.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: items
                width: list.width
                Text {
                    width: parent.width
                    height: 62
                    leftPadding: 12
                    verticalAlignment: Text.AlignVCenter
                    text: qsTr("Выберите раунд")
                    textFormat: Text.PlainText
                    font.pixelSize: 17
                    font.weight: Font.Bold
                    color: AppColors.surfaceForeground
                }
                Repeater {
                    id: roundItems
                    model: sheet.rounds
                    delegate: FocusableTapCard {
                        id: item
                        required property var modelData
                        required property int index
                        readonly property bool current: item.modelData.roundNo === sheet.displayedRound
                        objectName: "tournament-round-picker-item-" + item.modelData.roundNo
                        width: items.width
                        height: 62
                        borderRadius: 16
                        focusable: true
                        tapAction: function() { sheet.choose(item.modelData.roundNo); }
                        // The shown round takes the focus as the sheet opens: its
                        // tint stands for the focus fill, so the two do not stack
                        // under its primary icons, which read on it.
                        focusColor: item.current ? Qt.alpha(AppColors.primary, 0.1) : "transparent"
                        Rectangle {
                            x: 2
                            y: 4
                            width: item.width - 4
                            height: item.height - 8
                            radius: 14
                            visible: !(item.current && item.focused)
                            color: item.current ? Qt.alpha(AppColors.primary, 0.1) : Qt.alpha(AppColors.surfaceForeground, 0.04)
                        }
                        RowLayout {
                            x: 16
                            width: item.width - 32
                            height: item.height
                            spacing: 12
                            AppIcon {
                                name: item.modelData.icon
                                size: 22
                                color: item.current ? AppColors.primary : AppColors.surfaceForegroundVariant
                            }
                            Text {
                                Layout.fillWidth: true
                                text: item.modelData.title
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: 15
                                font.weight: Font.Bold
                                color: AppColors.surfaceForeground
                            }
                            AppIcon {
                                objectName: "tournament-round-picker-check"
                                visible: item.current
                                name: "check"
                                size: 22
                                color: AppColors.primary
                            }
                        }
                    }
                }
            }
        }
    }
}
