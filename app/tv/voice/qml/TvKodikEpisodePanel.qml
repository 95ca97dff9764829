pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Tv.Voice

// The episodes of the chosen season: search, sort and the rows with their
// progress. Arrows and Back go to the screen, which moves the focus.
Rectangle {
    id: panel
    required property TvKodikCatalogScreenState catalog
    property alias searchField: field
    property alias sortButton: sortCard
    readonly property real rowStep: 116
    // What a row shows for a moment while its list is being replaced.
    readonly property var emptyRow: ({ number: 0, heading: "", subtitle: "", status: "", screenshot: "",
                                       hasProgress: false, completed: false, selected: false, fraction: 0 })

    signal submitted()
    signal searchFocusLeft()
    signal backPressed()
    signal arrowPressed(int key)

    objectName: "tvKodikEpisodePanel"
    radius: 24
    color: Qt.rgba(1, 1, 1, 0.05)

    function clearSearchField() { field.text = ""; }
    // The row when it is built. Never positioned here: a jump would cut
    // across the reveal's glide; a row not built yet is built as the list
    // glides and the caller tries again.
    function row(index) { return list.itemAtIndex(index); }
    function focusedRow() {
        for (let i = 0; i < list.count; ++i) {
            const item = list.itemAtIndex(i);
            if (item && item.activeFocus)
                return i;
        }
        return -1;
    }
    function scrollListTo(target, animate) {
        target = Math.max(0, Math.min(target, Math.max(0, list.contentHeight - list.height)));
        if (Math.abs(target - list.contentY) < 1)
            return;
        if (animate) {
            listScroll.to = target;
            listScroll.restart();
        } else {
            listScroll.stop();
            list.contentY = target;
        }
    }
    // Brings row `index` into view: an estimate of 116 per row, 12 from the
    // edges, then, after the frame, the built row itself by the policy
    // (`atStart`: keep it visible at the start, else at the end).
    function reveal(index, atStart, animate) {
        if (index < 0 || list.height <= 0)
            return;
        const top = index * panel.rowStep, bottom = top + panel.rowStep;
        if (top < list.contentY + 12)
            panel.scrollListTo(top - 12, animate);
        else if (bottom > list.contentY + list.height - 12)
            panel.scrollListTo(bottom - list.height + 12, animate);
        rowReveal.index = index;
        rowReveal.atStart = atStart;
        rowReveal.animate = animate;
        rowReveal.restart();
    }
    // The built row's own reveal, once the list has laid it out.
    Timer {
        id: rowReveal
        objectName: "tvKodikRowReveal"
        property int index: -1
        property bool atStart: false
        property bool animate: true
        interval: 0
        onTriggered: panel.ensureRowVisible(rowReveal.index, rowReveal.atStart, rowReveal.animate)
    }
    function ensureRowVisible(index, atStart, animate) {
        const item = list.itemAtIndex(index);
        if (!item || list.height <= 0)
            return;
        // Where the list is going, when it glides.
        const offset = listScroll.running ? listScroll.to : list.contentY;
        if (atStart && item.y < offset)
            panel.scrollListTo(item.y, animate);
        else if (!atStart && item.y + item.height > offset + list.height)
            panel.scrollListTo(item.y + item.height - list.height, animate);
    }
    function revealSelected(animate) {
        panel.reveal(panel.catalog.selectedEpisodeIndex, false, animate);
    }

    Column {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        Item {
            width: parent.width
            height: 30
            Text {
                anchors.left: parent.left
                anchors.right: countText.left
                anchors.rightMargin: 12
                text: qsTr("Серии в выбранной озвучке")
                color: "white"
                font.pixelSize: 20
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
            Text {
                id: countText
                objectName: "tvKodikEpisodeCount"
                anchors.right: parent.right
                text: String(panel.catalog.episodes.length)
                color: Qt.rgba(1, 1, 1, 0.66)
                font.pixelSize: 18
            }
        }

        Row {
            id: searchRow
            width: parent.width
            height: 58
            spacing: 12
            Rectangle {
                width: searchRow.width - sortCard.width - searchRow.spacing
                height: 58
                radius: 18
                color: field.activeFocus ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.24)
                                         : Qt.rgba(1, 1, 1, 0.07)
                border.width: field.activeFocus ? 2 : 1
                border.color: field.activeFocus ? AppColors.primary : Qt.rgba(1, 1, 1, 0.14)
                AppIcon {
                    id: searchIcon
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    name: "search"
                    size: 22
                    color: "white"
                }
                TextField {
                    id: field
                    objectName: "tvKodikVoiceSearch"
                    anchors.left: searchIcon.right
                    anchors.leftMargin: 8
                    anchors.right: clearButton.left
                    anchors.verticalCenter: parent.verticalCenter
                    background: null
                    color: "white"
                    font.pixelSize: 18
                    placeholderText: qsTr("Найти серию")
                    placeholderTextColor: Qt.rgba(1, 1, 1, 0.5)
                    EnterKey.type: Qt.EnterKeySearch
                    onTextEdited: panel.catalog.searchText = field.text
                    onAccepted: {
                        panel.searchFocusLeft();
                        panel.catalog.hideKeyboard();
                        panel.submitted();
                    }
                    onActiveFocusChanged: {
                        if (!field.activeFocus)
                            panel.catalog.hideKeyboard();
                    }
                    // Arrows and Back belong to the screen.
                    Keys.priority: Keys.BeforeItem
                    Keys.onPressed: (event) => {
                        const key = event.key;
                        if (key === Qt.Key_Escape || key === Qt.Key_Back) {
                            event.accepted = true;
                            if (!event.isAutoRepeat)
                                panel.backPressed();
                        } else if (key === Qt.Key_Left || key === Qt.Key_Right || key === Qt.Key_Up
                                   || key === Qt.Key_Down) {
                            event.accepted = true;
                            if (!event.isAutoRepeat)
                                panel.arrowPressed(key);
                        }
                    }
                }
                FocusableTapCard {
                    id: clearButton
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    visible: field.text !== ""
                    width: visible ? 40 : 0
                    height: 40
                    activeFocusOnTab: false
                    tapAction: function() {
                        field.text = "";
                        panel.catalog.searchText = "";
                    }
                    ToolTip.visible: clearButton.hovered
                    ToolTip.text: qsTr("Очистить")
                    AppIcon { anchors.centerIn: parent; name: "close"; size: 22; color: "white" }
                }
            }
            FocusableTapCard {
                id: sortCard
                objectName: "tvKodikVoiceSort"
                width: sortContent.implicitWidth
                height: 58
                focusScale: 1.03
                tapAction: function() { panel.catalog.toggleSortOrder(); }
                TvKodikCompactButton {
                    id: sortContent
                    focused: sortCard.activeFocus
                    anchors.fill: parent
                    icon: panel.catalog.lastFirst ? "vertical_align_bottom" : "vertical_align_top"
                    label: panel.catalog.lastFirst ? qsTr("Последняя") : qsTr("1 серия")
                }
            }
        }

        Item {
            width: parent.width
            height: parent.height - 30 - searchRow.height - 2 * parent.spacing

            Text {
                objectName: "tvKodikEpisodeEmpty"
                anchors.centerIn: parent
                visible: list.count === 0
                text: panel.catalog.emptyText
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 18
            }
            ListView {
                id: list
                objectName: "tvKodikEpisodeList"
                anchors.fill: parent
                spacing: 10
                clip: true
                cacheBuffer: 900
                model: panel.catalog.episodeKeys
                // Focus is moved by the screen, never handed on by the list.
                currentIndex: -1
                keyNavigationEnabled: false
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: AppScrollBar { policy: ScrollBar.AlwaysOn }
                NumberAnimation on contentY {
                    id: listScroll
                    objectName: "tvKodikListScroll"
                    running: false
                    duration: 160
                    easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1, 1, 1]
                }
                delegate: FocusableTapCard {
                    id: rowCard
                    required property string modelData
                    required property int index
                    readonly property var row: panel.catalog.episodes[rowCard.index] || panel.emptyRow
                    objectName: "tvKodikEpisode" + rowCard.modelData
                    width: list.width - 14
                    height: 106
                    focusScale: 1.01
                    tapAction: function() { panel.catalog.openEpisodeAt(rowCard.index, false); }
                    focusChangeAction: function(focused) {
                        if (focused) {
                            const number = rowCard.row.number;
                            panel.catalog.setFocusedEpisodeNumber(number);
                            // Not while the list may be rebuilding itself; by number, as
                            // the list may have changed by then.
                            Qt.callLater(() => {
                                if (!rowCard.activeFocus)
                                    return;
                                panel.catalog.selectEpisodeNumbered(number);
                                panel.reveal(panel.catalog.selectedEpisodeIndex, false, true);
                            });
                        } else if (panel.focusedRow() < 0) {
                            panel.catalog.setFocusedEpisodeNumber(0);
                        }
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: 18
                        color: rowCard.row.selected
                               ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.26)
                               : Qt.rgba(1, 1, 1, 0.05)
                        border.width: rowCard.row.selected ? 1.5 : 0
                        border.color: AppColors.primary
                        Behavior on color { ColorAnimation { duration: 150 } }
                        FocusRing {
                            shown: rowCard.activeFocus
                            anchors.margins: -1
                            border.width: 3
                            border.color: "white"
                        }
                    }
                    Item {
                        id: thumb
                        x: 12
                        width: 118
                        height: 72
                        anchors.verticalCenter: parent.verticalCenter
                        TvEpisodeNumberBadge {
                            anchors.fill: parent
                            number: rowCard.row.number || 0
                            picture: rowCard.row.screenshot || ""
                        }
                    }
                    Column {
                        anchors.left: thumb.right
                        anchors.leftMargin: 14
                        anchors.right: action.left
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 3
                        Row {
                            spacing: 6
                            width: parent.width
                            Text {
                                text: rowCard.row.heading
                                color: "white"
                                font.pixelSize: 18
                                font.weight: Font.Bold
                                elide: Text.ElideRight
                                width: Math.min(implicitWidth, parent.width - 28)
                            }
                            AppIcon {
                                visible: rowCard.row.completed
                                name: "check_circle"
                                size: 20
                                color: AppColors.primary
                            }
                        }
                        Text {
                            visible: rowCard.row.subtitle !== ""
                            width: parent.width
                            text: rowCard.row.subtitle
                            color: Qt.rgba(1, 1, 1, 0.78)
                            font.pixelSize: 15
                            elide: Text.ElideRight
                        }
                        Text {
                            objectName: "tvKodikEpisodeStatus"
                            width: parent.width
                            text: rowCard.row.status
                            color: rowCard.row.hasProgress || rowCard.row.completed
                                   ? AppColors.primary : Qt.rgba(1, 1, 1, 0.5)
                            font.pixelSize: 14
                            elide: Text.ElideRight
                        }
                        Rectangle {
                            visible: rowCard.row.hasProgress || rowCard.row.completed
                            width: parent.width
                            height: 4
                            radius: 2
                            color: Qt.rgba(1, 1, 1, 0.14)
                            Rectangle {
                                width: parent.width * rowCard.row.fraction
                                height: parent.height
                                radius: 2
                                color: AppColors.primary
                            }
                        }
                    }
                    AppIcon {
                        id: action
                        objectName: "tvKodikEpisodeAction"
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        name: rowCard.row.completed ? "replay"
                              : rowCard.row.hasProgress ? "play_circle_filled" : "play_arrow"
                        size: 30
                        color: rowCard.row.selected ? AppColors.primary : "white"
                    }
                }
            }
        }
    }
}
