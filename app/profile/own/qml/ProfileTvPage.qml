import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Profile

// The signed-in user's profile on TV: one column of large cards walked with
// the arrow keys and opened with OK; the sign-in prompt when signed out.
FocusScope {
    id: page
    objectName: "profileTvPage"
    focus: true
    property int refreshCounter: 0
    readonly property alias pageState: pageState
    readonly property bool signedIn: pageState.signedIn

    ProfileTvPageState {
        id: pageState
        view: page
    }
    Component.onCompleted: pageState.start()

    // The cards in walking order, as they are shown now.
    function focusCards() {
        if (!page.signedIn) return []
        const cards = [headerCard, settingsCard, refreshCard]
        if (achievementsCard.visible) cards.push(achievementsCard)
        if (pinnedSection.visible) {
            for (let i = 0; i < pinnedRows.count; ++i) {
                const row = pinnedRows.itemAt(i)
                if (row) cards.push(row)
            }
        } else {
            cards.push(favouritesEmptyCard)
        }
        cards.push(aboutCard, logoutCard)
        return cards
    }
    function moveFocus(step) {
        const cards = page.focusCards()
        let at = -1
        for (let i = 0; i < cards.length; ++i)
            if (cards[i].activeFocus) at = i
        const next = at < 0 ? 0 : Math.max(0, Math.min(cards.length - 1, at + step))
        if (cards.length > 0) cards[next].forceActiveFocus()
    }
    // After the next frame, so the card has its place; aligned even when visible.
    function scrollCardIntoView(card) {
        scrollLater.card = card
        scrollLater.restart()
    }
    Timer {
        id: scrollLater
        property Item card: null
        interval: 0
        onTriggered: {
            const card = scrollLater.card
            if (!card || !card.visible || !list.visible) return
            const y = card.mapToItem(column, 0, 0).y
            scroller.stop()
            scroller.to = ProfileTvRules.scrollTargetFor(y, list.height, list.contentHeight)
            scroller.start()
        }
    }
    Keys.onDownPressed: (event) => { page.moveFocus(1); event.accepted = true }
    Keys.onUpPressed: (event) => { page.moveFocus(-1); event.accepted = true }

    // Signed out: the prompt card only.
    Rectangle {
        objectName: "profileTvSignedOut"
        visible: !page.signedIn
        anchors.centerIn: parent
        width: Math.min(720, page.width - 48)
        height: promptColumn.implicitHeight + 64
        radius: 28
        color: AppColors.card
        border.width: 1
        border.color: Qt.rgba(AppColors.outline.r, AppColors.outline.g, AppColors.outline.b, 0.3)
        Column {
            id: promptColumn
            anchors.centerIn: parent
            width: parent.width - 64
            spacing: 14
            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "person_outline"
                size: 64
                color: AppColors.primary
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Профиль"
                font.pixelSize: 30
                font.weight: Font.Black
                color: AppColors.surfaceForeground
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Войди в аккаунт, чтобы вести списки, писать комментарии и управлять профилем."
                font.pixelSize: 19
                color: AppColors.surfaceForegroundVariant
            }
        }
    }

    AppFlickable {
        id: list
        objectName: "profileTvList"
        visible: page.signedIn
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height + 2 * column.y

        NumberAnimation {
            id: scroller
            target: list
            property: "contentY"
            duration: 220
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
        }

        Column {
            id: column
            x: 32
            y: 28
            width: list.width - 64
            spacing: 18

            FocusableTapCard {
                id: headerCard
                objectName: "profileTvHeaderFocus"
                width: column.width
                focusable: true
                autofocus: true
                focusedAction: function() { page.scrollCardIntoView(headerCard) }
                ProfileTvHeaderCard {
                    width: headerCard.width
                    pageState: pageState
                }
            }

            Grid {
                id: actions
                readonly property bool side: ProfileTvRules.actionsSideBySide(column.width)
                width: column.width
                columns: side ? 2 : 1
                spacing: 18
                readonly property real cellWidth: side ? (width - spacing) / 2 : width
                FocusableTapCard {
                    id: settingsCard
                    objectName: "profileTvSettingsFocus"
                    width: actions.cellWidth
                    focusScale: 1.03
                    tapAction: function() { pageState.requestSettings() }
                    focusedAction: function() { page.scrollCardIntoView(settingsCard) }
                    ProfileTvActionCard {
                        width: settingsCard.width
                        icon: "manage_accounts"
                        label: "Настройки профиля"
                    }
                }
                FocusableTapCard {
                    id: refreshCard
                    objectName: "profileTvRefreshFocus"
                    width: actions.cellWidth
                    focusScale: 1.03
                    tapAction: function() { pageState.requestReload() }
                    focusedAction: function() { page.scrollCardIntoView(refreshCard) }
                    ProfileTvActionCard {
                        width: refreshCard.width
                        icon: "refresh"
                        label: "Обновить профиль"
                        busy: pageState.loading
                    }
                }
            }

            FocusableTapCard {
                id: achievementsCard
                objectName: "profileTvAchievementsFocus"
                visible: pageState.achievementTiles.length > 0
                width: column.width
                focusable: true
                focusedAction: function() { page.scrollCardIntoView(achievementsCard) }
                ProfileTvSectionCard {
                    width: achievementsCard.width
                    title: "Достижения"
                    subtitle: AppTexts.fill(qsTr("Очки: {points}"), { points: pageState.points })
                    ListView {
                        width: parent.width
                        height: 96
                        orientation: ListView.Horizontal
                        spacing: 14
                        interactive: false
                        model: pageState.achievementTiles
                        delegate: Rectangle {
                            id: achievementTile
                            required property var modelData
                            width: 96
                            height: 96
                            radius: 18
                            clip: true
                            color: Qt.alpha(AppColors.primary, 0.12)
                            AppIcon {
                                anchors.centerIn: parent
                                visible: parent.modelData.imageUrl === ""
                                name: "emoji_events"
                                size: 42
                                color: AppColors.primary
                            }
                            RoundedClip {
                                anchors.fill: parent
                                radius: parent.radius
                                AppImage {
                                    objectName: "profileTvAchievementPicture"
                                    anchors.fill: parent
                                    visible: achievementTile.modelData.imageUrl !== ""
                                    source: achievementTile.modelData.imageUrl
                                    fillMode: Image.PreserveAspectCrop
                                    error: Component {
                                        Item {
                                            AppIcon {
                                                anchors.centerIn: parent
                                                name: "emoji_events"
                                                size: 42
                                                color: AppColors.primary
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }

            ProfileTvSectionCard {
                id: pinnedSection
                objectName: "profileTvPinnedSection"
                visible: pageState.pinnedRows.length > 0
                width: column.width
                title: "Избранное"
                subtitle: "Нажми OK, чтобы открыть тайтл"
                Column {
                    width: parent.width
                    spacing: 12
                    Repeater {
                        id: pinnedRows
                        model: pageState.pinnedRows
                        FocusableTapCard {
                            id: pinnedCard
                            required property var modelData
                            required property int index
                            objectName: "profileTvPinnedFocus" + index
                            width: parent ? parent.width : 0
                            focusScale: 1.03
                            tapAction: function() { pageState.requestPinned(pinnedCard.index) }
                            focusedAction: function() { page.scrollCardIntoView(pinnedCard) }
                            ProfileTvPinnedTitleRow {
                                width: pinnedCard.width
                                entry: pinnedCard.modelData
                            }
                        }
                    }
                }
            }
            FocusableTapCard {
                id: favouritesEmptyCard
                objectName: "profileTvFavouritesEmptyFocus"
                visible: !pinnedSection.visible
                width: column.width
                focusable: true
                focusedAction: function() { page.scrollCardIntoView(favouritesEmptyCard) }
                ProfileTvSectionCard {
                    objectName: "profileTvFavouritesEmpty"
                    width: favouritesEmptyCard.width
                    title: "Избранное"
                    subtitle: pageState.loading ? "Загружаем закреплённые тайтлы…" : "Пока пусто"
                    Rectangle {
                        width: parent.width
                        height: 72
                        radius: 16
                        color: Qt.rgba(AppColors.surfaceNeutral.r, AppColors.surfaceNeutral.g,
                                       AppColors.surfaceNeutral.b, 0.45)
                        Text {
                            anchors.centerIn: parent
                            width: parent.width - 32
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            text: "Закрепи любимые тайтлы, и они будут показаны здесь."
                            font.pixelSize: 17
                            color: AppColors.surfaceForegroundVariant
                        }
                    }
                }
            }

            FocusableTapCard {
                id: aboutCard
                objectName: "profileTvAboutFocus"
                width: column.width
                focusable: true
                focusedAction: function() { page.scrollCardIntoView(aboutCard) }
                ProfileTvSectionCard {
                    objectName: "profileTvAbout"
                    width: aboutCard.width
                    title: "О себе"
                    subtitle: pageState.aboutText === "" ? "Профиль ещё не заполнен" : ""
                    Text {
                        objectName: "profileTvAboutBody"
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: qsTr(pageState.aboutText === "" ? "Пока пусто." : pageState.aboutText)
                        font.pixelSize: 18
                        color: AppColors.surfaceForeground
                    }
                }
            }

            FocusableTapCard {
                id: logoutCard
                objectName: "profileTvLogoutFocus"
                width: column.width
                focusScale: 1.03
                tapAction: function() { pageState.requestLogout() }
                focusedAction: function() { page.scrollCardIntoView(logoutCard) }
                ProfileTvLogoutCard {
                    width: logoutCard.width
                }
            }
        }
    }
}
