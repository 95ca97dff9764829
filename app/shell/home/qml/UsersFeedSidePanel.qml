pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Posts
import Quorvinel.Core.Ui
import Quorvinel.Shell.Home

// The desktop users' feed's side panel in the rail slot of the Лента tab:
// 344 wide with the header card, the friends' news strip and the feed
// filter, 56 wide as the collapsed strip. The filter set lives in the home
// screen's shared feed controls; the embedded feed reloads on each choice.
Rectangle {
    id: panel
    property CatalogScreenState screenState: null
    readonly property UserFeedControls controls: panel.screenState ? panel.screenState.feedFilter : null
    // Beside a column too narrow for it the rail stays folded and opens
    // over the column for the moment; the stored choice is left as it is.
    property bool docked: true
    property bool overlayOpen: false
    readonly property bool expanded: panel.docked ? (panel.screenState !== null && panel.screenState.sidePanelExpanded)
                                             : panel.overlayOpen
    onDockedChanged: panel.overlayOpen = false
    onVisibleChanged: if (!panel.visible) panel.overlayOpen = false
    // Opened over the column it is a sheet of sorts: it takes the keys, and
    // Escape folds it again.
    onOverlayOpenChanged: if (panel.overlayOpen) panel.forceActiveFocus()
    Keys.onEscapePressed: event => {
        event.accepted = panel.overlayOpen;
        panel.overlayOpen = false;
    }
    function setOpen(open: bool) {
        if (panel.docked)
            panel.screenState.setFilterRailExpandedFromView(open);
        else
            panel.overlayOpen = open;
    }
    readonly property string searchText: panel.screenState ? panel.screenState.searchText : ""
    readonly property string friendsStripSource: panel.screenState ? panel.screenState.friendsNewsStripSource : ""
    // A search or a narrowed set shows as a dot on the collapsed strip.
    readonly property bool narrowed: panel.searchText.trim().length > 0
                                     || (panel.controls !== null && panel.controls.filters.length >= 0
                                         && !panel.controls.isChosen("all"))
    readonly property var options: [
        { key: "all", icon: "dynamic_feed" },
        { key: "newest", icon: "fiber_new" },
        { key: "oldest", icon: "history" },
        { key: "polls", icon: "poll" },
        { key: "quizzes", icon: "quiz" }
    ]

    // A text button with a glyph of the app's icon font before its label.
    component GlyphButton: Button {
        id: glyphButton
        property string glyph
        background: Rectangle {
            implicitHeight: 38
            radius: 12
            color: glyphButton.highlighted ? AppColors.primary
                                           : (glyphButton.hovered ? AppColors.surfaceNeutral : "transparent")
            opacity: glyphButton.enabled ? 1 : 0.45
        }
        contentItem: Row {
            spacing: 6
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: glyphButton.glyph
                size: 18
                color: glyphButton.highlighted ? AppColors.primaryForeground : AppColors.primaryText
                opacity: glyphButton.enabled ? 1 : 0.5
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: glyphButton.text
                color: glyphButton.highlighted ? AppColors.primaryForeground : AppColors.surfaceForeground
                opacity: glyphButton.enabled ? 1 : 0.5
                font.pixelSize: 13
                font.weight: Font.Bold
            }
        }
    }

    objectName: "usersFeedSidePanel"
    width: panel.expanded ? 344 : 56
    clip: true
    color: AppColors.surface
    Behavior on width {
        NumberAnimation {
            duration: 210
            easing.type: Easing.Bezier
            easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
        }
    }
    Rectangle {
        width: 1
        height: parent.height
        color: Qt.rgba(AppColors.outlineVariant.r, AppColors.outlineVariant.g, AppColors.outlineVariant.b, 0.6)
    }

    // Collapsed: the feed button (with its dot) and "Лента" read upwards.
    Item {
        objectName: "homeCollapsedFeedStrip"
        anchors.fill: parent
        visible: !panel.expanded
        RoundButton {
            id: openButton
            objectName: "homeCollapsedFeedOpen"
            x: (parent.width - width) / 2
            y: 10
            width: 44
            height: 44
            ToolTip.visible: openButton.hovered
            ToolTip.text: qsTr("Открыть ленту")
            Accessible.name: qsTr("Открыть ленту")
            contentItem: AppIcon { name: "dynamic_feed"; size: 22; color: AppColors.surfaceForeground }
            onClicked: panel.setOpen(true)
            Rectangle {
                objectName: "homeCollapsedFeedDot"
                visible: panel.narrowed
                x: parent.width - 5
                y: -4
                width: 9
                height: 9
                radius: 4.5
                color: AppColors.primary
                border.width: 1
                border.color: AppColors.surface
            }
        }
        Text {
            objectName: "homeCollapsedFeedLabel"
            text: qsTr("Лента")
            rotation: 270
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 14
            font.weight: Font.Black
            x: (parent.width - width) / 2
            // Centred in the height below the button.
            y: openButton.y + openButton.height + (parent.height - openButton.y - openButton.height - height) / 2
        }
    }

    // Expanded.
    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 14
        anchors.leftMargin: 15
        spacing: 12
        visible: panel.expanded

        Rectangle {
            objectName: "usersFeedPanelHeader"
            Layout.fillWidth: true
            implicitHeight: headerColumn.implicitHeight + 24
            radius: 18
            color: AppColors.card
            border.width: 1
            border.color: AppColors.outlineVariant
            ColumnLayout {
                id: headerColumn
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 10
                RowLayout {
                    spacing: 10
                    Rectangle {
                        implicitWidth: 40
                        implicitHeight: 40
                        radius: 12
                        color: Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.14)
                        AppIcon { anchors.centerIn: parent; name: "dynamic_feed"; size: 20; color: AppColors.primaryText }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            Layout.fillWidth: true
                            text: qsTr("Лента пользователей")
                            color: AppColors.surfaceForeground
                            font.pixelSize: 16
                            font.weight: Font.Black
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        Text {
                            objectName: "usersFeedPanelSummary"
                            Layout.fillWidth: true
                            // Read again whenever the set changes.
                            text: panel.controls && panel.controls.filters.length >= 0 ? panel.controls.summary(panel.searchText) : ""
                            color: AppColors.surfaceForegroundVariant
                            font.pixelSize: 12
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }
                }
                RowLayout {
                    spacing: 6
                    GlyphButton {
                        objectName: "usersFeedPanelRefresh"
                        flat: true
                        glyph: "refresh"
                        text: qsTr("Обновить")
                        onClicked: panel.controls.requestRefresh()
                    }
                    GlyphButton {
                        objectName: "usersFeedPanelCollapse"
                        flat: true
                        glyph: "keyboard_double_arrow_right"
                        text: qsTr("Скрыть панель")
                        onClicked: panel.setOpen(false)
                    }
                }
                GlyphButton {
                    objectName: "usersFeedPanelNewPost"
                    Layout.fillWidth: true
                    highlighted: true
                    glyph: "add"
                    text: qsTr("Новый пост")
                    enabled: panel.controls !== null && panel.controls.canPost
                    onClicked: panel.controls.requestNewPost()
                }
            }
        }

        Loader {
            objectName: "usersFeedPanelFriendsStrip"
            Layout.fillWidth: true
            Layout.preferredHeight: item ? (item as Item).implicitHeight : 0
            // Made only while someone is signed in, and made anew for each
            // sign-in: the strip loads once, when it is made, and one made for
            // a guest stayed empty for the whole session.
            active: panel.expanded && panel.friendsStripSource.length > 0 && panel.screenState.signedIn
            source: panel.friendsStripSource
        }

        Rectangle {
            objectName: "usersFeedPanelFilter"
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: 18
            color: AppColors.card
            border.width: 1
            border.color: AppColors.outlineVariant
            RowLayout {
                id: filterTitle
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 8
                AppIcon { name: "filter_alt"; size: 20; color: AppColors.primaryText }
                Text {
                    Layout.fillWidth: true
                    text: qsTr("Фильтр ленты")
                    color: AppColors.surfaceForeground
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                }
            }
            Flickable {
                id: optionsScroll
                x: 12
                y: filterTitle.y + filterTitle.height + 10
                width: parent.width - 24
                height: Math.max(0, parent.height - y - 12)
                clip: true
                contentHeight: optionsColumn.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                Column {
                    id: optionsColumn
                    width: optionsScroll.width
                    spacing: 8
                    Repeater {
                        model: panel.options
                        delegate: ItemDelegate {
                            id: row
                            required property var modelData
                            readonly property bool chosen: panel.controls !== null
                                                           && panel.controls.filters !== undefined
                                                           && panel.controls.isChosen(row.modelData.key)
                            objectName: "usersFeedFilter-" + row.modelData.key
                            width: optionsColumn.width
                            highlighted: row.chosen
                            onClicked: panel.controls.select(row.modelData.key)
                            background: Rectangle {
                                radius: 14
                                color: row.chosen ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.12)
                                                  : (row.hovered ? AppColors.surfaceNeutral : "transparent")
                                border.width: row.chosen ? 1 : 0
                                border.color: AppColors.primary
                            }
                            contentItem: RowLayout {
                                spacing: 10
                                AppIcon { name: row.modelData.icon; size: 20; color: row.chosen ? AppColors.primary : AppColors.surfaceForegroundVariant }
                                Text {
                                    Layout.fillWidth: true
                                    text: panel.controls ? panel.controls.label(row.modelData.key) : ""
                                    color: AppColors.surfaceForeground
                                    font.pixelSize: 14
                                    font.weight: row.chosen ? Font.Bold : Font.Normal
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                }
                                AppIcon {
                                    objectName: "usersFeedFilterSign"
                                    name: row.chosen ? "check_circle" : "radio_button_unchecked"
                                    size: 20
                                    color: row.chosen ? AppColors.primaryText : AppColors.surfaceForegroundVariant
                                    Behavior on color { ColorAnimation { duration: 160 } }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
