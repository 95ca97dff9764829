pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Social.News

// One news article: the app bar with refresh and comments, the hero, the
// video card, a card per section and the links card. The page keeps its own
// copy of the article; a refresh replaces it.
Rectangle {
    id: page
    objectName: "siteNewsPage"
    property var article
    readonly property SiteNewsPageState pageState: pageState
    readonly property var view: pageState.view
    readonly property bool hasVideo: (page.view.videoUrl || "").length > 0
    // The end stays clear of the phone's floating navigation bar where it shows.
    readonly property real bottomSpace: page.FormFactor.navBarContentPadding > 0
                                        ? page.FormFactor.navBarContentPadding + 18 : 28
    color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground

    SiteNewsPageState {
        id: pageState
        article: page.article
        context: page
    }

    function showComments() {
        const frame = sheetComponent.createObject(page, {
            postId: page.view.id,
            commentCount: page.view.commentCount,
            title: pageState.commentsTitle,
            overBackdrop: page.AppScopes.hasAppBackdrop
        });
        frame.closed.connect(() => frame.destroy());
        frame.open();
    }

    Component {
        id: sheetComponent
        SiteNewsCommentsSheetFrame {}
    }

    ToolBar {
        id: bar
        objectName: "siteNewsPageBar"
        width: page.width
        background: Rectangle { color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground }
        Row {
            anchors.fill: parent
            spacing: 4
            ToolButton {
                objectName: "siteNewsPageBack"
                visible: page.StackView.view !== null && page.StackView.view.depth > 1
                anchors.verticalCenter: parent.verticalCenter
                contentItem: AppIcon { name: "arrow_back"; size: 22; color: AppColors.surfaceForeground }
                onClicked: page.StackView.view.pop()
            }
            Label {
                width: parent.width - 3 * 48
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 12
                text: qsTr("Новости")
                elide: Text.ElideRight
                maximumLineCount: 1
                color: AppColors.surfaceForeground
                font.pixelSize: 20
                font.weight: Font.Bold
            }
            ToolButton {
                objectName: "siteNewsPageRefresh"
                anchors.verticalCenter: parent.verticalCenter
                enabled: !pageState.refreshing
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Обновить")
                contentItem: Item {
                    implicitWidth: 24
                    implicitHeight: 24
                    AppIcon { anchors.centerIn: parent; visible: !pageState.refreshing; name: "refresh"; size: 22; color: AppColors.surfaceForeground }
                    BusyIndicator { anchors.fill: parent; visible: pageState.refreshing; running: visible }
                }
                onClicked: pageState.refresh()
            }
            ToolButton {
                objectName: "siteNewsPageComments"
                anchors.verticalCenter: parent.verticalCenter
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Комментарии")
                contentItem: Item {
                    implicitWidth: 24
                    implicitHeight: 24
                    AppIcon { anchors.centerIn: parent; name: "mode_comment"; size: 22; color: AppColors.surfaceForeground }
                    Rectangle {
                        objectName: "siteNewsPageCommentBadge"
                        visible: (page.view.commentBadge || "").length > 0
                        x: 14
                        y: -3
                        width: Math.max(18, (page.view.commentBadge || "").length * 7 + 8)
                        height: 18
                        radius: 9
                        color: AppColors.primary
                        Text {
                            anchors.centerIn: parent
                            text: page.view.commentBadge || ""
                            textFormat: Text.PlainText
                            color: AppColors.primaryForeground
                            font.pixelSize: 10
                            font.bold: true
                        }
                    }
                }
                onClicked: page.showComments()
            }
        }
    }

    AppFlickable {
        id: body
        objectName: "siteNewsPageBody"
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        contentHeight: column.implicitHeight + 16 + page.bottomSpace
        clip: true
        onMovementStarted: page.forceActiveFocus()
        ScrollBar.vertical: AppScrollBar {}

        Column {
            id: column
            x: 16
            y: 16
            width: body.width - 32
            spacing: 14

            SiteNewsHero {
                width: parent.width
                height: implicitHeight
                view: page.view
                desktop: page.FormFactor.isDesktop
                onCommentsRequested: page.showComments()
                onVideoRequested: url => pageState.openVideoInApp(url)
                onLinkRequested: url => pageState.openExternalLink(url)
            }

            SiteNewsTitledCard {
                objectName: "site-news-video-card"
                visible: page.hasVideo
                width: parent.width
                icon: "play_circle"
                title: "Видео в новости"
                Row {
                    width: parent.width
                    spacing: 10
                    AppIcon { name: "play_circle"; size: 28; color: AppColors.primaryText }
                    Text {
                        width: parent.width - 38
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Можно открыть видео во встроенном окне приложения или во внешнем браузере.")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: AppColors.surfaceForegroundVariant
                    }
                }
                Flow {
                    width: parent.width
                    spacing: 8
                    Button {
                        objectName: "site-news-video-in-app"
                        text: qsTr("Открыть в приложении")
                        icon.name: "desktop_windows"
                        highlighted: true
                        onClicked: pageState.openVideoInApp(page.view.videoUrl)
                    }
                    Button {
                        objectName: "site-news-video-in-browser"
                        text: qsTr("В браузере")
                        icon.name: "language"
                        onClicked: pageState.openExternalLink(page.view.videoUrl)
                    }
                }
            }

            Repeater {
                model: page.view.sections || []
                delegate: SiteNewsTitledCard {
                    id: sectionCard
                    required property var modelData
                    required property int index
                    objectName: "site-news-section-" + index
                    width: column.width
                    icon: "notes"
                    title: sectionCard.modelData.title
                    TextEdit {
                        id: sectionText
                        objectName: "site-news-section-text-" + sectionCard.index
                        width: parent.width
                        text: sectionCard.modelData.text
                        textFormat: TextEdit.PlainText
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.Wrap
                        color: AppColors.surfaceForeground
                        font.pixelSize: 15
                        // A new text comes in a new document, with the default spacing.
                        onTextChanged: pageState.spaceSectionLines(sectionText.textDocument)
                        Component.onCompleted: pageState.spaceSectionLines(sectionText.textDocument)
                    }
                }
            }

            SiteNewsTitledCard {
                objectName: "site-news-links-card"
                visible: (page.view.linkCount || 0) > 0
                width: parent.width
                icon: "link"
                title: "Ссылки"
                Flow {
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: page.view.links || []
                        delegate: Button {
                            required property var modelData
                            text: modelData.label
                            icon.name: "open_in_new"
                            onClicked: pageState.openExternalLink(modelData.url)
                        }
                    }
                }
            }
        }
    }
}
