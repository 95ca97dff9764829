pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import QtQuick.Window
import Quorvinel.Core.Ui
import Quorvinel.Rooms
import Quorvinel.Rooms.Lobby
import Quorvinel.Shell.SignIn

// The title page's "Комнаты" tab: the backdrop, then in one scrolling
// column the card, the scope bar (signed in only), the list area and the
// public list's footer. Pulling the column down reloads it from scratch.
Item {
    id: tab
    objectName: "watch-rooms-tab"
    property var anime: null
    readonly property WatchRoomsTabState tabState: tabStateObject
    readonly property real sideMargin: WatchRoomsLobbyLayout.sideMargin(
        tab.FormFactor.isTablet || tab.FormFactor.isDesktop || tab.FormFactor.isTv, tab.FormFactor.isPhone, tab.width)
    // How far the list is pulled before it reloads; the pulled indicator
    // comes to rest this far below the top edge.
    readonly property real pullDisplacement: 40
    // The whole tab keeps its texts at their own size.
    AppTextScale.maximum: 1

    WatchRoomsTabState {
        id: tabStateObject
        objectName: "watch-rooms-tab-state"
        anime: tab.anime
        view: tab
    }
    Component.onCompleted: tabStateObject.start()
    Component.onDestruction: tabStateObject.dispose()

    Connections {
        target: tabStateObject
        function onSignInSheetRequested() {
            if (!tab.Window.window) return
            const sheet = SignInSheet.open(tab, false, function() { tabStateObject.signedInFromSheet() })
            if (sheet) sheet.closed.connect(function() { sheet.destroy() })
        }
        function onRoomsSettingsRequested() { settingsPopup.open() }
    }

    WatchRoomsBackdrop {
        id: lobbyBackdrop
        anchors.fill: parent
        anime: tab.anime
        animated: tabStateObject.animationsEnabled
    }

    // The frost of the cards: the backdrop's still copy, blurred once (18 for
    // the card and the tiles, 16 for the scope bar); taken again only when
    // the picture, the theme or the size changes.
    StillBlur {
        id: cardFrost
        objectName: "watch-rooms-card-frost"
        source: lobbyBackdrop
        origin: tab
        deviation: 18
    }
    StillBlur {
        id: barFrost
        copyOf: cardFrost
        deviation: 16
    }
    Connections {
        target: lobbyBackdrop
        function onPictureReadyChanged() { cardFrost.retake(); }
        function onPosterChanged() { cardFrost.retake(); }
    }

    Flickable {
        id: scroller
        objectName: "watch-rooms-scroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.y + column.height + tabStateObject.bottomSafeArea + 4
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: AppScrollBar {}
        onContentYChanged: tabStateObject.onScrolled(Math.max(0, contentHeight - height), contentY)
        onDragEnded: if (contentY <= -tab.pullDisplacement) tabStateObject.reload()

        // The pull's indicator: a turning arc with a 2.5 stroke.
        Shape {
            id: pullIndicator
            objectName: "watch-rooms-pull-indicator"
            readonly property real strokeWidth: 2.5
            anchors.horizontalCenter: parent.horizontalCenter
            y: scroller.contentY + Math.min(-scroller.contentY, tab.pullDisplacement + height) - height
            width: 28
            height: 28
            visible: scroller.contentY < -24
            ShapePath {
                strokeColor: AppColors.primary
                strokeWidth: pullIndicator.strokeWidth
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                PathAngleArc {
                    centerX: pullIndicator.width / 2
                    centerY: pullIndicator.height / 2
                    radiusX: (pullIndicator.width - pullIndicator.strokeWidth) / 2
                    radiusY: (pullIndicator.height - pullIndicator.strokeWidth) / 2
                    startAngle: -90
                    sweepAngle: 270
                }
            }
            NumberAnimation on rotation {
                running: pullIndicator.visible && pullIndicator.TickerScope.enabled
                from: 0
                to: 360
                duration: 1000
                loops: Animation.Infinite
            }
        }

        Column {
            id: column
            x: tab.sideMargin
            y: 12
            width: Math.max(0, scroller.width - tab.sideMargin * 2)
            spacing: 14

            WatchTogetherCard {
                width: parent.width
                frost: cardFrost
                roomCount: tabStateObject.roomCount
                // The timer's refreshes run while the tab lies hidden behind
                // another of the title's tabs: its spinner there would draw a
                // frame of the window each time for nobody.
                refreshing: tabStateObject.refreshing && tab.visible
                canCreate: tabStateObject.canCreate
                onRefreshRequested: tabStateObject.reload()
                onCreateRequested: tabStateObject.requestCreateRoom()
            }
            WatchRoomsScopeBar {
                width: parent.width
                frost: barFrost
                visible: tabStateObject.signedIn
                scope: tabStateObject.scope
                onScopeChosen: scope => tabStateObject.selectScope(scope)
                onSettingsRequested: tabStateObject.openRoomsSettings()
            }

            LobbyMessagePanel {
                objectName: "watch-rooms-sign-in"
                width: parent.width
                visible: tabStateObject.body === "signIn"
                icon: "lock"
                title: qsTr("Войдите, чтобы смотреть вместе")
                text: qsTr("Комнаты синхронизируют плеер, чат и приглашения друзьям. Авторизуйтесь, чтобы создать или открыть комнату.")
                buttonLabel: qsTr("Войти")
                onActivated: tabStateObject.showSignInSheet()
            }
            Item {
                objectName: "watch-rooms-loading"
                width: parent.width
                height: 120
                visible: tabStateObject.body === "loading"
                BusyIndicator {
                    anchors.centerIn: parent
                    running: parent.visible
                }
            }
            LobbyMessagePanel {
                objectName: "watch-rooms-error"
                width: parent.width
                visible: tabStateObject.body === "error"
                icon: "wifi_off"
                title: qsTr("Не удалось загрузить комнаты")
                text: tabStateObject.error
                buttonLabel: qsTr("Повторить")
                onActivated: tabStateObject.reload()
            }
            Flow {
                id: tiles
                objectName: "watch-rooms-list"
                width: parent.width
                visible: tabStateObject.body === "rooms"
                spacing: columns > 1 ? 14 : 12
                readonly property int columns: WatchRoomsLobbyLayout.columnCount(width)
                readonly property real cellWidth: columns > 1 ? (width - spacing) / 2 : width
                Repeater {
                    model: tiles.visible ? tabStateObject.rooms : []
                    delegate: WatchRoomTile {
                        id: tileDelegate
                        required property var modelData
                        required property int index
                        room: tileDelegate.modelData
                        width: tiles.cellWidth
                        height: tiles.columns > 1 ? Math.max(tileDelegate.implicitHeight, tileDelegate.width / 2.65)
                                                  : tileDelegate.implicitHeight
                        animated: tabStateObject.animationsEnabled
                        frost: cardFrost
                        onOpened: tabStateObject.openRoomAt(tileDelegate.index)
                    }
                }
            }
            LobbyMessagePanel {
                objectName: "watch-rooms-empty"
                width: parent.width
                visible: tabStateObject.body === "empty"
                icon: "groups"
                title: tabStateObject.scope === 2 ? qsTr("Публичных комнат пока нет")
                     : tabStateObject.scope === 1 ? qsTr("Ваших комнат пока нет") : qsTr("Комнат пока нет")
                text: tabStateObject.scope === 2 ? qsTr("Создайте комнату для текущего тайтла или загляните сюда позже.")
                    : tabStateObject.scope === 1 ? qsTr("Здесь появятся комнаты, которые вы создали или в которые вас пригласили.")
                    : qsTr("Создайте публичную комнату для всех или приватную комнату по приглашениям друзьям.")
                buttonLabel: qsTr("Создать комнату")
                onActivated: tabStateObject.requestCreateRoom()
            }
            Item {
                objectName: "watch-rooms-footer"
                width: parent.width
                height: 48
                visible: tabStateObject.showFooter
                Button {
                    objectName: "watch-rooms-load-more"
                    anchors.centerIn: parent
                    visible: !tabStateObject.loadingMore
                    flat: true
                    contentItem: Row {
                        spacing: 4
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "expand_more"
                            size: 20
                            color: AppColors.dark ? "white" : "#14171f"
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("Загрузить ещё")
                            font.bold: true
                            color: AppColors.dark ? "white" : "#14171f"
                        }
                    }
                    onClicked: tabStateObject.requestMorePublic()
                }
                BusyIndicator {
                    objectName: "watch-rooms-load-more-spinner"
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    visible: tabStateObject.loadingMore
                    running: visible
                }
            }
        }
    }

    WatchRoomsSettingsSheet {
        id: settingsPopup
    }
}
