pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Social.SupportBoard

// The support board: a header with the board's title and a refresh button,
// three tabs (announcements, questions, information) and the selected tab's
// cards. The host gives the padding and whether only the packaged file is read.
Item {
    id: screen
    objectName: "supportBoardScreen"
    property real padding: 0
    property bool packagedOnly: false
    readonly property SupportBoardScreenState boardState: boardState
    readonly property var board: boardState.board
    readonly property bool showsContent: boardState.hasBoard
    readonly property bool showsRing: boardState.loading && !boardState.hasBoard
    readonly property bool showsError: !boardState.hasBoard && !screen.showsRing

    implicitHeight: panel.height + 2 * screen.padding
    height: implicitHeight

    SupportBoardScreenState {
        id: boardState
        packagedOnly: screen.packagedOnly
        view: screen
    }

    Rectangle {
        id: panel
        objectName: "supportBoardPanel"
        x: screen.padding
        y: screen.padding
        width: Math.max(0, screen.width - 2 * screen.padding)
        height: column.height + 32
        radius: 24
        color: AppColors.card
        border.width: 1
        border.color: Qt.alpha(AppColors.outlineVariant, 0.5)

        Column {
            id: column
            x: 16
            y: 16
            width: panel.width - 32
            spacing: 14

            // Header.
            Row {
                id: header
                width: column.width
                spacing: 12
                Rectangle {
                    width: 44
                    height: 44
                    radius: 14
                    color: Qt.alpha(AppColors.primary, 0.14)
                    AppIcon { anchors.centerIn: parent; name: "campaign"; size: 24; color: AppColors.primaryText }
                }
                Column {
                    width: header.width - 44 - 44 - 2 * header.spacing
                    spacing: 2
                    Text {
                        objectName: "supportBoardHeaderTitle"
                        width: parent.width
                        text: qsTr(boardState.title)
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: AppColors.surfaceForeground
                        font.pixelSize: 19
                        font.weight: Font.Bold
                    }
                    Text {
                        objectName: "supportBoardHeaderSubtitle"
                        width: parent.width
                        text: qsTr(boardState.subtitle)
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 13
                    }
                }
                ToolButton {
                    objectName: "supportBoardRefresh"
                    implicitWidth: 44
                    implicitHeight: 44
                    enabled: !boardState.refreshing
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Обновить")
                    contentItem: Item {
                        implicitWidth: 24
                        implicitHeight: 24
                        AppIcon {
                            anchors.centerIn: parent
                            visible: !boardState.refreshing
                            name: "refresh"
                            size: 22
                            color: AppColors.surfaceForeground
                        }
                        BusyIndicator {
                            objectName: "supportBoardRefreshRing"
                            anchors.fill: parent
                            visible: boardState.refreshing
                            running: visible
                        }
                    }
                    onClicked: boardState.refresh()
                }
            }

            // Tabs.
            Rectangle {
                width: column.width
                height: tabs.height + 8
                radius: 18
                color: Qt.alpha(AppColors.surfaceNeutral, 0.5)
                Row {
                    id: tabs
                    x: 4
                    y: 4
                    width: parent.width - 8
                    spacing: 4
                    Repeater {
                        model: ["Объявления", "Частые вопросы", "Информация"]
                        delegate: SupportBoardTabPill {
                            required property string modelData
                            required property int index
                            objectName: "supportBoardTab-" + index
                            width: (tabs.width - 2 * tabs.spacing) / 3
                            label: modelData
                            selected: boardState.tab === index
                            onTapped: boardState.selectTab(index)
                        }
                    }
                }
            }

            // Content: the ring, the error box or the tabs' contents, cross-faded.
            Item {
                id: content
                objectName: "supportBoardContent"
                width: column.width
                readonly property Item shownTab: boardState.tab === 1 ? faqs : (boardState.tab === 2 ? information : announcements)
                height: screen.showsRing ? 120 : (screen.showsError ? errorBox.height : content.shownTab.implicitHeight)
                clip: true
                Behavior on height { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }

                BusyIndicator {
                    objectName: "supportBoardLoadingRing"
                    anchors.centerIn: parent
                    width: 40
                    height: 40
                    visible: screen.showsRing
                    running: visible
                }

                Rectangle {
                    id: errorBox
                    objectName: "supportBoardError"
                    visible: screen.showsError
                    width: content.width
                    height: errorColumn.implicitHeight + 32
                    radius: 18
                    color: AppColors.errorContainer
                    Column {
                        id: errorColumn
                        x: 16
                        y: 16
                        width: errorBox.width - 32
                        spacing: 8
                        Text {
                            width: errorColumn.width
                            text: qsTr("Не удалось загрузить доску объявлений")
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: AppColors.errorContainerForeground
                            font.pixelSize: 15
                            font.weight: Font.Bold
                        }
                        Text {
                            objectName: "supportBoardErrorText"
                            width: errorColumn.width
                            text: boardState.error !== "" ? boardState.error : qsTr("Попробуйте обновить раздел позже.")
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: AppColors.errorContainerForeground
                            font.pixelSize: 13
                        }
                        // The app's filled button draws its own label ink, dimmed
                        // while a refresh runs.
                        Button {
                            objectName: "supportBoardRetry"
                            enabled: !boardState.refreshing
                            text: qsTr("Повторить")
                            icon.name: "refresh"
                            icon.width: 18
                            icon.height: 18
                            onClicked: boardState.refresh()
                        }
                    }
                }

                SupportBoardCardList {
                    id: announcements
                    objectName: "supportBoardAnnouncements"
                    width: content.width
                    shown: screen.showsContent && boardState.tab !== 1 && boardState.tab !== 2
                    cards: screen.board.announcements || []
                    mode: "announcement"
                    emptyIcon: "campaign"
                    emptyText: "Пока что объявлений нет"
                    onLinkOpened: (link) => boardState.openLink(link)
                }
                Column {
                    id: faqs
                    objectName: "supportBoardFaqs"
                    readonly property bool shown: screen.showsContent && boardState.tab === 1
                    readonly property var items: screen.board.faqs || []
                    width: content.width
                    spacing: 10
                    opacity: faqs.shown ? 1 : 0
                    visible: opacity > 0
                    enabled: faqs.shown
                    Behavior on opacity { NumberAnimation { duration: 220 } }
                    SupportBoardEmptyPanel {
                        visible: faqs.items.length === 0
                        width: faqs.width
                        icon: "help"
                        text: "Пока что вопросов нет"
                    }
                    Repeater {
                        model: faqs.items
                        delegate: SupportBoardFaqTile {
                            required property var modelData
                            objectName: "supportBoardFaq-" + modelData.key
                            width: faqs.width
                            item: modelData
                            open: boardState.expandedFaqKey === modelData.key
                            onToggled: boardState.toggleFaq(modelData.key)
                            onLinkOpened: (link) => boardState.openLink(link)
                        }
                    }
                }
                SupportBoardCardList {
                    id: information
                    objectName: "supportBoardInformation"
                    width: content.width
                    shown: screen.showsContent && boardState.tab === 2
                    cards: screen.board.information || []
                    mode: "info"
                    emptyIcon: "info"
                    emptyText: "Пока что дополнительной информации нет"
                    onLinkOpened: (link) => boardState.openLink(link)
                }
            }
        }
    }
}
