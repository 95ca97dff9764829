pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Shell.Watch

// The episode list over the player: every episode in ascending order,
// narrowed by a typed number or title; a tap switches to the episode its
// tile was built for. Keeps nothing between openings.
Popup {
    id: sheet
    // Takes the keys when it opens: Escape closes it, Tab stays inside.
    focus: true
    objectName: "episode-list-sheet"
    required property AnimeWatchTabState tabState
    property color accent: "#4A90FF"
    property int initialIndex: 0
    property string query: ""
    // Again for every query, episode list and opening.
    readonly property var matches: sheet.matchesFor(sheet.query, sheet.tabState.episodeCount, sheet.visible)
    readonly property bool landscape: sheet.parent ? sheet.parent.width > sheet.parent.height : false
    readonly property real screenHeight: sheet.parent ? sheet.parent.height : 0

    // Measured on and standing at the bottom of the window, inline and on the
    // full-screen page alike: the tab it is made for is only the part of the
    // title page under its header and tabs.
    parent: Overlay.overlay
    modal: true
    padding: 0
    width: sheet.parent ? (sheet.landscape ? Math.min(620, sheet.parent.width) : sheet.parent.width) : 0
    height: Math.round(sheet.screenHeight * (sheet.landscape ? 0.84 : 0.74))
    x: sheet.parent ? (sheet.parent.width - sheet.width) / 2 : 0
    y: sheet.screenHeight - sheet.height
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // The ad before an episode opens its page over the tab: the sheet goes
    // rather than stand over the ad with its keys.
    readonly property bool givesWay: sheet.tabState !== null && sheet.tabState.adInterstitialShown
    onGivesWayChanged: {
        if (sheet.givesWay)
            sheet.close();
    }

    function matchesFor(query: string, count: int, shown: bool): var {
        return shown && count > 0 ? sheet.tabState._filteredEpisodeIndices(query) : [];
    }
    function openAt(index) {
        sheet.initialIndex = index;
        sheet.query = "";
        search.text = "";
        sheet.open();
        list.positionAtStart();
    }
    function jumpToTop() {
        sheet.tabState.callAfterNextFrame(() => list.positionViewAtIndex(0, ListView.Beginning));
    }

    background: Rectangle {
        color: Qt.rgba(0.07, 0.08, 0.11, 0.96)
        radius: 28
        border.color: Qt.rgba(1, 1, 1, 0.12)
        border.width: 1
        // The shadow it casts upwards, over the player.
        SoftShadow {
            objectName: "episode-list-sheet-shadow"
            anchors.fill: parent
            z: -1
            cornerRadius: 28
            color: "black"
            shadowOpacity: 0.4
            blurRadius: 24
            offsetY: -6
        }
        // Only the top corners are round.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 28
            color: parent.color
        }
    }

    Item {
        anchors.fill: parent

        // The handle and the header: dragged down, they close the sheet.
        Item {
            objectName: "episode-list-sheet-drag-zone"
            width: parent.width
            height: search.y
            z: 1
            MouseArea {
                id: sheetDrag
                objectName: "episode-list-sheet-drag"
                // Where the press was, in the window: the sheet itself stays put.
                property real pressY: 0
                anchors.fill: parent
                preventStealing: true
                onPressed: mouse => sheetDrag.pressY = sheetDrag.mapToItem(null, mouse.x, mouse.y).y
                onReleased: mouse => {
                    if (sheetDrag.mapToItem(null, mouse.x, mouse.y).y - sheetDrag.pressY > 80)
                        sheet.close();
                }
            }
        }

        Rectangle {
            id: handle
            anchors.horizontalCenter: parent.horizontalCenter
            y: 10
            width: 46
            height: 4
            radius: 2
            color: Qt.rgba(1, 1, 1, 0.3)
        }
        Row {
            id: header
            x: 16
            y: handle.y + handle.height + 12
            width: parent.width - 32
            spacing: 12
            Rectangle {
                width: 40
                height: 40
                radius: 20
                color: Qt.rgba(sheet.accent.r, sheet.accent.g, sheet.accent.b, 0.2)
                AppIcon {
                    anchors.centerIn: parent
                    name: "playlist_play"
                    size: 22
                    color: sheet.accent
                }
            }
            Column {
                width: header.width - 52
                Text {
                    text: qsTr("Серии")
                    color: "white"
                    font.pixelSize: 18
                    font.weight: 700
                }
                Text {
                    objectName: "episode-list-sheet-subtitle"
                    width: parent.width
                    elide: Text.ElideRight
                    text: sheet.query.trim() !== ""
                          ? AppTexts.fill(qsTr("Найдено: {count}"), { count: sheet.matches.length })
                          : qsTr("Выберите серию для просмотра")
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 13
                }
            }
        }
        TextField {
            id: search
            objectName: "episode-list-sheet-search"
            x: 16
            y: header.y + header.height + 12
            width: parent.width - 32
            height: 44
            placeholderText: qsTr("Поиск: 5, 55, название серии...")
            leftPadding: 36
            rightPadding: clear.visible ? 40 : 12
            inputMethodHints: Qt.ImhNoPredictiveText
            color: "white"
            placeholderTextColor: Qt.rgba(1, 1, 1, 0.5)
            background: Rectangle {
                radius: 14
                color: Qt.rgba(1, 1, 1, 0.06)
                border.width: 1
                border.color: search.activeFocus ? sheet.accent : Qt.rgba(1, 1, 1, 0.12)
            }
            onTextChanged: {
                sheet.query = search.text;
                sheet.jumpToTop();
            }
            AppIcon {
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                size: 18
                color: Qt.rgba(1, 1, 1, 0.6)
            }
            Item {
                id: clear
                objectName: "episode-list-sheet-clear"
                visible: sheet.query.trim() !== ""
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36
                function clearQuery() {
                    search.text = "";
                    sheet.query = "";
                    sheet.jumpToTop();
                }
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: clearHover.hovered ? Qt.rgba(1, 1, 1, 0.12) : "transparent"
                }
                AppIcon {
                    anchors.centerIn: parent
                    name: "close"
                    size: 18
                    color: Qt.rgba(1, 1, 1, 0.8)
                }
                HoverHandler {
                    id: clearHover
                    cursorShape: Qt.PointingHandCursor
                }
                TapHandler { onTapped: clear.clearQuery() }
                ToolTip.text: qsTr("Очистить")
                ToolTip.visible: clearHover.hovered
                ToolTip.delay: 500
            }
        }
        ListView {
            id: list
            objectName: "episode-list-sheet-list"
            visible: sheet.matches.length > 0
            x: 12
            y: search.y + search.height + 12
            width: parent.width - 24
            height: parent.height - y
            bottomMargin: 16
            clip: true
            spacing: 8
            model: sheet.matches
            function positionAtStart() {
                const at = Math.max(0, sheet.matches.indexOf(sheet.initialIndex));
                sheet.tabState.callAfterNextFrame(() => {
                    list.positionViewAtIndex(at, ListView.Beginning);
                    list.contentY = Math.max(list.originY, list.contentY - 0.24 * list.height);
                });
            }
            delegate: Rectangle {
                id: tile
                required property int modelData
                required property int index
                readonly property bool current: tile.modelData === sheet.tabState.currentEpisodeIndex
                objectName: "episode-sheet-tile-" + tile.modelData
                width: list.width
                height: 64
                radius: 16
                color: tile.current ? Qt.rgba(sheet.accent.r, sheet.accent.g, sheet.accent.b, 0.18)
                                    : Qt.rgba(1, 1, 1, 0.055)
                border.color: tile.current ? Qt.rgba(sheet.accent.r, sheet.accent.g, sheet.accent.b, 0.58)
                                           : Qt.rgba(1, 1, 1, 0.08)
                border.width: 1
                Behavior on color { ColorAnimation { duration: 160 } }
                Behavior on border.color { ColorAnimation { duration: 160 } }

                Rectangle {
                    id: badge
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: 48
                    height: 48
                    radius: 24
                    color: Qt.rgba(sheet.accent.r, sheet.accent.g, sheet.accent.b, tile.current ? 0.28 : 0.16)
                    Text {
                        anchors.centerIn: parent
                        width: parent.width - 8
                        horizontalAlignment: Text.AlignHCenter
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 9
                        textFormat: Text.PlainText
                        text: sheet.tabState.shortLabel(tile.modelData)
                        color: "white"
                        font.pixelSize: 16
                        font.weight: 900
                    }
                }
                Text {
                    x: badge.x + badge.width + 12
                    width: tile.width - x - 44
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: sheet.tabState.episodeListTitle(tile.modelData)
                    maximumLineCount: 2
                    wrapMode: Text.WordWrap
                    elide: Text.ElideRight
                    color: "white"
                    font.pixelSize: 14
                }
                AppIcon {
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    name: tile.current ? "check_circle" : "play_arrow"
                    size: 22
                    color: tile.current ? sheet.accent : Qt.rgba(1, 1, 1, 0.8)
                }
                TapHandler {
                    onTapped: {
                        // The index this tile was built for, whatever changed since.
                        const chosen = tile.modelData;
                        search.text = "";
                        sheet.close();
                        sheet.tabState._onEpisodeSheetTileTap(chosen);
                    }
                }
            }
        }
        Column {
            objectName: "episode-list-sheet-empty"
            visible: sheet.matches.length === 0
            anchors.centerIn: list
            spacing: 8
            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "search_off"
                size: 40
                color: Qt.rgba(1, 1, 1, 0.6)
            }
            Text {
                text: qsTr("Ничего не найдено")
                color: Qt.rgba(1, 1, 1, 0.8)
                font.pixelSize: 15
            }
        }
    }
}
