pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Settings

// The desktop's two panes: the sections' sidebar and the shown section with
// its header.
Item {
    id: panes
    required property SettingsScreenState settings
    readonly property string shown: panes.settings.shownSection(panes.settings.selectedSection, true)
    function entryOf(id) {
        const entries = panes.settings.navEntries;
        for (let i = 0; i < entries.length; ++i) {
            if (entries[i].id === id)
                return entries[i];
        }
        return entries.length > 0 ? entries[0] : ({});
    }
    readonly property var activeEntry: panes.entryOf(panes.shown)
    readonly property real sidebarWidth: panes.settings.sidebarWidth(panes.width)
    // The cubic ease-out of the entries and of a section coming in, the
    // cubic ease-in of a section going out.
    readonly property var easeOut: [0.215, 0.61, 0.355, 1, 1, 1]
    readonly property var easeIn: [0.55, 0.055, 0.675, 0.19, 1, 1]

    // Both shadows under both cards, so neither darkens the other.
    component PaneShadow: SoftShadow {
        color: "black"
        shadowOpacity: AppColors.dark ? 0.18 : 0.06
        offsetY: 10
        blurRadius: 24
        cornerRadius: 28
    }
    component PaneCard: Rectangle {
        radius: 28
        color: AppColors.card
        border.width: 1
        border.color: AppColors.outlineVariant
        clip: true
    }
    PaneShadow { x: sidebar.x; y: sidebar.y; width: sidebar.width; height: sidebar.height }
    PaneShadow { x: rightPane.x; y: rightPane.y; width: rightPane.width; height: rightPane.height }

    PaneCard {
        id: sidebar
        objectName: "windows-settings-sidebar"
        anchors { left: parent.left; top: parent.top; bottom: parent.bottom }
        width: panes.sidebarWidth

        Column {
            id: sidebarHeader
            anchors { left: parent.left; right: parent.right; top: parent.top }
            Rectangle {
                id: sidebarBand
                width: parent.width
                height: 86
                // Rounded at the card's top corners only, the tint running
                // from the top left to the bottom right.
                color: "transparent"
                DiagonalGradientPainter {
                    objectName: "windows-settings-sidebar-tint"
                    anchors.fill: parent
                    radius: 28
                    roundBottom: false
                    from: Qt.alpha(AppColors.primary, AppColors.dark ? 0.22 : 0.14)
                    to: "transparent"
                }
                Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: AppColors.outlineVariant }
                Row {
                    anchors { left: parent.left; leftMargin: 18; verticalCenter: parent.verticalCenter }
                    spacing: 12
                    Rectangle {
                        width: 48
                        height: 48
                        radius: 17
                        color: Qt.alpha(AppColors.primary, 0.16)
                        border.color: Qt.alpha(AppColors.primary, 0.26)
                        AppIcon { anchors.centerIn: parent; name: "settings_suggest"; size: 25; color: AppColors.primaryText }
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            text: qsTrId("settings")
                            textFormat: Text.PlainText
                            color: AppColors.surfaceForeground
                            font.pixelSize: 18
                            font.weight: Font.Black
                            font.letterSpacing: -0.2
                        }
                        Text {
                            width: sidebar.width - 100
                            text: qsTr("Общие настройки приложения")
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: AppColors.surfaceForegroundVariant
                            font.pixelSize: 12
                        }
                    }
                }
            }
            Text {
                leftPadding: 18
                topPadding: 14
                bottomPadding: 8
                text: qsTrId("settings").toUpperCase()
                textFormat: Text.PlainText
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 11
                font.weight: Font.Black
                font.letterSpacing: 1.2
            }
        }

        ListView {
            id: entries
            anchors { left: parent.left; right: parent.right; top: sidebarHeader.bottom; bottom: footer.top; margins: 8 }
            clip: true
            spacing: 3
            model: panes.settings.sectionIds
            delegate: ItemDelegate {
                id: entry
                required property string modelData
                readonly property var entryData: panes.entryOf(entry.modelData)
                readonly property bool selected: entry.modelData === panes.shown
                // The badge pill grows with its text; 22 holds the arrow.
                readonly property real trailingWidth: entry.entryData.badge.length > 0 ? Math.max(24, 10 + 8 * entry.entryData.badge.length) : 22
                objectName: "windows-settings-nav-" + entry.modelData
                width: ListView.view.width
                height: Math.max(56, implicitHeight)
                hoverEnabled: true
                padding: 0
                Accessible.role: Accessible.Button
                Accessible.checked: entry.selected
                onClicked: {
                    if (!entry.selected)
                        panes.settings.selectSection(entry.modelData);
                }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                background: Rectangle {
                    radius: 18
                    color: entry.selected ? Qt.alpha(entry.entryData.accent, AppColors.dark ? 0.18 : 0.12)
                                          : (entry.hovered ? Qt.alpha(entry.entryData.accent, 0.06) : "transparent")
                    border.width: entry.selected ? 1 : 0
                    border.color: Qt.alpha(entry.entryData.accent, 0.48)
                    Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.BezierSpline; easing.bezierCurve: panes.easeOut } }
                }
                leftPadding: 10
                rightPadding: 10
                topPadding: 8
                bottomPadding: 8
                contentItem: Row {
                    spacing: 10
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 40
                        height: 40
                        radius: 14
                        color: Qt.alpha(entry.entryData.accent, entry.selected ? 0.20 : 0.10)
                        Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.BezierSpline; easing.bezierCurve: panes.easeOut } }
                        AppIcon { anchors.centerIn: parent; name: entry.entryData.icon; size: 22; color: entry.entryData.accent }
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: entry.availableWidth - 40 - 10 - 10 - entry.trailingWidth
                        Text {
                            width: parent.width
                            text: entry.entryData.title
                            textFormat: Text.PlainText
                            maximumLineCount: 2
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                            color: entry.selected ? entry.entryData.accent : AppColors.surfaceForeground
                            font.pixelSize: 14
                            font.weight: entry.selected ? Font.Black : Font.ExtraBold
                        }
                        Text {
                            width: parent.width
                            text: entry.entryData.subtitle
                            textFormat: Text.PlainText
                            maximumLineCount: 2
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                            color: AppColors.surfaceForegroundVariant
                            font.pixelSize: 11
                        }
                    }
                    Item {
                        anchors.verticalCenter: parent.verticalCenter
                        width: entry.trailingWidth
                        height: 24
                        Rectangle {
                            objectName: "windows-settings-badge-" + entry.modelData
                            anchors.fill: parent
                            visible: entry.entryData.badge.length > 0
                            radius: height / 2
                            color: Qt.alpha(entry.entryData.accent, 0.16)
                            Text {
                                anchors.centerIn: parent
                                text: entry.entryData.badge
                                textFormat: Text.PlainText
                                color: entry.entryData.accent
                                font.pixelSize: 12
                                font.weight: Font.Black
                            }
                        }
                        AppIcon {
                            anchors.centerIn: parent
                            visible: entry.entryData.badge.length === 0
                            name: entry.selected ? "arrow_forward" : "chevron_right"
                            size: 20
                            color: entry.selected ? entry.entryData.accent : AppColors.surfaceForegroundVariant
                            opacity: entry.selected ? 1 : (AppColors.dark ? 0.45 : 0.7)
                            Behavior on opacity { NumberAnimation { duration: 180; easing.type: Easing.BezierSpline; easing.bezierCurve: panes.easeOut } }
                        }
                    }
                }
            }
        }

        Rectangle {
            id: footer
            objectName: "windows-settings-footer"
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 44
            color: Qt.alpha(AppColors.surfaceNeutral, 0.24)
            Rectangle { width: parent.width; height: 1; color: AppColors.outlineVariant }
            Row {
                anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
                spacing: 8
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: panes.settings.deviceIcon(panes.settings.formFactorCode(panes.FormFactor.isTv, panes.FormFactor.isDesktop, panes.FormFactor.isTablet))
                    size: 18
                    color: AppColors.primaryText
                }
                Text {
                    objectName: "windows-settings-version"
                    anchors.verticalCenter: parent.verticalCenter
                    width: sidebar.width - 60
                    text: panes.settings.platformName + " · " + qsTrId("version") + ": " + panes.settings.versionText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 12
                    font.weight: Font.Bold
                }
            }
        }
    }

    PaneCard {
        id: rightPane
        objectName: "windows-settings-right-pane"
        anchors { left: sidebar.right; leftMargin: 16; right: parent.right; top: parent.top; bottom: parent.bottom }

        Rectangle {
            id: sectionHeader
            objectName: "windows-settings-active-header-" + panes.shown
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: Math.max(86, headerRow.implicitHeight + 28)
            readonly property color accent: panes.activeEntry.accent || AppColors.primary
            color: "transparent"
            DiagonalGradientPainter {
                objectName: "windows-settings-header-tint"
                anchors.fill: parent
                radius: 28
                roundBottom: false
                from: Qt.alpha(sectionHeader.accent, AppColors.dark ? 0.18 : 0.11)
                to: "transparent"
            }
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: AppColors.outlineVariant }
            Row {
                id: headerRow
                anchors { left: parent.left; right: parent.right; leftMargin: 22; rightMargin: 22; verticalCenter: parent.verticalCenter }
                spacing: 14
                Rectangle {
                    width: 48
                    height: 48
                    radius: 17
                    color: Qt.alpha(sectionHeader.accent, 0.16)
                    border.color: Qt.alpha(sectionHeader.accent, 0.30)
                    AppIcon { anchors.centerIn: parent; name: panes.activeEntry.icon || "tune"; size: 25; color: sectionHeader.accent }
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: headerRow.width - 62 - statusPill.width - 14
                    Text {
                        width: parent.width
                        text: panes.activeEntry.title || ""
                        textFormat: Text.PlainText
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                        color: AppColors.surfaceForeground
                        font.pixelSize: 20
                        font.weight: Font.Black
                        font.letterSpacing: -0.2
                    }
                    Text {
                        width: parent.width
                        text: panes.activeEntry.subtitle || ""
                        textFormat: Text.PlainText
                        maximumLineCount: 4
                        wrapMode: Text.Wrap
                        lineHeight: 1.25
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 13
                    }
                }
                Rectangle {
                    id: statusPill
                    objectName: "windows-settings-status"
                    readonly property bool sync: panes.shown === "sync"
                    readonly property string label: statusPill.sync ? panes.settings.syncStatusText : qsTr("Активна")
                    anchors.verticalCenter: parent.verticalCenter
                    width: pillRow.implicitWidth + 20
                    height: 30
                    radius: 15
                    color: Qt.alpha(sectionHeader.accent, 0.13)
                    border.color: Qt.alpha(sectionHeader.accent, 0.28)
                    Row {
                        id: pillRow
                        anchors.centerIn: parent
                        spacing: 6
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: statusPill.sync ? panes.settings.syncStatusIcon : "check_circle"
                            size: 15
                            color: sectionHeader.accent
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: statusPill.label
                            textFormat: Text.PlainText
                            color: sectionHeader.accent
                            font.pixelSize: 13
                            font.weight: Font.Black
                        }
                    }
                }
            }
        }

        // Each section keeps its own scroll position; a switch slides and fades.
        Item {
            id: contentArea
            anchors { left: parent.left; right: parent.right; top: sectionHeader.bottom; bottom: parent.bottom }
            clip: true
            Repeater {
                model: panes.settings.sectionIds
                delegate: AppFlickable {
                    id: sectionScroll
                    required property string modelData
                    readonly property bool current: sectionScroll.modelData === panes.shown
                    objectName: "windows-settings-scroll-" + sectionScroll.modelData
                    width: contentArea.width
                    height: contentArea.height
                    visible: opacity > 0
                    opacity: sectionScroll.current ? 1 : 0
                    x: sectionScroll.current ? 0 : contentArea.width * 0.025
                    // The new section eases out into its place, the old one
                    // eases in on its way out, both over 220 ms. A behaviour
                    // knows its target before its animation starts.
                    Behavior on opacity {
                        id: fade
                        NumberAnimation {
                            objectName: "windows-settings-content-fade"
                            duration: 220
                            easing.type: Easing.BezierSpline
                            easing.bezierCurve: fade.targetValue > 0.5 ? panes.easeOut : panes.easeIn
                        }
                    }
                    Behavior on x {
                        id: slide
                        NumberAnimation {
                            objectName: "windows-settings-content-slide"
                            duration: 220
                            easing.type: Easing.BezierSpline
                            easing.bezierCurve: slide.targetValue === 0 ? panes.easeOut : panes.easeIn
                        }
                    }
                    contentHeight: sectionBody.implicitHeight + 46
                    SettingsSectionHost {
                        id: sectionBody
                        objectName: "windows-settings-content-" + sectionScroll.modelData
                        x: 22
                        y: 20
                        width: sectionScroll.width - 44
                        settings: panes.settings
                        section: sectionScroll.modelData
                        entry: panes.entryOf(sectionScroll.modelData)
                    }
                }
            }
        }
    }
}
