pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets

// Stands in for the wide dashboard column: 268 wide, the navigation entries
// (messages only when signed in) and, when signed in, the recent comments
// on the user's posts, which the root keeps loaded.
Rectangle {
    id: column
    required property int selectedTab
    required property int unreadTotal
    required property bool signedIn
    required property var comments
    signal tabTapped(int index)

    width: 268
    color: AppColors.pageBackground

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Qt.alpha(AppColors.outlineVariant, 0.2)
    }

    readonly property var entries: [
        { tab: 0, label: qsTrId("nav_home"), icon: "movie" },
        { tab: 1, label: qsTrId("nav_schedule"), icon: "calendar_today" },
        { tab: 3, label: qsTrId("nav_profile"), icon: "person_outline" },
        { tab: 2, label: qsTrId("nav_my_list"), icon: "favorite_border" },
        { tab: 5, label: qsTr("Турниры"), icon: "emoji_events" },
        { tab: 4, label: qsTrId("messages"), icon: "chat_bubble_outline" }
    ]

    AppFlickable {
        id: flick
        anchors.fill: parent
        anchors.margins: 14
        contentHeight: content.implicitHeight

        Column {
            id: content
            width: flick.width
            spacing: 6

            Repeater {
                model: column.entries
                delegate: Rectangle {
                    id: entry
                    required property var modelData
                    objectName: "wideNavEntry" + entry.modelData.tab
                    visible: entry.modelData.tab !== 4 || column.signedIn
                    readonly property bool selected: column.selectedTab === entry.modelData.tab
                    width: content.width
                    height: 44
                    radius: 14
                    color: entry.selected ? Qt.alpha(AppColors.primary, AppColors.dark ? 0.18 : 0.12) : "transparent"
                    Row {
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 10
                        AppIcon {
                            name: entry.modelData.icon
                            size: 20
                            color: entry.selected ? AppColors.primary : AppColors.surfaceForegroundVariant
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: entry.modelData.label
                            textFormat: Text.PlainText
                            color: AppColors.surfaceForeground
                            font.weight: entry.selected ? Font.Black : Font.Bold
                        }
                        UnreadCountBadge {
                            anchors.verticalCenter: parent.verticalCenter
                            count: entry.modelData.tab === 4 ? column.unreadTotal : 0
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: {
                            if (entry.modelData.tab !== column.selectedTab)
                                column.tabTapped(entry.modelData.tab);
                        }
                    }
                }
            }

            Item { width: 1; height: 12 }

            Column {
                objectName: "wideRecentComments"
                visible: column.signedIn
                width: content.width
                spacing: 8
                Text {
                    visible: column.comments.error !== ""
                    width: parent.width
                    text: column.comments.error
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: AppColors.error
                }
                Repeater {
                    model: column.comments.items
                    delegate: FeedCommentRow {
                        id: commentRow
                        required property var modelData
                        width: content.width
                        comment: commentRow.modelData
                    }
                }
            }
        }
    }
}
