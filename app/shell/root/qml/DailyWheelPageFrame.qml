pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Shell
import Quorvinel.Shell.Home
import Quorvinel.Shell.Root

// The wheel page's frame on tablets and the desktop: the sidebar with the
// root's navigation (and, on the desktop, the recently watched titles), then
// the wheel filling the rest.
Item {
    id: frame
    property bool isDesktop: false
    property Item navigator: null
    property url wheelUrl
    readonly property alias frameState: state
    readonly property bool landscape: frame.width > frame.height
    readonly property var layoutScope: frame.AppScopes.layoutScope
    signal targetChosen(int target)
    signal wheelClosed()

    DailyWheelPageFrameState {
        id: state
        objectName: "dailyWheelPageFrameState"
        isDesktop: frame.isDesktop
        navigator: frame.navigator
    }
    Component.onCompleted: state.start()

    Rectangle {
        id: sidebar
        objectName: "dailyWheelSidebar"
        width: state.sidebarWidth(frame.landscape)
        height: frame.height
        color: frame.AppScopes.hasAppBackdrop ? AppColors.themedOverlay(AppColors.dark, 0.72, 0.8) : AppColors.card
        Rectangle {
            anchors.right: parent.right
            width: 1
            height: parent.height
            color: Qt.alpha(AppColors.outline, 0.2)
        }

        AppFlickable {
            id: scroll
            objectName: "dailyWheelSidebarScroll"
            anchors.fill: parent
            anchors.rightMargin: 1
            contentHeight: column.implicitHeight + 24
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            // The desktop sidebar keeps clear of the view's bottom inset
            // (an on-screen keyboard) and a drag puts the keyboard away.
            bottomMargin: frame.isDesktop && frame.layoutScope ? frame.layoutScope.keyboardInset : 0
            Behavior on bottomMargin {
                enabled: frame.isDesktop
                NumberAnimation {
                    duration: 180
                    easing.type: Easing.Bezier
                    easing.bezierCurve: [0.215, 0.61, 0.355, 1, 1, 1]
                }
            }
            onDraggingChanged: {
                if (scroll.dragging && frame.isDesktop)
                    state.hideKeyboard();
            }

            Column {
                id: column
                x: 12
                y: 12
                width: scroll.width - 24
                spacing: 0

                // The desktop's continue-watching panel.
                Item {
                    visible: frame.isDesktop
                    width: column.width
                    height: frame.isDesktop ? panelHeader.height + 10 + panelBody.height + 18 : 0
                    Row {
                        id: panelHeader
                        width: parent.width
                        height: 24
                        spacing: 8
                        Text {
                            objectName: "dailyWheelRecentHeader"
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - (headerRing.visible ? headerRing.width + 8 : 0)
                            text: qsTr("Продолжить просмотр")
                            textFormat: Text.PlainText
                            color: AppColors.surfaceForeground
                            font.pixelSize: 15
                            font.weight: Font.ExtraBold
                            elide: Text.ElideRight
                        }
                        BusyIndicator {
                            id: headerRing
                            objectName: "dailyWheelRecentLoading"
                            visible: state.recentLoading
                            running: visible
                            width: 16
                            height: 16
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                    Item {
                        id: panelBody
                        y: panelHeader.height + 10
                        width: parent.width
                        height: state.recentEntries.length === 0 && !state.recentLoading ? hint.implicitHeight + 24 : 238

                        BusyIndicator {
                            objectName: "dailyWheelRecentRing"
                            anchors.centerIn: parent
                            visible: state.recentLoading && state.recentEntries.length === 0
                            running: visible
                        }
                        Rectangle {
                            objectName: "dailyWheelRecentHint"
                            visible: state.recentEntries.length === 0 && !state.recentLoading
                            anchors.fill: parent
                            radius: 14
                            color: Qt.alpha(AppColors.surfaceNeutral, 0.6)
                            Text {
                                id: hint
                                x: 12
                                y: 12
                                width: parent.width - 24
                                text: qsTr("Недавние просмотры появятся здесь после первого продолжения серии.")
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: AppColors.surfaceForegroundVariant
                                font.pixelSize: 13
                            }
                        }
                        ListView {
                            id: recentList
                            objectName: "dailyWheelRecentList"
                            visible: state.recentEntries.length > 0
                            anchors.fill: parent
                            clip: true
                            spacing: 8
                            model: state.recentEntries
                            delegate: ContinueWatchingEntryTile {
                                id: card
                                required property var modelData
                                required property int index
                                objectName: "compactRecentEntryCard_" + card.modelData.id
                                width: recentList.width
                                entry: card.modelData
                                // Through the frame: inside the tile `state` names
                                // the tile's own (Item) state, not the frame's model.
                                busy: frame.frameState.openingRecentId === card.modelData.id
                                onTapped: frame.frameState.openRecentAt(card.index)
                            }
                        }
                    }
                }

                Repeater {
                    model: state.navItems
                    delegate: Item {
                        id: entry
                        required property var modelData
                        readonly property bool home: entry.modelData.target === 0
                        objectName: entry.modelData.label
                        width: column.width
                        height: frame.isDesktop ? 44 : 56
                        ToolTip.text: label.text
                        ToolTip.visible: entryHover.hovered && !frame.isDesktop
                        // Tab reaches the entry, Enter or Space chooses it.
                        activeFocusOnTab: true
                        Accessible.role: Accessible.Button
                        Accessible.name: label.text
                        Keys.onPressed: event => {
                            if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                                    || event.key === Qt.Key_Space) && !event.isAutoRepeat) {
                                event.accepted = true;
                                frame.targetChosen(entry.modelData.target);
                            }
                        }
                        Rectangle {
                            id: rowGround
                            anchors.fill: parent
                            radius: 12
                            color: entryHover.hovered ? Qt.alpha(AppColors.primary, 0.08) : "transparent"
                        }
                        Rectangle {
                            id: iconBox
                            x: 4
                            anchors.verticalCenter: parent.verticalCenter
                            width: frame.isDesktop ? 28 : 40
                            height: width
                            radius: 12
                            color: entry.home ? Qt.alpha(AppColors.primary, 0.16) : "transparent"
                            AppIcon {
                                anchors.centerIn: parent
                                name: entry.home ? entry.modelData.selectedIcon : entry.modelData.icon
                                size: frame.isDesktop ? 21 : (entry.home ? 23 : 22)
                                color: entry.home ? AppColors.primaryText : AppColors.surfaceForegroundVariant
                            }
                        }
                        Text {
                            id: label
                            x: iconBox.x + iconBox.width + 12
                            anchors.verticalCenter: parent.verticalCenter
                            width: entry.width - x - 4
                            text: qsTrId(entry.modelData.label)
                            textFormat: Text.PlainText
                            color: AppColors.surfaceForeground
                            font.pixelSize: 14
                            font.weight: entry.home ? Font.ExtraBold : Font.DemiBold
                            maximumLineCount: frame.isDesktop ? 1 : 2
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                        }
                        HoverHandler {
                            id: entryHover
                        }
                        TapHandler {
                            onTapped: frame.targetChosen(entry.modelData.target)
                        }
                        FocusRing {
                            shape: rowGround
                            shown: entry.activeFocus
                        }
                    }
                }
            }
        }
    }

    DailyWheelScreenHolder {
        x: sidebar.width
        width: frame.width - sidebar.width
        height: frame.height
        wheelUrl: frame.wheelUrl
        onCloseRequested: frame.wheelClosed()
    }
}
