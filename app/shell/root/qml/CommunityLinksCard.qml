pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui

// "Мы в Telegram": the service's community channels, folded by default, and
// the share button. The links are the build's; the dashboard opens them.
Rectangle {
    id: card
    property bool expanded: false
    property var links: []
    signal headerTapped()
    signal linkTapped(string link)
    signal shareTapped()

    objectName: "communityLinksCard"
    implicitHeight: column.implicitHeight + 24
    radius: 20
    color: Qt.alpha(AppColors.surface, AppColors.dark ? 0.34 : 0.46)
    border.width: 1
    border.color: Qt.alpha(AppColors.outlineVariant, 0.22)

    component CommunityLinkTile: Rectangle {
        id: tile
        property string icon: ""
        property string title: ""
        property string subtitle: ""
        property string link: ""
        height: Math.max(iconBox.height, texts.implicitHeight) + 18
        radius: 16
        color: Qt.alpha(AppColors.card, AppColors.dark ? 0.42 : 0.78)
        border.width: 1
        border.color: Qt.alpha(AppColors.outline, 0.2)
        Rectangle {
            id: iconBox
            x: 10
            y: 9
            width: 32
            height: 32
            radius: 12
            color: Qt.alpha(AppColors.primary, 0.13)
            AppIcon { anchors.centerIn: parent; name: tile.icon; size: 17; color: AppColors.primaryText }
        }
        Column {
            id: texts
            x: iconBox.x + iconBox.width + 9
            y: 9
            width: openIcon.x - 4 - x
            spacing: 3
            Text {
                width: parent.width
                text: tile.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                lineHeight: 1.05
                color: AppColors.surfaceForeground
                font.weight: Font.Black
                font.pixelSize: 13
            }
            Text {
                width: parent.width
                text: tile.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                lineHeight: 1.15
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 11
            }
        }
        AppIcon {
            id: openIcon
            objectName: "communityLinkOpenIcon"
            x: tile.width - 8 - width
            anchors.verticalCenter: parent.verticalCenter
            name: "open_in_new"
            size: 16
            color: Qt.alpha(AppColors.surfaceForegroundVariant, 0.78)
        }
        activeFocusOnTab: true
        Keys.onPressed: event => card.activateOnKey(event, () => card.linkTapped(tile.link))
        // Inside: the body clips.
        FocusRing { shown: tile.activeFocus; anchors.margins: 1 }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        TapHandler { onTapped: card.linkTapped(tile.link) }
    }

    function activateOnKey(event, action) {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                && !event.isAutoRepeat) {
            event.accepted = true;
            action();
        }
    }

    Column {
        id: column
        x: 12
        y: 12
        width: card.width - 24
        Item {
            id: header
            objectName: "communityLinksHeader"
            width: parent.width
            height: 34
            Rectangle {
                objectName: "communityLinksHeaderInk"
                anchors.fill: parent
                radius: 16
                color: headerTap.pressed ? Qt.alpha(AppColors.primary, 0.1)
                                         : (headerHover.hovered ? Qt.alpha(AppColors.primary, 0.05) : "transparent")
            }
            Rectangle {
                id: badge
                x: 2
                anchors.verticalCenter: parent.verticalCenter
                width: 30
                height: 30
                radius: 12
                color: Qt.alpha(AppColors.primary, 0.14)
                AppIcon { anchors.centerIn: parent; name: "send"; size: 17; color: AppColors.primaryText }
            }
            Column {
                x: badge.x + badge.width + 9
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - x - 6 - 22 - 2
                Text {
                    width: parent.width
                    text: qsTr("Мы в Telegram")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    lineHeight: 1.05
                    color: AppColors.surfaceForeground
                    font.weight: Font.Black
                    font.pixelSize: 14
                }
                Text {
                    width: parent.width
                    text: qsTr("Новости, сборки и поддержка")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 11
                }
            }
            AppIcon {
                objectName: "communityLinksChevron"
                anchors.right: parent.right
                anchors.rightMargin: 2
                anchors.verticalCenter: parent.verticalCenter
                name: "expand_more"
                size: 22
                color: AppColors.surfaceForegroundVariant
                rotation: card.expanded ? 180 : 0
                Behavior on rotation { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
            }
            activeFocusOnTab: true
            Keys.onPressed: event => card.activateOnKey(event, () => card.headerTapped())
            FocusRing { shown: header.activeFocus; anchors.margins: 1 }
            HoverHandler { id: headerHover; cursorShape: Qt.PointingHandCursor }
            TapHandler { id: headerTap; onTapped: card.headerTapped() }
        }
        Item {
            id: body
            objectName: "communityLinksBody"
            width: parent.width
            height: card.expanded ? tiles.implicitHeight : 0
            visible: body.height > 0
            clip: true
            Behavior on height { NumberAnimation { duration: 230; easing.type: Easing.OutCubic } }
            Column {
                id: tiles
                width: parent.width
                Item { width: 1; height: 10 }
                Column {
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: card.links
                        delegate: CommunityLinkTile {
                            required property var modelData
                            required property int index
                            objectName: "communityLinkTile" + index
                            width: tiles.width
                            icon: modelData.icon
                            title: modelData.title
                            subtitle: modelData.subtitle
                            link: modelData.link
                        }
                    }
                }
                Item { width: 1; height: 10 }
                Rectangle {
                    id: share
                    objectName: "communityShareButton"
                    width: tiles.width
                    height: shareRow.implicitHeight + 22
                    radius: 16
                    color: Qt.alpha(AppColors.primary, shareHover.hovered ? 0.2 : 0.14)
                    Row {
                        id: shareRow
                        anchors.centerIn: parent
                        spacing: 8
                        AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "share"; size: 18; color: AppColors.primaryText }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("Поделиться приложением")
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: AppColors.primaryText
                            font.weight: Font.Black
                            font.pixelSize: 13
                        }
                    }
                    activeFocusOnTab: true
                    Keys.onPressed: event => card.activateOnKey(event, () => card.shareTapped())
                    FocusRing { shown: share.activeFocus; anchors.margins: 1 }
                    HoverHandler { id: shareHover; cursorShape: Qt.PointingHandCursor }
                    TapHandler { onTapped: card.shareTapped() }
                }
            }
        }
    }
}
