pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Shell.Watch

// The player settings of the watch tab: "Качество", "Скорость" and
// "Другое", rebuilt with every player view revision of the tab.
Popup {
    id: sheet
    // Takes the keys when it opens: Escape closes it, Tab stays inside.
    focus: true
    objectName: "player-settings-sheet"
    required property AnimeWatchTabState tabState
    property color accent: "#4A90FF"
    // Texts and tints follow the app's theme: white over the dark panel,
    // the theme's ink over the light one.
    readonly property color ink: AppColors.dark ? "white" : AppColors.surfaceForeground
    function inkAt(alpha: real): color {
        return Qt.rgba(sheet.ink.r, sheet.ink.g, sheet.ink.b, alpha);
    }
    property int initialTab: 0
    property bool switchingQuality: false
    readonly property int revision: sheet.tabState.playerViewRevision
    readonly property real screenWidth: sheet.parent ? sheet.parent.width : 0
    readonly property real screenHeight: sheet.parent ? sheet.parent.height : 0
    readonly property bool landscape: sheet.screenWidth > sheet.screenHeight
    readonly property bool compact: sheet.screenWidth < 380 || sheet.screenHeight < 430
    readonly property var speedChips: [1.0, 1.25, 1.5, 2.0, 3.0]
    readonly property var qualityRows: sheet.revision >= 0 && sheet.visible ? sheet.tabState._sheetQualityOptions() : []

    // Measured on and standing at the bottom of the window, inline and on the
    // full-screen page alike: the tab it is made for is only the part of the
    // title page under its header and tabs.
    parent: Overlay.overlay
    modal: true
    padding: 0
    width: sheet.parent ? Math.min(sheet.screenWidth, 640) : 0
    height: Math.max(340, Math.min(620, sheet.screenHeight * (sheet.landscape ? (sheet.compact ? 0.92 : 0.82) : 0.58)))
    x: (sheet.screenWidth - sheet.width) / 2
    y: sheet.screenHeight - sheet.height
    Overlay.modal: Rectangle {
        objectName: "sheetBarrier"
        color: Qt.rgba(0, 0, 0, 0.62)
    }
    // The ad before an episode opens its page over the tab: the sheet (and
    // its sleep picker) go rather than stand over the ad with its keys.
    readonly property bool givesWay: sheet.tabState !== null && sheet.tabState.adInterstitialShown
    onGivesWayChanged: {
        if (sheet.givesWay) {
            sleepPicker.close();
            sheet.close();
        }
    }

    function openOn(tab) {
        tabs.currentIndex = Math.max(0, Math.min(2, tab));
        sheet.open();
    }
    // The player the keys came from is made afresh with every view revision
    // (the film's end view among them): when it went meanwhile, the keys go
    // back to the player that stands now, not to the window.
    onClosed: {
        const window = sheet.parent ? sheet.parent.Window.window : null;
        const now = window ? window.activeFocusItem : null;
        if (window && (!now || now === window.contentItem))
            sheet.tabState._refocusPlayer();
    }

    // A tab of the sheet: the selected one on a rounded highlight as wide
    // as the tab.
    component SheetTab: TabButton {
        id: sheetTab
        background: Rectangle {
            implicitHeight: 40
            radius: 12
            color: sheetTab.checked ? Qt.rgba(sheet.accent.r, sheet.accent.g, sheet.accent.b, 0.24) : "transparent"
            border.width: sheetTab.checked ? 1 : 0
            border.color: Qt.rgba(sheet.accent.r, sheet.accent.g, sheet.accent.b, 0.5)
            Behavior on color { ColorAnimation { duration: 160 } }
            FocusRing { shown: sheetTab.visualFocus }
        }
    }

    // The sleep label counts down while a timer runs.
    Timer {
        interval: 1000
        repeat: true
        running: sheet.visible && sheet.tabState.sleepTimerLabel() !== ""
        onTriggered: sleepValue.text = sheet.tabState.sleepTimerLabel()
    }

    background: SheetGround {
        sheetPopup: sheet
        radius: 24
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 14
        spacing: 10

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 42
            height: 4
            radius: 2
            color: sheet.inkAt(0.3)
        }
        RowLayout {
            Layout.fillWidth: true
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    text: qsTr("Настройки плеера")
                    color: sheet.ink
                    font.pixelSize: 18
                    font.weight: 900
                }
                Text {
                    objectName: "player-settings-quality-label"
                    Layout.fillWidth: true
                    text: sheet.revision >= 0 ? sheet.tabState._currentQualityLabel() : ""
                    color: sheet.inkAt(0.65)
                    maximumLineCount: 2
                    wrapMode: Text.WordWrap
                    elide: Text.ElideRight
                    font.pixelSize: 13
                }
            }
            QualityBadgePill {
                objectName: "player-settings-quality-badge"
                text: sheet.revision >= 0 ? sheet.tabState.qualityBadgeText() : ""
                color: sheet.revision >= 0 ? sheet.tabState.qualityBadgeColor() : "#2ECC71"
            }
        }
        TabBar {
            id: tabs
            objectName: "player-settings-tabs"
            Layout.fillWidth: true
            background: Rectangle {
                radius: 14
                color: sheet.inkAt(0.05)
            }
            SheetTab { objectName: "player-settings-tab-0"; text: qsTr("Качество") }
            SheetTab { objectName: "player-settings-tab-1"; text: qsTr("Скорость") }
            SheetTab { objectName: "player-settings-tab-2"; text: qsTr("Другое") }
        }
        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabs.currentIndex

            // Качество
            Item {
                Text {
                    objectName: "player-settings-quality-empty"
                    visible: sheet.qualityRows.length === 0
                    anchors.centerIn: parent
                    text: qsTr("Качество появится после загрузки потока")
                    color: sheet.inkAt(0.7)
                }
                ListView {
                    anchors.fill: parent
                    clip: true
                    spacing: 6
                    model: sheet.qualityRows
                    delegate: Rectangle {
                        id: qualityRow
                        required property var modelData
                        required property int index
                        objectName: "player-settings-quality-row-" + qualityRow.index
                        readonly property bool current: qualityRow.modelData.current
                        width: ListView.view.width
                        height: 58
                        radius: 14
                        // The current row in its badge's two colours.
                        readonly property color bright: qualityRow.modelData.bright
                        color: qualityRow.current ? qualityRow.modelData.dark : sheet.inkAt(0.05)
                        border.width: 1
                        border.color: qualityRow.current ? Qt.alpha(qualityRow.bright, 0.7) : "transparent"
                        Behavior on color { ColorAnimation { duration: 180 } }
                        Behavior on border.color { ColorAnimation { duration: 180 } }
                        // On the dark badge colour the row's texts are white.
                        readonly property color rowInk: qualityRow.current ? "white" : sheet.ink
                        Rectangle {
                            x: 10
                            anchors.verticalCenter: parent.verticalCenter
                            width: 32
                            height: 32
                            radius: 9
                            color: qualityRow.current ? Qt.alpha(qualityRow.bright, 0.3) : sheet.inkAt(0.06)
                            AppIcon {
                                anchors.centerIn: parent
                                name: qualityRow.modelData.auto ? "auto_awesome" : "high_quality"
                                size: 20
                                color: qualityRow.current ? qualityRow.bright : qualityRow.rowInk
                            }
                        }
                        Column {
                            x: 54
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 100
                            Text {
                                text: qualityRow.modelData.label
                                color: qualityRow.rowInk
                                font.bold: true
                                font.pixelSize: 14
                            }
                            Text {
                                text: qualityRow.current ? qsTr("Текущее качество воспроизведения")
                                                         : qsTr("Переключить качество потока")
                                color: Qt.alpha(qualityRow.rowInk, 0.6)
                                font.pixelSize: 12
                            }
                        }
                        BusyIndicator {
                            visible: qualityRow.current && sheet.switchingQuality
                            running: visible
                            width: 24
                            height: 24
                            anchors.right: parent.right
                            anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        AppIcon {
                            visible: !(qualityRow.current && sheet.switchingQuality)
                            anchors.right: parent.right
                            anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            name: qualityRow.current ? "check_circle" : "arrow_forward"
                            size: 20
                            color: qualityRow.current ? qualityRow.bright : qualityRow.rowInk
                        }
                        TapHandler {
                            enabled: !sheet.switchingQuality
                            onTapped: {
                                sheet.switchingQuality = true;
                                sheet.tabState.chooseSheetQuality(qualityRow.index, () => sheet.switchingQuality = false);
                            }
                        }
                    }
                }
            }

            // Скорость
            Item {
                id: speedPage
                readonly property var rules: PlayerPanelRules.speedPage(speedPage.width, speedPage.height,
                                                                         sheet.landscape)
                readonly property bool beside: speedPage.rules.shortLandscape === true
                readonly property bool wrapChips: speedPage.rules.chipsWrap === true
                readonly property string speedText: sheet.revision >= 0 ? sheet.tabState.speedLabel() : ""

                component SpeedChip: Rectangle {
                    id: chip
                    required property real modelData
                    readonly property bool selected: sheet.revision >= 0
                                                     && sheet.tabState.isSpeedChipSelected(chip.modelData)
                    objectName: "player-settings-speed-chip-" + chip.modelData
                    width: chipRow.implicitWidth + 24
                    height: 36
                    radius: 18
                    color: chip.selected ? Qt.rgba(sheet.accent.r, sheet.accent.g, sheet.accent.b, 0.35)
                                         : sheet.inkAt(0.06)
                    border.color: chip.selected ? sheet.accent : sheet.inkAt(0.12)
                    Behavior on color { ColorAnimation { duration: 160 } }
                    Behavior on border.color { ColorAnimation { duration: 160 } }
                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 2
                        Text {
                            text: sheet.tabState.speedChipLabel(chip.modelData)
                            color: sheet.ink
                            font.pixelSize: 14
                            font.weight: 700
                        }
                        Text {
                            text: "x"
                            color: sheet.inkAt(0.7)
                            font.pixelSize: 14
                        }
                    }
                    TapHandler {
                        onTapped: sheet.tabState._setPlaybackSpeed(chip.modelData)
                    }
                }

                Column {
                    width: parent.width
                    spacing: 14
                    Text {
                        objectName: "player-settings-speed-label"
                        visible: !speedPage.beside
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: speedPage.speedText
                        color: sheet.ink
                        font.pixelSize: speedPage.rules.labelSize
                        font.weight: 800
                        maximumLineCount: 1
                    }
                    RowLayout {
                        width: parent.width
                        spacing: 8
                        // A short landscape page: the label at the row's start.
                        Text {
                            objectName: "player-settings-speed-label-beside"
                            visible: speedPage.beside
                            text: speedPage.speedText
                            color: sheet.ink
                            font.pixelSize: speedPage.rules.labelSize
                            font.weight: 800
                            maximumLineCount: 1
                        }
                        Button {
                            objectName: "player-settings-speed-minus"
                            text: "−"
                            onClicked: sheet.tabState._stepPlaybackSpeed(-0.05)
                        }
                        Slider {
                            objectName: "player-settings-speed-slider"
                            Layout.fillWidth: true
                            from: 0.25
                            to: 3.0
                            stepSize: (3.0 - 0.25) / 55
                            snapMode: Slider.SnapAlways
                            value: sheet.revision >= 0 ? Math.max(0.25, Math.min(3.0, sheet.tabState.playbackSpeed())) : 1
                            onMoved: sheet.tabState._setPlaybackSpeed(value)
                        }
                        Button {
                            objectName: "player-settings-speed-plus"
                            text: "+"
                            onClicked: sheet.tabState._stepPlaybackSpeed(0.05)
                        }
                    }
                    Flow {
                        objectName: "player-settings-speed-chips-wrap"
                        visible: speedPage.wrapChips
                        width: parent.width
                        spacing: 10
                        Repeater {
                            model: speedPage.wrapChips ? sheet.speedChips : []
                            delegate: SpeedChip {}
                        }
                    }
                    // One scrolling row where the chips do not wrap.
                    Flickable {
                        objectName: "player-settings-speed-chips-row"
                        visible: !speedPage.wrapChips
                        width: parent.width
                        height: 36
                        clip: true
                        contentWidth: chipsRow.implicitWidth
                        flickableDirection: Flickable.HorizontalFlick
                        boundsBehavior: Flickable.StopAtBounds
                        Row {
                            id: chipsRow
                            spacing: 10
                            Repeater {
                                model: speedPage.wrapChips ? [] : sheet.speedChips
                                delegate: SpeedChip {}
                            }
                        }
                    }
                }
            }

            // Другое
            Flickable {
                clip: true
                contentHeight: others.height
                Column {
                    id: others
                    width: parent.width
                    spacing: 4
                    component OptionRow: Rectangle {
                        id: option
                        property string iconName
                        property string title
                        property string subtitle
                        property string valueText
                        property bool hasSwitch: true
                        property bool checked: false
                        property bool switchEnabled: true
                        signal toggled(bool on)
                        signal tapped()
                        width: others.width
                        height: Math.max(60, optionText.implicitHeight + 20)
                        radius: 12
                        color: sheet.inkAt(0.04)
                        Rectangle {
                            x: 10
                            anchors.verticalCenter: parent.verticalCenter
                            width: 32
                            height: 32
                            radius: 9
                            color: Qt.rgba(sheet.accent.r, sheet.accent.g, sheet.accent.b, 0.16)
                            AppIcon {
                                anchors.centerIn: parent
                                name: option.iconName
                                size: 20
                                color: sheet.accent
                            }
                        }
                        Column {
                            id: optionText
                            x: 54
                            anchors.verticalCenter: parent.verticalCenter
                            width: option.width - 54 - 110
                            Text {
                                text: option.title
                                color: sheet.ink
                                font.bold: true
                                font.pixelSize: 14
                            }
                            Text {
                                width: parent.width
                                text: option.subtitle
                                color: sheet.inkAt(0.6)
                                wrapMode: Text.WordWrap
                                // A compact row (under 360 wide) keeps 6 lines.
                                maximumLineCount: others.width < 360 ? 6 : 8
                                elide: Text.ElideRight
                                font.pixelSize: 12
                            }
                        }
                        Text {
                            visible: !option.hasSwitch
                            anchors.right: parent.right
                            anchors.rightMargin: 14
                            anchors.verticalCenter: parent.verticalCenter
                            text: option.valueText + "  ›"
                            color: sheet.ink
                            font.pixelSize: 13
                        }
                        Switch {
                            visible: option.hasSwitch
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            checked: option.checked
                            enabled: option.switchEnabled
                            onToggled: option.toggled(checked)
                        }
                        TapHandler {
                            enabled: !option.hasSwitch
                            onTapped: option.tapped()
                        }
                    }
                    OptionRow {
                        objectName: "player-settings-landscape"
                        iconName: "screen_rotation"
                        title: qsTr("Серии из списка")
                        subtitle: qsTr("Запускать внутренний плеер из списка сразу в фиксированной горизонтали")
                        checked: sheet.revision >= 0 && sheet.tabState.forceLandscapeFromList()
                        onToggled: on => sheet.tabState.setForceLandscapeFromList(on)
                    }
                    // A thin line that fades out at both ends.
                    Rectangle {
                        objectName: "player-settings-divider"
                        x: 12
                        width: others.width - 24
                        height: 1
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0.0; color: sheet.inkAt(0) }
                            GradientStop { position: 0.5; color: sheet.inkAt(0.14) }
                            GradientStop { position: 1.0; color: sheet.inkAt(0) }
                        }
                    }
                    OptionRow {
                        objectName: "player-settings-repeat"
                        iconName: "repeat_one"
                        title: qsTr("Повтор серии")
                        subtitle: qsTr("После окончания серия запускается заново")
                        checked: sheet.revision >= 0 && sheet.tabState.repeatEpisode()
                        onToggled: on => sheet.tabState.setRepeatEpisode(on)
                    }
                    OptionRow {
                        id: sleepRow
                        objectName: "player-settings-sleep"
                        iconName: "bedtime"
                        title: qsTr("Автовыключение")
                        subtitle: qsTr("Ставит воспроизведение на паузу и снимает удержание экрана")
                        hasSwitch: false
                        valueText: sleepValue.text
                        onTapped: sleepPicker.open()
                        Text {
                            id: sleepValue
                            visible: false
                            text: sheet.revision >= 0 ? sheet.tabState.sleepTimerLabel() : ""
                        }
                    }
                    OptionRow {
                        objectName: "player-settings-audio-boost"
                        iconName: "equalizer"
                        title: qsTr("Усиление громкости")
                        subtitle: sheet.tabState.audioBoostAvailable()
                                  ? qsTr("Дополнительное усиление для внутреннего Android-плеера")
                                  : qsTr("Доступно во внутреннем Android-плеере")
                        checked: sheet.revision >= 0 && sheet.tabState.audioBoost()
                        switchEnabled: sheet.tabState.audioBoostAvailable()
                        onToggled: on => sheet.tabState.setAudioBoost(on)
                    }
                }
            }
        }
    }

    Popup {
        id: sleepPicker
        parent: sheet.contentItem
        modal: true
        Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.56) }
        padding: 0
        background: SheetGround {
            sheetPopup: sleepPicker
            radius: 20
        }
        width: sheet.width
        height: picker.implicitHeight > 0 ? Math.min(sheet.height, picker.implicitHeight) : sheet.height
        y: sheet.height - height
        // Made only while open: its rows follow the timer's state then. A
        // Repeater, not a Loader: Qt 6.4's Loader refuses this file's bound
        // components.
        Item {
            id: picker
            width: parent ? parent.width : 0
            implicitHeight: pickerRows.count > 0 ? pickerRows.itemAt(0).implicitHeight : 0
            height: picker.implicitHeight
            Repeater {
                id: pickerRows
                model: sleepPicker.visible ? 1 : 0
                delegate: SleepTimerPicker {
                    width: picker.width
                    tabState: sheet.tabState
                    screenHeight: sheet.screenHeight
                    onCloseRequested: sleepPicker.close()
                }
            }
        }
    }
}
