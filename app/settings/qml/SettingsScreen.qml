import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Settings

// The settings screen: two panes on a desktop window at least 980 wide,
// else a start page with one tile per section and the chosen section in its
// place, with a back button.
Rectangle {
    id: screen
    // Called by the back action on the start page (the page's own frame closes).
    property var onClose: null
    property string initialSection
    property string initialDownloadsTab
    readonly property alias settings: settingsState
    readonly property real availableWidth: FormFactor.isDesktop ? Math.min(screen.width, 1320) : screen.width
    readonly property bool twoPane: settingsState.usesTwoPane(FormFactor.isDesktop, screen.availableWidth)
    readonly property bool compact: settingsState.isCompactLayout(settingsState.formFactorCode(FormFactor.isTv, FormFactor.isDesktop, FormFactor.isTablet), screen.width, screen.height)
    readonly property string shown: settingsState.shownSection(settingsState.selectedSection, screen.twoPane)

    color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground
    focus: true

    SettingsScreenState {
        id: settingsState
        view: screen
    }
    Connections {
        target: settingsState
        function onNoticeRequested(text) { AppToast.showText(screen, text); }
    }
    Component.onCompleted: settingsState.start(screen.initialSection, screen.initialDownloadsTab)
    onShownChanged: settingsState.sectionShown(screen.shown)

    function goBack() {
        if (!screen.twoPane && settingsState.returnToStart())
            return;
        const close = screen.onClose;
        if (close)
            close();
    }
    Keys.onBackPressed: function(event) { event.accepted = true; screen.goBack(); }
    Keys.onEscapePressed: function(event) { event.accepted = true; screen.goBack(); }

    // The app bar of both layouts.
    Item {
        id: appBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 56
        Row {
            anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
            spacing: 6
            ToolButton {
                objectName: "settings-back"
                visible: screen.onClose !== null || (!screen.twoPane && settingsState.selectedSection !== "home")
                contentItem: AppIcon { name: "arrow_back"; size: 24; color: AppColors.surfaceForeground }
                onClicked: screen.goBack()
            }
            Text {
                objectName: "settings-title"
                anchors.verticalCenter: parent.verticalCenter
                text: screen.twoPane ? qsTrId("settings") : settingsState.sectionTitle(settingsState.selectedSection)
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.pixelSize: 20
                font.weight: Font.Black
            }
        }
        ToolButton {
            objectName: "settings-check-updates"
            anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
            ToolTip.visible: hovered
            ToolTip.text: qsTrId("check_updates")
            enabled: !settingsState.updateCheckRunning
            onClicked: settingsState.checkForUpdates()
            contentItem: Item {
                implicitWidth: 24
                implicitHeight: 24
                AppIcon {
                    anchors.centerIn: parent
                    visible: !settingsState.updateCheckRunning
                    name: "system_update"
                    size: 24
                    color: AppColors.surfaceForeground
                }
                BusyIndicator {
                    anchors.centerIn: parent
                    width: 18
                    height: 18
                    visible: settingsState.updateCheckRunning
                    running: visible
                }
            }
        }
    }

    Loader {
        id: twoPaneLayout
        anchors { top: appBar.bottom; bottom: parent.bottom; horizontalCenter: parent.horizontalCenter }
        anchors { topMargin: 12; bottomMargin: 18 }
        width: screen.availableWidth - 20
        active: screen.twoPane
        // Made only while the window is wide enough.
        Component.onCompleted: twoPaneLayout.setSource("SettingsTwoPane.qml", { settings: settingsState })
    }

    AppFlickable {
        id: singleColumn
        objectName: "settings-single-column"
        anchors { top: appBar.bottom; bottom: parent.bottom; left: parent.left; right: parent.right }
        visible: !screen.twoPane
        readonly property real padding: FormFactor.isDesktop ? 24 : (FormFactor.isTablet ? 18 : 16)
        readonly property real maxWidth: settingsState.maxContentWidth(settingsState.formFactorCode(FormFactor.isTv, FormFactor.isDesktop, FormFactor.isTablet), screen.compact)
        readonly property real contentWidth_: {
            const room = singleColumn.width - 2 * singleColumn.padding;
            return singleColumn.maxWidth > 0 ? Math.min(room, singleColumn.maxWidth) : room;
        }
        contentHeight: body.implicitHeight + (settingsState.selectedSection === "home" ? 10 : 14) + 28
        Item {
            id: body
            x: (singleColumn.width - singleColumn.contentWidth_) / 2
            y: settingsState.selectedSection === "home" ? 10 : 14
            width: singleColumn.contentWidth_
            implicitHeight: startPage.visible ? startPage.implicitHeight : sectionBody.implicitHeight
            SettingsStartPage {
                id: startPage
                width: body.width
                visible: settingsState.selectedSection === "home"
                settings: settingsState
                compact: screen.compact
            }
            SettingsSectionHost {
                id: sectionBody
                objectName: "settings-section-" + settingsState.selectedSection
                width: body.width
                visible: settingsState.selectedSection !== "home"
                settings: settingsState
                section: settingsState.selectedSection
                entry: {
                    const entries = settingsState.navEntries;
                    for (let i = 0; i < entries.length; ++i) {
                        if (entries[i].id === settingsState.selectedSection)
                            return entries[i];
                    }
                    return ({});
                }
            }
        }
    }
}
