pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Widgets
import Quorvinel.Shell.Downloads
import Quorvinel.Messages.Starts

// "Архив": the archived personal dialogs and group chats in two tabs, with
// a search over archived and live names, a hint per tab, rows that open the
// conversation and a sheet per row that brings it back to the main lists.
Page {
    id: page
    objectName: "messagesArchiveScreen"
    readonly property MessagesArchiveScreenState screenState: archive
    readonly property bool usersTab: tabs.currentIndex === 0
    // How far the shown tab's list is pulled past its top.
    property real listPull: 0

    background: Rectangle { color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground }

    MessagesArchiveScreenState {
        id: archive
        objectName: "messagesArchiveState"
        onToastRequested: (text) => AppToast.showText(page, text)
    }
    Component.onDestruction: archive.dispose()

    header: Rectangle {
        implicitHeight: 56 + tabs.height
        color: AppColors.surface
        ToolButton {
            id: backButton
            objectName: "messagesArchiveBack"
            x: 8
            y: 8
            contentItem: AppIcon { name: "arrow_back"; size: 22; color: AppColors.surfaceForeground }
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Назад")
            onClicked: if (page.StackView.view) page.StackView.view.pop()
        }
        Text {
            objectName: "messagesArchiveTitle"
            anchors.left: backButton.right
            anchors.leftMargin: 8
            anchors.verticalCenter: backButton.verticalCenter
            text: qsTr("Архив")
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 19
            font.weight: Font.Black
        }
        DownloadsIndicator {
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: backButton.verticalCenter
        }
        TabBar {
            id: tabs
            objectName: "messagesArchiveTabs"
            anchors.bottom: parent.bottom
            width: parent.width
            TabButton { objectName: "messagesArchiveUsersTab"; text: qsTr("Пользователи") }
            TabButton { objectName: "messagesArchiveChatsTab"; text: qsTr("Беседы") }
        }
    }

    AppBusyIndicator {
        objectName: "messagesArchiveLoading"
        anchors.centerIn: parent
        visible: archive.loading
        running: visible
    }

    Text {
        objectName: "messagesArchiveError"
        anchors.fill: parent
        anchors.margins: 16
        visible: !archive.loading && archive.hasLoadError
        text: qsTr(archive.loadError)
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: AppColors.surfaceForeground
        font.pixelSize: 14
    }

    Column {
        id: body
        anchors.fill: parent
        visible: !archive.loading && !archive.hasLoadError
        spacing: 0

        TextField {
            id: search
            objectName: "messagesArchiveSearch"
            x: 12
            width: parent.width - 24
            topPadding: 10
            bottomPadding: 10
            leftPadding: 40
            rightPadding: 40
            placeholderText: qsTr("Поиск…")
            inputMethodHints: Qt.ImhNoPredictiveText
            EnterKey.type: Qt.EnterKeySearch
            onTextChanged: archive.onSearchChanged(search.text)
            Keys.onEscapePressed: (event) => {
                if (search.text === "") { event.accepted = false; return }
                search.clear()
                page.forceActiveFocus()
            }
            background: Rectangle {
                radius: 14
                color: "transparent"
                border.width: search.activeFocus ? 2 : 1
                border.color: search.activeFocus ? AppColors.primary : AppColors.outlineVariant
            }
            AppIcon {
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                size: 20
                color: AppColors.surfaceForegroundVariant
            }
            ToolButton {
                objectName: "messagesArchiveSearchClear"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: archive.query !== ""
                contentItem: AppIcon { name: "close"; size: 18; color: AppColors.surfaceForegroundVariant }
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Очистить")
                onClicked: {
                    search.clear()
                    page.forceActiveFocus()
                }
            }
        }
        Item { width: 1; height: 8 }

        Rectangle {
            id: hint
            objectName: page.usersTab ? "messagesArchiveUsersHint" : "messagesArchiveChatsHint"
            readonly property bool shown: page.usersTab ? !archive.usersHintDismissed : !archive.chatsHintDismissed
            visible: hint.shown
            x: 12
            width: parent.width - 24
            height: hint.shown ? hintRow.implicitHeight + 24 : 0
            radius: 14
            color: Qt.alpha(AppColors.primary, AppColors.dark ? 0.14 : 0.08)
            Row {
                id: hintRow
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 12
                AppIcon {
                    name: page.usersTab ? "unarchive" : "inventory_2"
                    size: 22
                    color: AppColors.primary
                }
                Column {
                    width: hintRow.width - 22 - 12 - 30 - 12
                    spacing: 4
                    Text {
                        width: parent.width
                        text: page.usersTab ? qsTr("Диалоги возвращаются из архива") : qsTr("Это архив бесед")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 14
                        font.weight: Font.Bold
                        color: AppColors.surfaceForeground
                    }
                    Text {
                        width: parent.width
                        text: page.usersTab
                              ? qsTr("Если в диалоге включены уведомления и приходит новое сообщение, он автоматически появится снова в основном списке.")
                              : qsTr("Архив не удаляет беседы. Они остаются у тебя и их можно вернуть в основной список в любой момент.")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 13
                        color: AppColors.surfaceForegroundVariant
                    }
                }
                ToolButton {
                    objectName: "messagesArchiveHintClose"
                    width: 30
                    height: 30
                    contentItem: AppIcon { name: "close"; size: 18; color: AppColors.surfaceForegroundVariant }
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("Закрыть")
                    onClicked: page.usersTab ? archive.dismissUsersHint() : archive.dismissChatsHint()
                }
            }
        }
        Item { width: 1; height: hint.shown ? 8 : 0 }

        Item {
            width: parent.width
            height: body.height - y

            Repeater {
                model: 2
                delegate: ListView {
                    id: list
                    required property int index
                    readonly property bool users: list.index === 0
                    objectName: list.users ? "messagesArchiveUsersList" : "messagesArchiveChatsList"
                    anchors.fill: parent
                    visible: tabs.currentIndex === list.index
                    clip: true
                    boundsBehavior: Flickable.DragOverBounds
                    model: list.users ? archive.pmRows : archive.chatRows
                    keyNavigationEnabled: true
                    // Pulled down past the top: the page loads again.
                    onDragEnded: if (list.contentY < list.originY - 64) archive.reload()
                    onContentYChanged: if (list.visible) page.listPull = list.originY - list.contentY
                    onVisibleChanged: if (list.visible) page.listPull = list.originY - list.contentY
                    ScrollBar.vertical: AppScrollBar {}

                    delegate: ItemDelegate {
                        id: row
                        required property var modelData
                        required property int index
                        objectName: (list.users ? "archivedPmRow_" : "archivedChatRow_") + row.modelData.id
                        width: ListView.view.width
                        height: 68
                        onClicked: list.users ? archive.openPmPeerFromView(row.modelData.id)
                                              : archive.openGroupChatFromView(row.modelData.id)
                        // A press whose release is still queued was a click.
                        onPressAndHold: PointerHold.released() ? row.clicked() : page.openRowActions(row.modelData, list.users)
                        Keys.onReturnPressed: row.clicked()
                        Keys.onEnterPressed: row.clicked()
                        Item {
                            anchors.fill: parent
                            anchors.leftMargin: row.leftPadding
                            anchors.rightMargin: row.rightPadding
                            UserAvatarView {
                                id: avatar
                                anchors.verticalCenter: parent.verticalCenter
                                radius: 20
                                name: row.modelData.avatar.placeholderName
                                photoUrl: row.modelData.avatar.photoUrl
                                framePath: row.modelData.avatar.framePath
                                decorationAvatarPath: row.modelData.avatar.decorationPath
                            }
                            Column {
                                anchors.left: avatar.right
                                anchors.leftMargin: 12
                                anchors.right: more.left
                                anchors.rightMargin: 4
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 4
                                Row {
                                    width: parent.width
                                    spacing: 8
                                    Text {
                                        width: parent.width - time.implicitWidth - 8
                                        text: row.modelData.name
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        maximumLineCount: 1
                                        font.pixelSize: 15
                                        font.weight: Font.DemiBold
                                        color: AppColors.surfaceForeground
                                    }
                                    Text {
                                        id: time
                                        text: row.modelData.time
                                        textFormat: Text.PlainText
                                        font.pixelSize: 12
                                        font.weight: Font.Medium
                                        color: AppColors.surfaceForegroundVariant
                                    }
                                }
                                Row {
                                    width: parent.width
                                    spacing: 6
                                    AppIcon {
                                        anchors.verticalCenter: parent.verticalCenter
                                        name: "archive"
                                        size: 16
                                        color: AppColors.surfaceForegroundVariant
                                    }
                                    Text {
                                        width: parent.width - 22
                                        text: row.modelData.subtitle
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        maximumLineCount: 1
                                        font.pixelSize: 13
                                        color: AppColors.surfaceForegroundVariant
                                    }
                                }
                            }
                            ToolButton {
                                id: more
                                objectName: "archivedRowActions_" + row.modelData.id
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                contentItem: AppIcon { name: "more_vert"; size: 22; color: AppColors.surfaceForeground }
                                ToolTip.visible: hovered
                                ToolTip.text: qsTr("Действия")
                                onClicked: page.openRowActions(row.modelData, list.users)
                            }
                        }
                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 1
                            visible: row.index < list.count - 1
                            color: AppColors.outlineVariant
                        }
                    }

                    Text {
                        objectName: list.users ? "messagesArchiveUsersEmpty" : "messagesArchiveChatsEmpty"
                        anchors.centerIn: parent
                        visible: list.count === 0
                        text: list.users ? qsTr("В архиве пока нет пользователей") : qsTr("В архиве пока нет бесед")
                        textFormat: Text.PlainText
                        font.pixelSize: 14
                        color: AppColors.surfaceForegroundVariant
                    }
                }
            }

            // The pull of the shown tab's list past its top; a release far
            // enough down loads the page again.
            PullRefreshArc {
                objectName: "messagesArchivePullArc"
                anchors.horizontalCenter: parent.horizontalCenter
                pull: page.listPull
            }
        }
    }

    Component {
        id: actionsSheet
        Popup {
            id: sheet
            objectName: "archivedRowSheet"
            property var row
            property bool users: true
            parent: Overlay.overlay
            width: Math.min(parent ? parent.width : 560, 560)
            x: parent ? (parent.width - width) / 2 : 0
            y: parent ? parent.height - height : 0
            padding: 0
            topPadding: 16
            bottomPadding: 8
            modal: true
            focus: true
            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
            onOpened: restoreItem.forceActiveFocus()
            onClosed: sheet.destroy()
            background: SheetGround {
                sheetPopup: sheet
                radius: 20
            }
            Column {
                width: sheet.width
                Row {
                    x: 16
                    spacing: 12
                    UserAvatarView {
                        radius: 20
                        name: sheet.row.avatar.placeholderName
                        photoUrl: sheet.row.avatar.photoUrl
                        framePath: sheet.row.avatar.framePath
                        decorationAvatarPath: sheet.row.avatar.decorationPath
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            text: sheet.row.name
                            textFormat: Text.PlainText
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                            color: AppColors.surfaceForeground
                        }
                        Text {
                            text: sheet.users ? qsTr("Диалог находится в архиве") : qsTr("Беседа находится в архиве")
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            color: AppColors.surfaceForegroundVariant
                        }
                    }
                }
                Item { width: 1; height: 12 }
                Rectangle { width: parent.width; height: 1; color: AppColors.outlineVariant }
                ItemDelegate {
                    id: restoreItem
                    objectName: "archivedRowRestore"
                    width: parent.width
                    height: 52
                    contentItem: Row {
                        spacing: 16
                        leftPadding: 4
                        AppIcon { anchors.verticalCenter: parent.verticalCenter; name: "unarchive"; size: 22; color: AppColors.surfaceForeground }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("Вернуть из архива")
                            textFormat: Text.PlainText
                            font.pixelSize: 15
                            color: AppColors.surfaceForeground
                        }
                    }
                    Keys.onReturnPressed: restoreItem.clicked()
                    Keys.onEnterPressed: restoreItem.clicked()
                    onClicked: {
                        const id = sheet.row.id
                        const users = sheet.users
                        sheet.close()
                        if (users) archive.restorePmPeerFromView(id)
                        else archive.restoreGroupChatFromView(id)
                    }
                }
            }
        }
    }

    function openRowActions(row, users) {
        const sheet = actionsSheet.createObject(page, { row: row, users: users }) as Popup
        sheet.open()
    }
}
