pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// The section chips, each a label with its icon over an indicator bar, and
// the layout button at the end when more than one layout is allowed. Sizes
// come from the screen's size table.
Item {
    id: bar
    objectName: "homeSectionTabBar"
    // [{key, label, icon, kind, categoryId}]
    property var tabs: []
    property string currentKey
    // tabBarLayout() of the screen state.
    property var metrics: ({})
    // The screen state, for its indicator rule.
    property CatalogScreenState screenState: null
    property real sidePadding: bar.metrics.sidePadding !== undefined ? bar.metrics.sidePadding : 16
    readonly property var allowedModes: bar.metrics.allowedModes || []
    readonly property bool showsLayoutButton: bar.allowedModes.length > 1

    signal tabTapped(string key)
    signal layoutButtonTapped()

    // Centres the tab's chip after the next frame; nothing when it is not built.
    function reveal(key) {
        revealLater.key = key;
        revealLater.restart();
    }

    Timer {
        id: revealLater
        property string key
        interval: 0
        onTriggered: {
            for (let i = 0; i < bar.tabs.length; ++i) {
                if (bar.tabs[i].key !== revealLater.key)
                    continue;
                const chip = strip.itemAtIndex(i);
                if (!chip)
                    return;
                const least = strip.originX - strip.leftMargin;
                const most = Math.max(least, strip.originX + strip.contentWidth + strip.rightMargin - strip.width);
                reveal.to = Math.min(most, Math.max(least, chip.x + chip.width / 2 - strip.width / 2));
                reveal.restart();
                return;
            }
        }
    }

    readonly property real stripHeight: bar.metrics.barHeight || 36
    // The strip and the layout button side by side, both centred in the
    // row, over the 1-wide bottom border.
    readonly property real rowHeight: Math.max(bar.stripHeight,
                                               bar.showsLayoutButton ? (bar.metrics.layoutButtonHeight || 40) : 0)
    implicitHeight: bar.rowHeight + 1

    NumberAnimation {
        id: reveal
        target: strip
        property: "contentX"
        duration: 220
        easing.type: Easing.Bezier
        easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
    }

    ListView {
        id: strip
        objectName: "homeSectionTabStrip"
        x: 0
        y: (bar.rowHeight - bar.stripHeight) / 2
        width: bar.width - (bar.showsLayoutButton ? layoutButton.width + layoutButton.anchors.rightMargin : 0)
        height: bar.stripHeight
        orientation: ListView.Horizontal
        spacing: 4
        leftMargin: bar.sidePadding
        rightMargin: bar.sidePadding
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: bar.tabs

        delegate: Item {
            id: chip
            required property var modelData
            required property int index
            readonly property bool selected: chip.modelData.key === bar.currentKey
            readonly property real iconSize: bar.metrics.iconSize || 14
            readonly property real labelAndIcon: chipIcon.width + (bar.metrics.iconGap || 5) + chipLabel.implicitWidth
            objectName: "anime-home-section-tab-" + chip.modelData.key
            height: strip.height
            width: Math.max(bar.metrics.minChipWidth || 40,
                            boldProbe.advanceWidth + chipIcon.width + (bar.metrics.chipExtra || 27))

            TextMetrics {
                id: boldProbe
                text: chip.modelData.label
                font.pixelSize: Math.round(bar.metrics.fontSize || 12.5)
                font.weight: Font.ExtraBold
            }
            Row {
                id: chipRow
                anchors.centerIn: parent
                anchors.verticalCenterOffset: -3
                spacing: bar.metrics.iconGap || 5
                width: Math.min(implicitWidth, chip.width - 8)
                AppIcon {
                    id: chipIcon
                    anchors.verticalCenter: parent.verticalCenter
                    name: chip.modelData.icon
                    size: chip.iconSize
                    color: chip.selected ? AppColors.primaryText : AppColors.surfaceForegroundVariant
                }
                Text {
                    id: chipLabel
                    objectName: "homeSectionTabLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, chip.width - 8 - chipIcon.width - chipRow.spacing)
                    text: chip.modelData.label
                    color: AppColors.surfaceForeground
                    font.pixelSize: Math.round(bar.metrics.fontSize || 12.5)
                    font.weight: chip.selected ? Font.ExtraBold : Font.Bold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            Rectangle {
                objectName: "homeSectionTabIndicator"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 4
                height: 3
                radius: 1.5
                width: chip.selected ? (bar.screenState ? bar.screenState.sectionChipIndicatorWidth(chip.labelAndIcon)
                                                          : chip.labelAndIcon)
                                     : (bar.metrics.unselectedBarWidth || 22)
                color: chip.selected ? AppColors.primary
                                     : Qt.rgba(AppColors.outline.r, AppColors.outline.g, AppColors.outline.b, 0.28)
                Behavior on width {
                    NumberAnimation { duration: 180; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
                }
                Behavior on color { ColorAnimation { duration: 180 } }
            }
            activeFocusOnTab: true
            Keys.onPressed: event => {
                if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                        && !event.isAutoRepeat) {
                    event.accepted = true;
                    bar.tabTapped(chip.modelData.key);
                }
            }
            onActiveFocusChanged: {
                if (chip.activeFocus)
                    strip.positionViewAtIndex(chip.index, ListView.Contain);
            }
            FocusRing { shown: chip.activeFocus; anchors.margins: 1; radius: 10 }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            TapHandler {
                onTapped: bar.tabTapped(chip.modelData.key)
            }
        }
    }

    // The effective layout's glyph and a down arrow: the home settings. Its
    // box is the size table's height; the pill keeps 4 inside it, so it
    // never runs into the backdrop card's edge.
    Item {
        id: layoutButton
        objectName: "homeLayoutButton"
        visible: bar.showsLayoutButton
        anchors.right: parent.right
        anchors.rightMargin: Math.max(bar.sidePadding, 6)
        anchors.verticalCenter: strip.verticalCenter
        height: bar.metrics.layoutButtonHeight || 40
        width: layoutRow.implicitWidth + 20
        Accessible.name: qsTr("Вид карточек")
        Accessible.role: Accessible.Button
        Rectangle {
            id: layoutPill
            anchors.fill: parent
            anchors.topMargin: 4
            anchors.bottomMargin: 4
            radius: height / 2
            color: layoutHover.hovered ? AppColors.surfaceNeutral : "transparent"
            border.width: 1
            border.color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.22)
        }
        Row {
            id: layoutRow
            anchors.centerIn: parent
            spacing: 2
            // At its own size: a smaller box would cut the painted glyph.
            AnimeLayoutModeGlyph {
                objectName: "homeLayoutButtonGlyph"
                anchors.verticalCenter: parent.verticalCenter
                mode: bar.metrics.effectiveMode || "grid2"
                color: AppColors.surfaceForeground
                size: 13
            }
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "arrow_drop_down"
                size: 20
                color: AppColors.surfaceForegroundVariant
            }
        }
        activeFocusOnTab: layoutButton.visible
        Keys.onPressed: event => {
            if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                    && !event.isAutoRepeat) {
                event.accepted = true;
                bar.layoutButtonTapped();
            }
        }
        FocusRing { shape: layoutPill; shown: layoutButton.activeFocus }
        HoverHandler {
            id: layoutHover
            cursorShape: Qt.PointingHandCursor
        }
        TapHandler {
            onTapped: bar.layoutButtonTapped()
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Qt.rgba(AppColors.outlineVariant.r, AppColors.outlineVariant.g, AppColors.outlineVariant.b, 0.7)
    }
}
