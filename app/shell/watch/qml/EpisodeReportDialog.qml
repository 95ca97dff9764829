pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Posts
import Quorvinel.Core.Ui
import Quorvinel.Shell.Watch

// "Пожаловаться на серию:": one of six reasons, the episode (changed through
// a searchable picker) and a free text. "Отправить" answers the tab with
// the reason, the episode index and the trimmed text; any other close
// answers nothing.
Popup {
    id: dialog
    // Takes the keys when it opens: Escape closes it, Tab stays inside.
    focus: true
    objectName: "episode-report-dialog"
    required property AnimeWatchTabState tabState
    property color accent: "#4A90FF"
    property string reason: "episode_not_working"
    property int episodeIndex: 0
    property bool answered: false


    // Centred on the window and as wide as the window allows, not the tab:
    // the width rule reads the screen, of which the tab is only a part.
    parent: Overlay.overlay
    modal: true
    padding: 0
    width: DialogMetrics.adaptiveWidth(dialog.parent ? dialog.parent.width : 0) + 48
    height: Math.min(content.implicitHeight + 48, dialog.parent ? dialog.parent.height - 32 : 0)
    x: dialog.parent ? (dialog.parent.width - dialog.width) / 2 : 0
    y: dialog.parent ? (dialog.parent.height - dialog.height) / 2 : 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    function openWith(reason: string, index: int) {
        dialog.reason = reason;
        dialog.episodeIndex = index;
        dialog.answered = false;
        message.text = "";
        dialog.open();
    }
    function answer(result) {
        if (dialog.answered)
            return;
        dialog.answered = true;
        dialog.tabState.answerEpisodeReport(result);
        dialog.close();
    }
    function send() {
        dialog.answer({ reason: dialog.reason, episodeIndex: dialog.episodeIndex, message: message.text.trim() });
    }
    onClosed: {
        if (!dialog.answered)
            dialog.answer(null);
        picker.close();
    }

    background: Rectangle {
        color: AppColors.dialog
        radius: 24
        border.color: AppColors.outlineVariant
    }

    Flickable {
        anchors.fill: parent
        anchors.margins: 24
        contentHeight: content.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            width: parent.width
            spacing: 14

            Text {
                objectName: "episode-report-title"
                width: parent.width
                text: qsTr("Пожаловаться на серию:")
                color: AppColors.surfaceForeground
                font.pixelSize: 20
                font.weight: Font.Bold
                wrapMode: Text.WordWrap
            }
            ReportReasonPicker {
                width: parent.width
                options: dialog.tabState ? dialog.tabState.reportReasons() : []
                selectedValue: dialog.reason
                onSelected: value => dialog.reason = value
            }
            Rectangle {
                objectName: "episode-report-episode"
                width: parent.width
                height: Math.max(52, episodeText.implicitHeight + 20)
                radius: 14
                color: Qt.alpha(AppColors.surfaceForeground, 0.05)
                border.color: AppColors.outlineVariant
                AppIcon {
                    id: playIcon
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    name: "play_circle"
                    size: 22
                    color: dialog.accent
                }
                Text {
                    id: episodeText
                    anchors.left: playIcon.right
                    anchors.leftMargin: 10
                    anchors.right: change.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: dialog.tabState ? dialog.tabState.episodeLabelWithTitle(dialog.episodeIndex) : ""
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForeground
                    font.bold: true
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Button {
                    id: change
                    objectName: "episode-report-change"
                    anchors.right: parent.right
                    anchors.rightMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    flat: true
                    text: qsTr("Изменить")
                    onClicked: picker.openFor(dialog.episodeIndex)
                }
            }
            Column {
                width: parent.width
                spacing: 4
                Text {
                    text: qsTr("Дополнительный текст")
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 12
                }
                // Up to three lines tall; a longer text scrolls inside and is kept.
                ScrollView {
                    objectName: "episode-report-message-box"
                    width: parent.width
                    height: Math.min(message.implicitHeight,
                                     message.topPadding + message.bottomPadding + 3 * messageMetrics.lineSpacing)
                    AppTextArea {
                        id: message
                        objectName: "episode-report-message"
                        placeholderText: qsTr("Например: видео не запускается, звук не тот, серии перепутаны...")
                        wrapMode: TextEdit.Wrap
                        font.pixelSize: 14
                        readonly property int maxLength: 700
                        onTextChanged: {
                            if (message.length > message.maxLength)
                                message.remove(message.maxLength, message.length);
                        }
                    }
                }
                FontMetrics {
                    id: messageMetrics
                    font: message.font
                }
                Text {
                    objectName: "episode-report-counter"
                    anchors.right: parent.right
                    text: message.length + "/" + message.maxLength
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 11
                }
            }
            Row {
                anchors.right: parent.right
                spacing: 8
                topPadding: 8
                Button {
                    objectName: "episode-report-cancel"
                    flat: true
                    text: qsTr("Отмена")
                    onClicked: dialog.answer(null)
                }
                Button {
                    objectName: "episode-report-send"
                    highlighted: true
                    icon.name: "flag"
                    text: qsTr("Отправить")
                    onClicked: dialog.send()
                }
            }
        }
    }

    // The searchable episode picker; a tap on a row picks its episode.
    Popup {
        id: picker
        objectName: "episode-report-picker"
        property string query: ""
        readonly property var matches: picker.visible && dialog.tabState
                                       ? dialog.tabState.reportPickerMatches(picker.query) : []
        // The share of the screen's height the sheet takes: it opens at 72 %
        // and its handle drags it between 38 % and 94 %.
        property real fraction: 0.72
        // A sheet of the screen, not of the dialog.
        parent: Overlay.overlay
        readonly property real screenHeight: picker.parent ? picker.parent.height : 0

        modal: true
        padding: 0
        width: picker.parent ? Math.min(picker.parent.width, 620) : 0
        height: Math.round(picker.screenHeight * picker.fraction)
        x: picker.parent ? (picker.parent.width - picker.width) / 2 : 0
        y: picker.screenHeight - picker.height
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

        function openFor(index: int) {
            picker.query = "";
            search.text = "";
            picker.fraction = 0.72;
            picker.open();
            search.forceActiveFocus();
        }

        background: SheetGround {
            sheetPopup: picker
            radius: 24
        }

        Rectangle {
            id: handle
            anchors.horizontalCenter: parent.horizontalCenter
            y: 10
            width: 40
            height: 4
            radius: 2
            color: AppColors.outline
        }
        // The strip above the search field drags the sheet's top edge.
        Item {
            objectName: "episode-report-picker-handle"
            width: picker.width
            height: 24
            MouseArea {
                id: resize
                property real startFraction: 0.72
                property real pressY: 0
                anchors.fill: parent
                preventStealing: true
                cursorShape: Qt.SizeVerCursor
                onPressed: mouse => {
                    resize.startFraction = picker.fraction;
                    resize.pressY = resize.mapToItem(null, mouse.x, mouse.y).y;
                }
                // Measured in the window from the press, so the edge stays under the pointer.
                onPositionChanged: mouse => {
                    if (!resize.pressed || picker.screenHeight <= 0)
                        return;
                    const moved = resize.mapToItem(null, mouse.x, mouse.y).y - resize.pressY;
                    picker.fraction = Math.max(0.38, Math.min(0.94, resize.startFraction - moved / picker.screenHeight));
                }
            }
        }
        TextField {
            id: search
            objectName: "episode-report-picker-search"
            x: 16
            y: 26
            width: picker.width - 32
            placeholderText: qsTr("Найти серию...")
            leftPadding: 36
            onTextChanged: picker.query = search.text
            AppIcon {
                objectName: "episode-report-picker-search-icon"
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                size: 18
                color: AppColors.surfaceForegroundVariant
            }
        }
        ListView {
            id: rows
            objectName: "episode-report-picker-list"
            x: 8
            y: search.y + search.height + 10
            width: picker.width - 16
            height: picker.height - y - 8
            clip: true
            visible: picker.matches.length > 0
            model: picker.matches
            delegate: Rectangle {
                id: row
                required property int modelData
                required property int index
                objectName: "episode-report-picker-row-" + row.modelData
                width: ListView.view.width
                height: 52
                radius: 12
                color: row.modelData === dialog.episodeIndex ? Qt.alpha(dialog.accent, 0.16) : "transparent"
                Rectangle {
                    id: badge
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: 32
                    height: 32
                    radius: 16
                    color: Qt.alpha(dialog.accent, 0.22)
                    Text {
                        anchors.centerIn: parent
                        text: row.modelData + 1
                        color: AppColors.surfaceForeground
                        font.pixelSize: 12
                        font.bold: true
                    }
                }
                Text {
                    anchors.left: badge.right
                    anchors.leftMargin: 10
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: dialog.tabState ? dialog.tabState.episodeLabelWithTitle(row.modelData) : ""
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForeground
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                function pick() {
                    dialog.episodeIndex = row.modelData;
                    picker.close();
                }
                TapHandler {
                    onTapped: row.pick()
                }
                // Tab reaches each row, Enter or Space picks it.
                activeFocusOnTab: true
                Keys.onPressed: event => {
                    if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                            && !event.isAutoRepeat) {
                        event.accepted = true;
                        row.pick();
                    }
                }
                onActiveFocusChanged: {
                    if (row.activeFocus)
                        rows.positionViewAtIndex(row.index, ListView.Contain);
                }
                FocusRing { shown: row.activeFocus }
            }
        }
        Text {
            objectName: "episode-report-picker-empty"
            anchors.centerIn: parent
            visible: picker.matches.length === 0
            text: qsTr("Ничего не найдено")
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 14
        }
    }
}
