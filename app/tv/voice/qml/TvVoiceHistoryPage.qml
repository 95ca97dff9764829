pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Tv.Voice

// The TV shell's "Озвучка" page: the titles last watched in the voice-over
// player, newest first; a card reopens the player where it stopped.
FocusScope {
    id: page
    readonly property TvVoiceHistoryPageState history: historyState
    readonly property real margin: FormFactor.tvScaledAt(FormFactor.tvUiScale, 28, 36, 18)
    // A size at the TV interface scale, as every size of this page is.
    function scaled(value: real): real {
        return FormFactor.tvScaledAt(FormFactor.tvUiScale, value, value * 1.18, value * 0.72);
    }
    // Given by the shell's page loader; unused here.
    property var outline

    objectName: "tvVoiceHistoryPage"

    TvVoiceHistoryPageState { id: historyState }
    Rectangle {
        anchors.fill: parent
        color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground
    }
    Component.onCompleted: historyState.created()
    Component.onDestruction: historyState.dispose()

    Item {
        id: header
        x: page.margin
        y: page.margin
        width: page.width - 2 * page.margin
        height: page.scaled(72)
        Column {
            anchors.left: parent.left
            anchors.right: refreshButton.left
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Text {
                text: qsTr("Озвучка")
                color: AppColors.surfaceForeground
                font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 30, 36, 22)
                font.weight: Font.Bold
                elide: Text.ElideRight
                width: parent.width
            }
            Text {
                text: qsTr("История просмотра из плеера озвучек")
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 16, 18, 13)
                elide: Text.ElideRight
                width: parent.width
            }
        }
        FocusableTapCard {
            id: refreshButton
            objectName: "tvVoiceHistoryRefresh"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: refreshRow.implicitWidth + page.scaled(36)
            height: FormFactor.tvScaledAt(FormFactor.tvUiScale, 54, 60, 44)
            focusScale: 1.04
            tapAction: function() { historyState.refresh(); }
            Keys.onDownPressed: (event) => { event.accepted = grid.count > 0 && page.focusCard(Math.max(0, grid.currentIndex)); }
            Rectangle {
                anchors.fill: parent
                radius: page.scaled(18)
                color: Qt.rgba(AppColors.surfaceForeground.r, AppColors.surfaceForeground.g,
                               AppColors.surfaceForeground.b, 0.08)
                FocusRing {
                    shown: refreshButton.activeFocus
                    anchors.margins: -1
                    border.width: 3
                }
            }
            Row {
                id: refreshRow
                anchors.centerIn: parent
                spacing: page.scaled(8)
                AppIcon {
                    objectName: "tvVoiceHistoryRefreshIcon"
                    name: "refresh"
                    size: page.scaled(22)
                    color: AppColors.surfaceForeground
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    objectName: "tvVoiceHistoryRefreshLabel"
                    text: qsTr("Обновить")
                    color: AppColors.surfaceForeground
                    font.pixelSize: page.scaled(18)
                    font.weight: Font.Bold
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }

    function focusCard(index) {
        grid.positionViewAtIndex(index, GridView.Contain);
        const cell = grid.itemAtIndex(index);
        // The cell's one child is its card.
        const card = cell && cell.children.length > 0 ? cell.children[0] : null;
        if (!card)
            return false;
        grid.currentIndex = index;
        card.forceActiveFocus();
        return true;
    }
    // The page itself holding focus hands it to a card (the first one at
    // first), else to Refresh.
    onActiveFocusChanged: if (page.activeFocus) focusHandOver.start()
    Timer {
        id: focusHandOver
        interval: 0
        onTriggered: {
            if (!page.activeFocus || refreshButton.activeFocus || grid.activeFocus)
                return;
            if (!page.focusCard(Math.max(0, grid.currentIndex)))
                refreshButton.forceActiveFocus();
        }
    }
    // A card fresh from a reload takes the focus its predecessor had.
    Connections {
        target: historyState
        function onChanged() { if (page.activeFocus && !refreshButton.activeFocus) focusHandOver.start(); }
    }

    Item {
        id: body
        x: page.margin
        y: header.y + header.height + page.scaled(18)
        width: page.width - 2 * page.margin
        height: page.height - y - page.margin
        // One layer per mode; the old one fades out while the new one fades in.
        readonly property string mode: historyState.loading && historyState.count === 0 ? "loading"
                                        : historyState.errorText !== "" ? "error"
                                        : historyState.count === 0 ? "empty" : "grid"

        AppBusyIndicator {
            objectName: "tvVoiceHistorySpinner"
            anchors.centerIn: parent
            width: page.scaled(48)
            height: page.scaled(48)
            running: body.mode === "loading"
            opacity: body.mode === "loading" ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 180 } }
        }
        Text {
            objectName: "tvVoiceHistoryError"
            anchors.centerIn: parent
            opacity: body.mode === "error" ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 180 } }
            text: historyState.errorText
            color: AppColors.surfaceForeground
            font.pixelSize: page.scaled(20)
        }
        Rectangle {
            objectName: "tvVoiceHistoryEmpty"
            anchors.centerIn: parent
            opacity: body.mode === "empty" ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 180 } }
            width: Math.min(FormFactor.tvScaledAt(FormFactor.tvUiScale, 620, 700, 480), parent.width)
            height: emptyColumn.implicitHeight + page.scaled(48)
            radius: page.scaled(24)
            color: Qt.rgba(AppColors.surfaceForeground.r, AppColors.surfaceForeground.g,
                           AppColors.surfaceForeground.b, 0.06)
            Column {
                id: emptyColumn
                anchors.centerIn: parent
                width: parent.width - page.scaled(48)
                spacing: page.scaled(10)
                AppIcon {
                    name: "record_voice_over"
                    size: page.scaled(44)
                    color: AppColors.primary
                    anchors.horizontalCenter: parent.horizontalCenter
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("История озвучки пока пустая")
                    color: AppColors.surfaceForeground
                    font.pixelSize: page.scaled(22)
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("Запусти серию через плеер озвучек — она появится здесь.")
                    color: AppColors.surfaceForeground
                    opacity: 0.72
                    font.pixelSize: page.scaled(17)
                    wrapMode: Text.Wrap
                }
            }
        }
        GridView {
            id: grid
            objectName: "tv_voice_history_grid"
            readonly property int columns: Math.max(1, FormFactor.tvGridColumns(width))
            readonly property real gap: FormFactor.tvScaledAt(FormFactor.tvUiScale, 22, 26, 16)
            anchors.fill: parent
            opacity: body.mode === "grid" ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 180 } }
            clip: true
            cellWidth: width / grid.columns
            cellHeight: (cellWidth - grid.gap) / (grid.columns < 4 ? 0.98 : 1.05) + grid.gap
            model: historyState.cards
            keyNavigationEnabled: true
            ScrollBar.vertical: AppScrollBar {}
            Keys.onUpPressed: (event) => {
                if (grid.currentIndex < grid.columns) {
                    refreshButton.forceActiveFocus();
                    event.accepted = true;
                } else {
                    event.accepted = false;
                }
            }
            delegate: Item {
                id: cell
                required property var modelData
                required property int index
                width: grid.cellWidth
                height: grid.cellHeight
                TvVoiceHistoryCard {
                    objectName: "tvVoiceHistoryCard" + cell.index
                    x: grid.gap / 2
                    y: grid.gap / 2
                    width: cell.width - grid.gap
                    height: cell.height - grid.gap
                    entry: cell.modelData
                    focus: cell.index === grid.currentIndex
                    tapAction: function() { historyState.openAt(cell.index); }
                    focusedAction: function() { grid.currentIndex = cell.index; }
                }
            }
        }
    }
}
