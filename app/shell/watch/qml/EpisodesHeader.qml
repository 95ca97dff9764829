pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Watch

// The card over the episode list: how far the viewer has got, "Серии" with
// the digits-only search field and its match chip, and the actions menu.
Item {
    id: header
    objectName: "episodes-header"
    required property AnimeWatchTabState tabState
    property bool compact: false
    property color accent: "#4A90FF"
    readonly property bool small: header.compact || header.width < 360
    readonly property real pad: header.small ? 10 : 14
    readonly property int watched: header.tabState.watchedEpisodeCount
    readonly property int total: header.tabState.totalEpisodeCount
    readonly property bool searching: header.tabState.searchQuery !== ""
    readonly property real controlHeight: header.small ? 34 : 38

    implicitHeight: column.implicitHeight + 2 * header.pad
    height: implicitHeight

    Rectangle {
        anchors.fill: parent
        radius: header.small ? 12 : 16
        color: AppColors.card
        border.color: AppColors.outlineVariant
        border.width: 1
    }

    Column {
        id: column
        x: header.pad
        y: header.pad
        width: header.width - 2 * header.pad
        spacing: header.small ? 8 : 10

        // The watched counter with its bar.
        Item {
            id: counter
            objectName: "episodes-watched-counter"
            readonly property bool stacked: counter.width < 280
            readonly property real fraction: header.total > 0 ? Math.max(0, Math.min(1, header.watched / header.total)) : 0
            width: column.width
            height: counter.stacked ? counterText.height + 6 + 6 : Math.max(counterText.height, 6)
            Text {
                id: counterText
                objectName: "episodes-watched-text"
                width: counter.stacked ? counter.width : counter.width - 102 - 12
                text: qsTr("Просмотрено {watched}/{total} серий").replace("{watched}", header.watched)
                                                                     .replace("{total}", header.total)
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: header.small ? 12 : 13
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Rectangle {
                objectName: "episodes-watched-bar"
                width: counter.stacked ? counter.width : 102
                height: 6
                radius: 3
                x: counter.stacked ? 0 : counter.width - width
                y: counter.stacked ? counterText.height + 6 : (counter.height - height) / 2
                color: Qt.alpha(AppColors.surfaceForeground, 0.12)
                Rectangle {
                    objectName: "episodes-watched-fill"
                    width: parent.width * counter.fraction
                    height: parent.height
                    radius: 3
                    color: header.accent
                }
            }
        }

        // Transparent at both ends, the primary colour in the middle.
        Rectangle {
            width: column.width
            height: 1
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 0.5; color: Qt.alpha(AppColors.primary, 0.6) }
                GradientStop { position: 1; color: "transparent" }
            }
        }

        // "Серии", the search field and the menu: one line from 330 px on.
        Item {
            id: titleRow
            readonly property bool oneLine: titleRow.width >= 330
            width: column.width
            height: titleRow.oneLine ? header.controlHeight : header.controlHeight * 2 + 8
            Text {
                id: titleText
                text: qsTr("Серии")
                font.bold: true
                font.pixelSize: header.small ? 16 : 18
                color: AppColors.surfaceForeground
                elide: Text.ElideRight
                maximumLineCount: 1
                width: titleRow.oneLine ? Math.min(titleMetrics.advanceWidth + 2, header.small ? 76 : 92)
                                        : titleRow.width - menuButton.width - 8
                TextMetrics {
                    id: titleMetrics
                    font: titleText.font
                    text: titleText.text
                }
                height: header.controlHeight
                verticalAlignment: Text.AlignVCenter
            }
            Rectangle {
                id: searchBox
                objectName: "episodes-search-box"
                x: titleRow.oneLine ? titleText.width + 10 : 0
                y: titleRow.oneLine ? 0 : header.controlHeight + 8
                width: titleRow.oneLine ? titleRow.width - x - menuButton.width - 8 : titleRow.width
                height: header.controlHeight
                radius: height / 2
                color: header.searching ? Qt.alpha(AppColors.primary, 0.16) : AppColors.inputFill
                Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
                AppIcon {
                    id: searchIcon
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    name: "search"
                    size: 18
                    color: header.searching ? AppColors.primaryText : AppColors.surfaceForegroundVariant
                    Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutCubic } }
                }
                TextInput {
                    id: field
                    objectName: "episodes-search-field"
                    // A bare text input: Tab has to be told it is a stop.
                    activeFocusOnTab: true
                    anchors.left: searchIcon.right
                    anchors.leftMargin: 8
                    anchors.right: chip.visible ? chip.left : parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    clip: true
                    color: AppColors.surfaceForeground
                    font.pixelSize: header.small ? 13 : 14
                    inputMethodHints: Qt.ImhDigitsOnly
                    EnterKey.type: Qt.EnterKeySearch
                    selectByMouse: true
                    // Digits only: anything else typed or pasted is dropped.
                    onTextEdited: {
                        const digits = field.text.replace(/[^0-9]/g, "");
                        if (digits !== field.text)
                            field.text = digits;
                        header.tabState.onEpisodeSearchChanged(digits);
                    }
                    Text {
                        anchors.fill: parent
                        verticalAlignment: Text.AlignVCenter
                        visible: field.text === ""
                        text: qsTr("Поиск серии")
                        color: AppColors.surfaceForegroundVariant
                        font: field.font
                        elide: Text.ElideRight
                    }
                }
                Row {
                    id: chip
                    visible: header.searching
                    anchors.right: parent.right
                    anchors.rightMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: chipText.implicitWidth + 14
                        height: header.controlHeight - 12
                        radius: height / 2
                        color: Qt.alpha(AppColors.primary, 0.22)
                        Text {
                            id: chipText
                            objectName: "episodes-search-chip"
                            anchors.centerIn: parent
                            text: header.tabState.visibleOrder.length + "/" + header.tabState.episodeCount
                            color: AppColors.primaryText
                            font.pixelSize: 12
                            font.bold: true
                        }
                    }
                    ToolButton {
                        objectName: "episodes-search-clear"
                        width: header.controlHeight - 6
                        height: header.controlHeight - 6
                        anchors.verticalCenter: parent.verticalCenter
                        ToolTip.visible: hovered
                        ToolTip.text: qsTr("Очистить поиск")
                        onClicked: header.tabState.clearEpisodeSearch()
                        contentItem: AppIcon {
                            name: "close"
                            size: 16
                            color: AppColors.primaryText
                        }
                        background: Item {}
                    }
                }
            }
            ToolButton {
                id: menuButton
                objectName: "episodes-header-menu-button"
                x: titleRow.width - width
                width: header.controlHeight
                height: header.controlHeight
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Действия со списком серий")
                onClicked: actions.open()
                contentItem: AppIcon {
                    name: "more_vert"
                    size: 20
                    color: AppColors.surfaceForeground
                }
                background: Rectangle {
                    radius: header.small ? 10 : 12
                    color: Qt.alpha(AppColors.surfaceForeground, menuButton.hovered ? 0.12 : 0.06)
                }

                Popup {
                    id: actions
                    objectName: "episodes-header-menu"
                    y: menuButton.height + 4
                    x: menuButton.width - width
                    width: Math.max(246, Math.min(320, header.width))
                    padding: 6
                    background: Rectangle {
                        radius: 14
                        color: AppColors.dialog
                        border.color: AppColors.outlineVariant
                    }
                    Column {
                        width: actions.availableWidth
                        // The rows are made while the menu shows: most lists
                        // never open it.
                        Repeater {
                            model: !actions.visible ? [] : [
                                { action: "downloadAll", icon: "download_for_offline", title: qsTr("Скачать все серии"),
                                  subtitle: qsTr("Добавить доступные серии в очередь") },
                                { action: "downloadLast", icon: "file_download", title: qsTr("Скачать последнюю"),
                                  subtitle: qsTr("Последняя доступная серия") },
                                { action: "" },
                                { action: "report", icon: "flag", title: qsTr("Пожаловаться"),
                                  subtitle: qsTr("Сообщить о проблеме с серией") },
                                { action: "sort", icon: header.tabState.newestFirst ? "arrow_upward" : "arrow_downward",
                                  title: header.tabState.newestFirst ? qsTr("Сначала старые") : qsTr("Сначала новые"),
                                  subtitle: qsTr("Поменять порядок списка") },
                                { action: "" },
                                { action: "playerSettings", icon: "tune", title: qsTr("Настройки плеера"),
                                  subtitle: qsTr("Горизонтальный запуск и другие параметры") }
                            ]
                            delegate: Item {
                                id: entry
                                required property var modelData
                                objectName: entry.modelData.action === "" ? "" : "episodes-header-action-" + entry.modelData.action
                                width: actions.availableWidth
                                height: entry.modelData.action === "" ? 9 : 48
                                Rectangle {
                                    visible: entry.modelData.action === ""
                                    width: parent.width
                                    height: 1
                                    anchors.verticalCenter: parent.verticalCenter
                                    color: AppColors.outlineVariant
                                }
                                Rectangle {
                                    visible: entry.modelData.action !== ""
                                    anchors.fill: parent
                                    radius: 10
                                    color: Qt.alpha(AppColors.surfaceForeground, hover.hovered ? 0.08 : 0)
                                    HoverHandler {
                                        id: hover
                                    }
                                    Rectangle {
                                        id: tile
                                        x: 6
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: 34
                                        height: 34
                                        radius: 10
                                        color: Qt.alpha(header.accent, 0.16)
                                        AppIcon {
                                            anchors.centerIn: parent
                                            name: entry.modelData.icon || ""
                                            size: 20
                                            color: header.accent
                                        }
                                    }
                                    Column {
                                        anchors.left: tile.right
                                        anchors.leftMargin: 10
                                        anchors.right: parent.right
                                        anchors.rightMargin: 8
                                        anchors.verticalCenter: parent.verticalCenter
                                        Text {
                                            width: parent.width
                                            text: entry.modelData.title || ""
                                            font.bold: true
                                            font.pixelSize: 14
                                            color: AppColors.surfaceForeground
                                            elide: Text.ElideRight
                                            maximumLineCount: 1
                                        }
                                        Text {
                                            width: parent.width
                                            visible: text !== ""
                                            text: entry.modelData.subtitle || ""
                                            font.pixelSize: 12
                                            color: AppColors.surfaceForegroundVariant
                                            elide: Text.ElideRight
                                            maximumLineCount: 1
                                        }
                                    }
                                    TapHandler {
                                        onTapped: {
                                            actions.close();
                                            header.tabState.onEpisodesHeaderAction(entry.modelData.action);
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Connections {
        target: header.tabState
        function onClearSearchFieldRequested() {
            field.text = "";
            field.focus = false;
        }
        function onEpisodeSearchFocusRequested() {
            field.forceActiveFocus();
        }
    }
}
