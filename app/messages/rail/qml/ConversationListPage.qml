import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Messages.Rail

// The narrow list of conversations beside an open one: placeholders while
// the first rows load, an icon when there are none, else the first rows and
// a footer that shows more. A tap hands the row to the owner.
Rectangle {
    id: rail
    objectName: "conversationListPage"

    property string mode: "pm"
    property double selectedPeerId: 0
    property double selectedChatId: 0
    // Null: the store's dialogs; a list, even an empty one: the owner's rows.
    property var staticRows: null
    property bool staticHasMore: false
    property bool staticLoadingMore: false
    property bool staticLoading: false
    property real railWidth: 76
    property string layoutKey: ""
    // False while another page covers the owner's.
    property bool routeCurrent: true
    // Whether the owner shows the rail; its width follows this, never its
    // visibility, which reads false while the owner's page is made hidden.
    property bool shown: true

    readonly property ConversationListPageState state: railState
    readonly property bool expanded: railState.expanded

    signal pmSelected(var row)
    signal groupSelected(var row)
    signal loadMoreStaticRequested()

    visible: rail.shown
    width: rail.shown ? rail.railWidth : 0
    color: AppColors.surface

    ConversationListPageState {
        id: railState
        objectName: "conversationListPageState"
        mode: rail.mode
        selectedPeerId: rail.selectedPeerId
        selectedChatId: rail.selectedChatId
        staticRows: rail.staticRows
        staticHasMore: rail.staticHasMore
        staticLoadingMore: rail.staticLoadingMore
        staticLoading: rail.staticLoading
        railWidth: rail.railWidth
        layoutKey: rail.layoutKey
        routeCurrent: rail.routeCurrent
        onPmSelected: (row) => rail.pmSelected(row)
        onGroupSelected: (row) => rail.groupSelected(row)
        onLoadMoreStaticRequested: rail.loadMoreStaticRequested()
        onScrollRestoreRequested: restoreTimer.restart()
    }

    // The restore runs after the frame that laid the rows out.
    Timer {
        id: restoreTimer
        interval: 0
        onTriggered: {
            const target = railState.restoreOffset(list.contentY - list.originY, list.maxExtent)
            if (target >= 0)
                list.contentY = list.originY + target
        }
    }

    Rectangle {
        objectName: "conversationListDivider"
        anchors.right: parent.right
        z: 1
        width: 1
        height: parent.height
        color: AppColors.outlineVariant
    }

    Column {
        objectName: "conversationListPlaceholders"
        visible: railState.showsPlaceholders
        width: parent.width - 1
        topPadding: 8
        spacing: 8
        Repeater {
            model: railState.showsPlaceholders ? 7 : 0
            delegate: Item {
                id: placeholder
                // The column leaves out the 1 px divider.
                readonly property bool expanded: placeholder.width + 1 >= 168
                width: parent.width
                height: placeholder.expanded ? 58 : 62
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 4
                    radius: 12
                    visible: placeholder.expanded
                    color: Qt.alpha(AppColors.surfaceForeground, 0.04)
                }
                Rectangle {
                    x: placeholder.expanded ? 12 : (parent.width - 40) / 2
                    y: placeholder.expanded ? 9 : 2
                    width: 40
                    height: 40
                    radius: 20
                    color: Qt.alpha(AppColors.surfaceForeground, 0.08)
                }
                Rectangle {
                    visible: placeholder.expanded
                    x: 62
                    y: 14
                    width: Math.min(120, parent.width - 70)
                    height: 12
                    radius: 6
                    color: Qt.alpha(AppColors.surfaceForeground, 0.08)
                }
                Rectangle {
                    visible: placeholder.expanded
                    x: 62
                    y: 34
                    width: Math.min(160, parent.width - 70)
                    height: 10
                    radius: 5
                    color: Qt.alpha(AppColors.surfaceForeground, 0.06)
                }
                Rectangle {
                    visible: !placeholder.expanded
                    x: (parent.width - 48) / 2
                    y: 48
                    width: 48
                    height: 8
                    radius: 4
                    color: Qt.alpha(AppColors.surfaceForeground, 0.06)
                }
            }
        }
    }

    AppIcon {
        objectName: "conversationListEmptyIcon"
        anchors.centerIn: parent
        visible: !railState.showsPlaceholders && list.count === 0
        name: rail.mode === "group" ? "groups" : "chat_bubble_outline"
        size: rail.expanded ? 24 : 22
        color: AppColors.surfaceForegroundVariant
    }

    ListView {
        id: list
        objectName: "conversationListRows"
        readonly property real maxExtent: Math.max(0, list.contentHeight - list.height)
        width: parent.width - 1
        height: parent.height
        clip: true
        topMargin: 6
        bottomMargin: 6
        model: railState.rows
        ScrollBar.vertical: ScrollBar {}
        contentY: railState.initialOffset
        onCountChanged: railState.setListAttached(list.count > 0 && list.height > 0)
        onHeightChanged: railState.setListAttached(list.count > 0 && list.height > 0)
        onContentYChanged: railState.onScrolled(list.contentY - list.originY, list.maxExtent)

        delegate: Item {
            id: row
            required property var modelData
            required property int index
            readonly property ConversationListPage owner: row.ListView.view ? row.ListView.view.parent as ConversationListPage : null
            readonly property bool expanded: row.owner !== null && row.owner.expanded
            width: ListView.view.width
            // Compact: the avatar above up to three lines of the name.
            height: row.expanded ? 62 : 100

            // The open conversation's row stands out with a soft shadow
            // under its box (expanded rows only), faded with the box; the
            // rail's own ground covers it inside the box's tint.
            Item {
                objectName: "conversationListSelectedShadow"
                anchors.fill: box
                opacity: row.expanded && row.modelData.selected ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 180 } }
                SoftShadow {
                    anchors.fill: parent
                    cornerRadius: box.radius
                    shadowOpacity: AppColors.dark ? 0.34 : 0.14
                    blurRadius: 8
                    offsetY: 2
                }
                Rectangle {
                    anchors.fill: parent
                    radius: box.radius
                    color: AppColors.surface
                }
            }

            Rectangle {
                id: box
                anchors.fill: parent
                anchors.margins: 4
                radius: 12
                color: row.modelData.selected ? Qt.alpha(AppColors.primary, 0.14)
                                              : (tap.containsMouse ? Qt.alpha(AppColors.surfaceForeground, 0.05) : "transparent")
                border.width: row.modelData.selected ? 1 : 0
                border.color: Qt.alpha(AppColors.primary, 0.4)
                Behavior on color { ColorAnimation { duration: 180 } }
            }

            Item {
                id: avatarBox
                x: row.expanded ? 10 : (row.width - 42) / 2
                y: row.expanded ? (row.height - 42) / 2 : 6
                width: 42
                height: 42
                Rectangle {
                    anchors.fill: parent
                    radius: 21
                    color: "transparent"
                    border.width: row.modelData.selected ? 1.8 : 1.0
                    border.color: row.modelData.selected ? AppColors.primary : AppColors.outlineVariant
                }
                UserAvatarView {
                    anchors.centerIn: parent
                    name: row.modelData.placeholderName !== undefined ? row.modelData.placeholderName : row.modelData.initials
                    photoUrl: row.modelData.photoUrl
                    framePath: row.modelData.framePath !== undefined ? row.modelData.framePath : ""
                    decorationAvatarPath: row.modelData.decorationPath !== undefined ? row.modelData.decorationPath : ""
                    radius: (row.expanded ? 40 : 38) / 2
                    frameExtra: 0.22 * (row.expanded ? 40 : 38)
                }
                Rectangle {
                    objectName: "conversationListBadge"
                    visible: row.modelData.badge !== ""
                    x: row.expanded ? parent.width + 3 - width : parent.width + 2 - width
                    y: row.expanded ? -2 : parent.height + 1 - height
                    width: Math.max(15, badgeText.implicitWidth + 8)
                    height: 15
                    radius: 7.5
                    color: AppColors.primary
                    Text {
                        id: badgeText
                        anchors.centerIn: parent
                        text: row.modelData.badge
                        textFormat: Text.PlainText
                        font.pixelSize: 9
                        font.bold: true
                        color: AppColors.primaryForeground
                    }
                }
            }

            Column {
                visible: row.expanded
                anchors.left: avatarBox.right
                anchors.leftMargin: 10
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    width: parent.width
                    text: row.modelData.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 13
                    font.weight: Font.Black
                    color: AppColors.surfaceForeground
                }
                Text {
                    width: parent.width
                    text: row.modelData.preview
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 12
                    color: AppColors.surfaceForegroundVariant
                }
            }

            Text {
                id: nameText
                visible: !row.expanded
                y: avatarBox.y + avatarBox.height + 4
                x: 4
                width: row.width - 8
                horizontalAlignment: Text.AlignHCenter
                text: row.modelData.name
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: 3
                font.pixelSize: 11  // whole pixels only
                font.weight: row.modelData.selected ? Font.Black : Font.DemiBold
                color: AppColors.surfaceForeground
            }

            MouseArea {
                id: tap
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: row.owner.state.tapRow(row.index)
                ToolTip.visible: !row.expanded && tap.containsMouse
                ToolTip.delay: 280
                ToolTip.text: row.modelData.name.trim() !== "" ? row.modelData.name : row.modelData.initials
            }
        }

        footer: Item {
            id: footer
            readonly property ConversationListPage owner: footer.ListView.view ? footer.ListView.view.parent as ConversationListPage : null
            readonly property bool expanded: footer.owner !== null && footer.owner.expanded
            readonly property bool busy: footer.owner !== null && footer.owner.state.footerBusy
            readonly property bool more: footer.owner !== null && footer.owner.state.footerMore
            width: ListView.view ? ListView.view.width : 0
            height: footer.busy || footer.more ? 46 : 0
            BusyIndicator {
                objectName: "conversationListFooterBusy"
                anchors.centerIn: parent
                width: 18
                height: 18
                visible: footer.busy
                running: visible
            }
            Rectangle {
                objectName: "conversationListShowMore"
                anchors.centerIn: parent
                visible: !footer.busy && footer.more
                width: footer.expanded ? Math.max(116, moreRow.implicitWidth + 20) : 36
                height: 34
                radius: 17
                color: moreTap.containsMouse ? Qt.alpha(AppColors.primary, 0.16) : Qt.alpha(AppColors.primary, 0.1)
                Row {
                    id: moreRow
                    anchors.centerIn: parent
                    spacing: 4
                    AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "expand_more"; size: 18; color: AppColors.primaryText }
                    Text {
                        visible: footer.expanded
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Показать ещё")
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        font.pixelSize: 12
                        color: AppColors.primaryText
                    }
                }
                MouseArea {
                    id: moreTap
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: { footer.owner.state.saveLayout(); footer.owner.state.showMoreFromView() }
                }
            }
        }
    }

}
