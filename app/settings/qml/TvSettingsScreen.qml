pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Settings

// The TV settings: a back button and two tabs over one scrolling page of
// remote-friendly rows; arrows move to the nearest control in their
// direction, the confirm key activates, Back and Escape leave.
FocusScope {
    id: screen
    objectName: "tvSettingsScreen"
    // Set by the route that shows the screen.
    property var onClose: null
    focus: true

    readonly property var emptySection: ({ title: "", rows: [] })
    readonly property var emptyRow: ({ kind: "info", icon: "", title: "", subtitle: "", value: "", action: "" })
    readonly property var emptySwatch: ({ argb: 0, color: "transparent", selected: false })

    function back() {
        const close = screen.onClose;
        if (typeof close === "function")
            close();
    }

    // Keeps the focused row on screen.
    function reveal(item) {
        if (!item)
            return;
        const top = item.mapToItem(page.contentItem, 0, 0).y;
        const bottom = top + item.height;
        if (top < page.contentY + 12)
            page.contentY = Math.max(0, top - 12);
        else if (bottom > page.contentY + page.height - 12)
            page.contentY = Math.min(page.contentHeight - page.height, bottom - page.height + 12);
    }

    // The remote's arrows move to the nearest control that way, as on the
    // rest of the platform; with none that way the key goes on.
    function move(event) {
        const next = DirectionalFocus.next(screen, event.key);
        event.accepted = next !== null;
        if (next) {
            next.forceActiveFocus(Qt.OtherFocusReason);
            screen.reveal(next);
        }
    }

    TvSettingsScreenState {
        id: settingsState
        objectName: "tvSettingsScreenState"
        view: screen
    }
    Component.onCompleted: settingsState.start()

    Keys.onDownPressed: (event) => screen.move(event)
    Keys.onRightPressed: (event) => screen.move(event)
    Keys.onUpPressed: (event) => screen.move(event)
    Keys.onLeftPressed: (event) => screen.move(event)
    Keys.onEscapePressed: screen.back()
    Keys.onBackPressed: screen.back()

    Rectangle {
        anchors.fill: parent
        color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground
    }
    Text {
        id: appBar
        objectName: "tvSettingsTitle"
        x: FormFactor.tvScaledAt(FormFactor.tvUiScale, 32, 40, 24)
        y: FormFactor.tvScaledAt(FormFactor.tvUiScale, 20, 24, 14)
        text: qsTr("Настройки TV")
        color: AppColors.surfaceForeground
        font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 28, 32, 22)
        font.weight: Font.Black
    }
    AppFlickable {
        id: page
        anchors.top: appBar.bottom
        anchors.topMargin: FormFactor.tvScaledAt(FormFactor.tvUiScale, 16, 20, 12)
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: body.implicitHeight + 48
        clip: true
        Column {
            id: body
            x: FormFactor.tvScaledAt(FormFactor.tvUiScale, 32, 40, 24)
            y: 8
            width: page.width - 2 * x
            spacing: 18
            Row {
                id: tabs
                width: body.width
                spacing: 12
                FocusableTapCard {
                    id: backButton
                    objectName: "tvSettingsBack"
                    autofocus: true
                    focus: true
                    borderRadius: 18
                    width: height
                    height: FormFactor.tvScaledAt(FormFactor.tvUiScale, 64, 72, 54)
                    tapAction: function() { screen.back(); }
                    AppIcon {
                        anchors.centerIn: parent
                        name: "arrow_back"
                        size: FormFactor.tvScaledAt(FormFactor.tvUiScale, 28, 32, 22)
                        color: AppColors.surfaceForeground
                    }
                }
                Repeater {
                    model: [{ key: "main", label: qsTr("Основные"), icon: "settings" },
                        { key: "customization", label: qsTr("Кастомизация"), icon: "palette" }]
                    delegate: FocusableTapCard {
                        id: tab
                        required property var modelData
                        readonly property bool selected: settingsState.selectedTab === tab.modelData.key
                        objectName: tab.modelData.key === "main" ? "tvSettingsTabMain" : "tvSettingsTabCustomization"
                        width: (tabs.width - backButton.width - 2 * tabs.spacing) / 2
                        height: backButton.height
                        focusScale: 1.03
                        borderRadius: 18
                        tapAction: function() { settingsState.selectTab(tab.modelData.key); }
                        Rectangle {
                            anchors.fill: parent
                            radius: 16
                            color: tab.selected ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.16)
                                                : AppColors.card
                            border.width: 1.5
                            border.color: tab.selected ? AppColors.primary : AppColors.outline
                            Behavior on color { ColorAnimation { duration: 160 } }
                            Behavior on border.color { ColorAnimation { duration: 160 } }
                            Row {
                                anchors.centerIn: parent
                                spacing: 10
                                AppIcon {
                                    id: tabIcon
                                    name: tab.modelData.icon
                                    size: FormFactor.tvScaledAt(FormFactor.tvUiScale, 24, 28, 20)
                                    color: AppColors.surfaceForeground
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                                Text {
                                    objectName: "tvSettingsTabLabel"
                                    width: Math.min(implicitWidth, tab.width - tabIcon.width - 10 - 32)
                                    text: tab.modelData.label
                                    color: AppColors.surfaceForeground
                                    font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 18, 20, 15)
                                    font.weight: Font.Bold
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                            }
                        }
                    }
                }
            }
            Repeater {
                // Counts, not the lists: a changed value rebinds the rows in
                // place, so the focused row keeps its focus.
                model: settingsState.sections.length
                delegate: Column {
                    id: sectionColumn
                    required property int index
                    readonly property var modelData: settingsState.sections[sectionColumn.index] || screen.emptySection
                    width: body.width
                    spacing: 10
                    Text {
                        text: sectionColumn.modelData.title
                        color: AppColors.surfaceForeground
                        font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 20, 22, 16)
                        font.weight: Font.Black
                    }
                    Rectangle {
                        width: body.width
                        height: rows.implicitHeight + 20
                        radius: 18
                        color: AppColors.card
                        border.width: 1
                        border.color: AppColors.outlineVariant
                        Column {
                            id: rows
                            x: 10
                            y: 10
                            width: parent.width - 20
                            spacing: 10
                            Repeater {
                                model: sectionColumn.modelData.rows.length
                                delegate: Item {
                                    id: rowLoader
                                    required property int index
                                    readonly property var modelData: sectionColumn.modelData.rows[rowLoader.index] || screen.emptyRow
                                    readonly property bool accent: rowLoader.modelData.kind === "accent"
                                    width: rows.width
                                    height: rowLoader.accent ? accentPicker.implicitHeight : settingRow.implicitHeight
                                        TvSettingsRow {
                                            id: settingRow
                                            visible: !rowLoader.accent
                                            objectName: rowLoader.modelData.action !== ""
                                                        ? "tvSettingsRow_" + rowLoader.modelData.action
                                                        : "tvSettingsInfo_" + sectionColumn.index + "_" + rowLoader.index
                                            width: rows.width
                                            iconName: rowLoader.modelData.icon
                                            title: rowLoader.modelData.title
                                            subtitle: rowLoader.modelData.subtitle
                                            value: rowLoader.modelData.value
                                            actionable: rowLoader.modelData.action !== ""
                                            onActivated: settingsState.activate(rowLoader.modelData.action)
                                        }
                                        Column {
                                            id: accentPicker
                                            visible: rowLoader.accent
                                            width: rows.width
                                            spacing: 8
                                            padding: 8
                                            Text {
                                                text: rowLoader.modelData.title
                                                color: AppColors.surfaceForeground
                                                font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 18, 20, 15)
                                                font.weight: Font.Bold
                                            }
                                            Text {
                                                width: parent.width - 16
                                                text: rowLoader.modelData.subtitle
                                                color: AppColors.surfaceForegroundVariant
                                                font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 14, 16, 12)
                                                wrapMode: Text.Wrap
                                            }
                                            Flickable {
                                                id: swatchStrip
                                                width: parent.width - 16
                                                height: 66 + 16
                                                contentWidth: swatches.implicitWidth + 4
                                                clip: true
                                                Row {
                                                    id: swatches
                                                    // The cards are 4 wider than their discs on each
                                                    // side, so the focus border shows around a disc.
                                                    y: 8
                                                    x: 2
                                                    spacing: 6
                                                    Repeater {
                                                        model: settingsState.accentSwatches.length
                                                        delegate: FocusableTapCard {
                                                            id: swatch
                                                            required property int index
                                                            readonly property var modelData: settingsState.accentSwatches[swatch.index] || screen.emptySwatch
                                                            objectName: "tvSettingsSwatch" + swatch.index
                                                            width: 66
                                                            height: 66
                                                            borderRadius: 33
                                                            focusScale: 1.03
                                                            tapAction: function() { settingsState.pickAccent(swatch.modelData.argb); }
                                                            // The strip scrolls a swatch that takes focus into sight.
                                                            onActiveFocusChanged: {
                                                                if (!swatch.activeFocus)
                                                                    return;
                                                                const left = swatch.x + swatches.x - 2;
                                                                const right = swatch.x + swatches.x + swatch.width + 2;
                                                                const maxX = Math.max(0, swatchStrip.contentWidth - swatchStrip.width);
                                                                if (left < swatchStrip.contentX)
                                                                    swatchStrip.contentX = Math.max(0, left);
                                                                else if (right > swatchStrip.contentX + swatchStrip.width)
                                                                    swatchStrip.contentX = Math.min(maxX, right - swatchStrip.width);
                                                            }
                                                            SoftShadow {
                                                                anchors.fill: disc
                                                                cornerRadius: 29
                                                                color: swatch.modelData.color
                                                                shadowOpacity: swatch.modelData.selected ? 0.45 : 0.28
                                                                blurRadius: swatch.modelData.selected ? 18 : 12
                                                                Behavior on shadowOpacity { NumberAnimation { duration: 160 } }
                                                                Behavior on blurRadius { NumberAnimation { duration: 160 } }
                                                            }
                                                            Rectangle {
                                                                id: disc
                                                                objectName: "tvSettingsSwatchDisc"
                                                                anchors.centerIn: parent
                                                                width: 58
                                                                height: 58
                                                                radius: 29
                                                                color: swatch.modelData.color
                                                                border.width: swatch.modelData.selected ? 3 : 0
                                                                border.color: AppColors.surfaceForeground
                                                                Behavior on border.width { NumberAnimation { duration: 160 } }
                                                            }
                                                            AppIcon {
                                                                anchors.centerIn: parent
                                                                opacity: swatch.modelData.selected ? 1 : 0
                                                                visible: opacity > 0
                                                                Behavior on opacity { NumberAnimation { duration: 160 } }
                                                                name: "check"
                                                                size: 26
                                                                color: "white"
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
                }
            }
        }
    }
}
