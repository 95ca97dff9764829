pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// The home screen's top bar: the daily-wheel banner (not on the desktop),
// the search box with its clear, voice and filter actions, the theme,
// sign-in and settings buttons, and under an empty focused box the recent
// searches. `state` is the screen's.
Item {
    id: bar
    property CatalogScreenState state: null
    property bool phone: false
    property bool landscape: false
    // Phone landscape and tablet layouts: the continue-watching block opens
    // from the bar instead of the header.
    property bool continueWatchingButton: false
    signal signInRequested()
    signal settingsRequested()

    // The screen's form factor and effective pixel ratio decide, with the
    // bar's width (which changes with the window, turns included).
    readonly property var sizes: bar.state !== null
                                 ? bar.state.topBarSizes(bar.width)
                                 : HomeTopBarRules.sizes(bar.width, bar.landscape, bar.phone,
                                                         Screen.devicePixelRatio, !bar.phone && bar.width >= 900)
    readonly property real buttonSize: bar.sizes.buttonSize
    readonly property bool historyShown: bar.state !== null && (field.activeFocus || bar.state.searchOverlayActive)
                                         && bar.state.searchText.trim().length === 0
                                         && bar.state.searchHistory.length > 0
    readonly property bool sidesInert: bar.phone && bar.state !== null
                                       && (field.activeFocus || bar.state.searchOverlayActive)
    readonly property bool fieldFocused: field.activeFocus
    objectName: "homeTopBar"
    implicitHeight: row.height + 16 + (bar.historyShown ? history.implicitHeight + 8 : 0)

    Connections {
        target: bar.state
        function onSearchFieldReplaced(text, caret) {
            if (field.text !== text)
                field.text = text;
            field.cursorPosition = Math.min(caret, field.text.length);
        }
        function onMicrophoneAccessRequested() {
            microphone.open();
        }
        // A submitted or picked search, the filters and the home settings take the focus away.
        function onSearchFocusDismissed() {
            field.focus = false;
        }
    }
    MicrophoneAccessDialog {
        id: microphone
        onAnswered: granted => bar.state.answerMicrophoneAccess(granted)
    }

    Row {
        id: row
        x: 12
        y: 8
        width: bar.width - 24
        height: bar.sizes.searchBoxHeight
        spacing: 8

        Row {
            id: leftGroup
            readonly property bool wheelShown: bar.state !== null && !bar.state.desktopLayout
                                               && String(bar.state.dailyWheelBannerSource).length > 0
            readonly property bool shown: leftGroup.wheelShown || bar.continueWatchingButton
            visible: leftGroup.shown
            height: row.height
            spacing: 6
            enabled: !bar.sidesInert
            HomeSquareIconButton {
                objectName: "home-continue-watching-button"
                anchors.verticalCenter: parent.verticalCenter
                visible: bar.continueWatchingButton
                side: bar.buttonSize
                icon: "history"
                tooltip: qsTr("Продолжить просмотр")
                onTapped: bar.state.continueWatching.openSheet()
            }
            Item {
                visible: leftGroup.wheelShown
                width: leftGroup.wheelShown ? bar.buttonSize : 0
                height: row.height
                Loader {
                    id: wheelBanner
                    objectName: "home-wheel-banner-slot"
                    active: leftGroup.wheelShown
                    y: (row.height - bar.buttonSize) / 2
                    source: bar.state ? bar.state.dailyWheelBannerSource : ""
                    onLoaded: {
                        const banner = wheelBanner.item;
                        banner.size = Qt.binding(function() { return bar.buttonSize; });
                        banner.compact = Qt.binding(function() { return bar.sizes.compact === true; });
                        banner.guest = Qt.binding(function() { return bar.state === null || !bar.state.signedIn; });
                        banner.openAction = function() { bar.state.requestDailyWheel(); };
                        // The key the wheel action reloads the banner through.
                        bar.state.dailyWheelBanner = banner.bannerState;
                    }
                }
            }
        }

        Rectangle {
            id: box
            objectName: "home-search-field-slot"
            width: row.width - rightGroup.width - row.spacing - (leftGroup.shown ? leftGroup.width + row.spacing : 0)
            height: row.height
            radius: height / 2
            color: AppColors.inputFill
            border.width: field.activeFocus ? 1.5 : 1
            border.color: field.activeFocus ? AppColors.primary : Qt.alpha(AppColors.outlineVariant, 0.4)
            AppIcon {
                id: lead
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                size: 20
                color: AppColors.surfaceForegroundVariant
            }
            TextField {
                id: field
                objectName: "home-search-field"
                x: lead.x + lead.width + 6
                width: box.width - x - actions.width - 8
                height: box.height
                background: null
                verticalAlignment: TextInput.AlignVCenter
                color: AppColors.surfaceForeground
                placeholderText: bar.sizes.densePhone ? qsTr("Поиск, ня!") : qsTr("Здесь поиск, ня!")
                placeholderTextColor: AppColors.surfaceForegroundVariant
                inputMethodHints: Qt.ImhNoPredictiveText
                maximumLength: 200
                // The editing menu acts on the selection the box had.
                persistentSelection: true
                text: bar.state ? bar.state.searchText : ""
                onTextEdited: bar.state.onSearchTextChanged(field.text)
                onAccepted: bar.state.submitSearch(field.text)
                onActiveFocusChanged: bar.state.setSearchFocused(field.activeFocus)
                TapHandler {
                    id: rightClick
                    acceptedButtons: Qt.RightButton
                    onTapped: {
                        field.forceActiveFocus();
                        searchMenu.popup(field, rightClick.point.position.x, rightClick.point.position.y);
                    }
                }
                // The box's editing menu; its paste goes through the screen,
                // which keeps the search and the box in step.
                Menu {
                    id: searchMenu
                    objectName: "home-search-context-menu"
                    MenuItem {
                        text: qsTr("Вырезать")
                        enabled: field.selectedText.length > 0
                        onTriggered: field.cut()
                    }
                    MenuItem {
                        text: qsTr("Копировать")
                        enabled: field.selectedText.length > 0
                        onTriggered: field.copy()
                    }
                    MenuItem {
                        objectName: "home-search-paste"
                        text: qsTr("Вставить")
                        onTriggered: {
                            searchMenu.close();
                            bar.state.pasteIntoSearch(field.text, field.selectionStart, field.selectionEnd);
                            field.forceActiveFocus();
                        }
                    }
                    MenuItem {
                        text: qsTr("Выбрать все")
                        enabled: field.text.length > 0
                        onTriggered: field.selectAll()
                    }
                }
            }
            Row {
                id: actions
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                HomeHeaderIconButton {
                    objectName: "home-search-clear"
                    visible: field.text.length > 0
                    side: box.height - 8
                    iconName: "clear"
                    tooltip: qsTr("Очистить")
                    tapAction: function() {
                        bar.state.clearSearch();
                        field.text = "";
                    }
                }
                HomeHeaderIconButton {
                    objectName: "home-search-voice"
                    side: box.height - 8
                    iconName: bar.state && bar.state.listening ? "mic" : "mic_none"
                    iconColor: bar.state && bar.state.listening ? AppColors.primary : "transparent"
                    tooltip: qsTr("Голосовой поиск")
                    tapAction: function() { bar.state.toggleVoiceSearchFromView(); }
                }
                HomeHeaderIconButton {
                    objectName: "home-search-filter"
                    visible: bar.state !== null && !bar.state.desktopLayout
                    side: box.height - 8
                    iconName: "filter_list"
                    iconColor: bar.state && bar.state.activeFilterCount > 0 ? AppColors.primary : "transparent"
                    tooltip: qsTr("Фильтр")
                    tapAction: function() { bar.state.openFilters(); }
                    Rectangle {
                        visible: bar.state !== null && bar.state.activeFilterCount > 0
                        anchors.right: parent.right
                        anchors.top: parent.top
                        width: 14
                        height: 14
                        radius: 7
                        color: AppColors.primary
                        Text {
                            anchors.centerIn: parent
                            text: bar.state ? bar.state.activeFilterCount : 0
                            color: AppColors.primaryForeground
                            font.pixelSize: 9
                            font.weight: Font.Black
                        }
                    }
                }
            }
        }

        Row {
            id: rightGroup
            height: row.height
            spacing: 6
            enabled: !bar.sidesInert
            HomeSquareIconButton {
                objectName: "home-theme-button"
                anchors.verticalCenter: parent.verticalCenter
                side: bar.buttonSize
                icon: AppThemeController.darkMode ? "light_mode" : "dark_mode"
                tooltip: AppThemeController.darkMode ? qsTr("Светлая тема") : qsTr("Тёмная тема")
                onTapped: AppThemeController.toggleDark()
            }
            HomeSignInButton {
                objectName: "home-sign-in-button"
                visible: bar.state !== null && !bar.state.signedIn
                side: bar.buttonSize
                anchors.verticalCenter: parent.verticalCenter
                onTapped: bar.signInRequested()
            }
            HomeSquareIconButton {
                objectName: "home-settings-button"
                anchors.verticalCenter: parent.verticalCenter
                side: bar.buttonSize
                icon: "settings"
                tooltip: qsTr("Настройки")
                onTapped: bar.settingsRequested()
            }
            // While downloads run: their button, in the bar's own look.
            HomeDownloadsAction {
                anchors.verticalCenter: parent.verticalCenter
                side: bar.buttonSize
            }
        }
    }

    Rectangle {
        id: history
        objectName: "home-search-history-panel"
        visible: bar.historyShown
        x: 12
        y: row.y + row.height + 8
        width: row.width
        implicitHeight: historyColumn.implicitHeight + 16
        height: implicitHeight
        radius: 18
        color: AppColors.card
        border.width: 1
        border.color: Qt.alpha(AppColors.outlineVariant, 0.3)
        Column {
            id: historyColumn
            x: 12
            y: 8
            width: history.width - 24
            Row {
                spacing: 6
                height: 28
                AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "history"; size: 16; color: AppColors.primaryText }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Последние запросы")
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForeground
                    font.weight: Font.Bold
                }
            }
            Repeater {
                model: bar.state ? bar.state.searchHistory : []
                delegate: Item {
                    id: entry
                    required property string modelData
                    required property int index
                    objectName: "home-search-history-row" + entry.index
                    visible: entry.index < 3
                    width: historyColumn.width
                    height: entry.index < 3 ? 36 : 0
                    Rectangle {
                        visible: entry.index > 0
                        width: parent.width
                        height: 1
                        color: Qt.alpha(AppColors.outlineVariant, 0.25)
                    }
                    AppIcon {
                        id: clock
                        anchors.verticalCenter: parent.verticalCenter
                        name: "schedule"
                        size: 16
                        color: AppColors.surfaceForegroundVariant
                    }
                    Item {
                        width: parent.width - 36
                        height: parent.height
                        Text {
                            x: clock.width + 8
                            width: parent.width - x
                            anchors.verticalCenter: parent.verticalCenter
                            text: entry.modelData
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: AppColors.surfaceForeground
                        }
                        TapHandler {
                            onTapped: {
                                const picked = entry.modelData.trim();
                                field.text = picked;
                                field.cursorPosition = picked.length;
                                bar.state.submitSearch(picked);
                            }
                        }
                    }
                    HomeSquareIconButton {
                        objectName: "home-search-history-remove" + entry.index
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        side: 30
                        icon: "close"
                        tooltip: qsTr("Удалить из истории")
                        onTapped: bar.state.removeSearchHistoryEntry(entry.modelData)
                    }
                }
            }
        }
    }
}
