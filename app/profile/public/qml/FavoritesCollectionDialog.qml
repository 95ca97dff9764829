pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Profile.Public
import Quorvinel.Profile.Views

// A profile's whole favourites collection in a sheet at most 820 wide and
// at most 88 % of the window high, as high as its content otherwise: the tab
// chips with both counts, then the titles or the characters; a removal asks
// first. A downward drag of the header closes it.
Popup {
    id: dialog
    objectName: "favoritesCollectionDialog"
    required property FavoritesCollectionDialogState collection
    readonly property real screenWidth: dialog.parent ? dialog.parent.width : 0
    readonly property real screenHeight: dialog.parent ? dialog.parent.height : 0
    readonly property bool charactersShown: dialog.collection.tab === "characters"
    property var confirmation: null

    modal: true
    dim: true
    padding: 0
    width: Math.min(dialog.screenWidth, 820)
    // Header, tabs and the shown list with their margins.
    readonly property real naturalHeight: lists.y + lists.contentHeight + 16
    height: Math.min(dialog.screenHeight * 0.88, dialog.naturalHeight)
    x: (dialog.screenWidth - dialog.width) / 2
    y: dialog.screenHeight - dialog.height + dialog.dragOffset
    // How far the header is dragged down; past 80 the sheet closes.
    property real dragOffset: 0
    clip: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // The barrier is made in this file's context: it reaches the sheet by id.
    // qmllint disable unqualified
    Overlay.modal: SheetBarrier { sheetPopup: dialog }
    // qmllint enable unqualified

    Connections {
        target: dialog.collection
        function onCloseRequested() { dialog.close(); }
    }
    // A question still open when the collection goes is answered no.
    onClosed: {
        const ask = dialog.confirmation as AppConfirmDialog;
        if (ask && ask.opened) ask.reject();
    }
    // Asks "Убрать …?" and runs `yes` only on "Убрать"; closing it is a no.
    function confirm(characters, yes) {
        if (!dialog.confirmation) dialog.confirmation = confirmComponent.createObject(dialog.contentItem);
        const ask = dialog.confirmation as AppConfirmDialog;
        ask.title = characters ? qsTr("Убрать героя?") : qsTr("Убрать аниме?");
        ask.text = characters
            ? qsTr("Герой исчезнет из коллекции. Добавить его снова можно будет в полной новости аниме.")
            : qsTr("Тайтл исчезнет из любимой коллекции. При желании его можно будет добавить снова из «Моего списка».");
        ask.yesAction = yes;
        ask.open();
    }

    background: SheetGround { sheetPopup: dialog }
    Item {
        id: body
        anchors.fill: parent
        Row {
            id: header
            objectName: "favoritesCollectionHeader"
            x: 20
            y: 18
            width: dialog.width - 40
            DragHandler {
                objectName: "favoritesCollectionDrag"
                target: null
                xAxis.enabled: false
                onTranslationChanged: if (active) dialog.dragOffset = Math.max(0, translation.y)
                onActiveChanged: {
                    if (active) return;
                    if (dialog.dragOffset > 80) dialog.close();
                    dialog.dragOffset = 0;
                }
            }
            Column {
                width: parent.width - closeButton.width
                Text {
                    text: qsTr("Любимая коллекция")
                    color: AppColors.surfaceForeground
                    font.pixelSize: 20
                    font.weight: Font.Bold
                }
                Text {
                    text: qsTr("Аниме и герои профиля")
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 13
                }
            }
            ProfileHeaderAction {
                id: closeButton
                objectName: "favoritesCollectionClose"
                icon: "close"
                label: qsTr("Закрыть")
                tapAction: function() { dialog.close(); }
            }
        }
        FavoritesTabSwitch {
            id: tabs
            x: 20
            y: header.y + header.height + 12
            width: Math.min(dialog.width - 40, 420)
            tab: dialog.collection.tab
            titleCount: dialog.collection.titleCount
            characterCount: dialog.collection.characterCount
            tv: dialog.collection.tv
            onSelected: (tab) => dialog.collection.changeTab(tab)
        }
        Item {
            id: lists
            x: 20
            y: tabs.y + tabs.height + 14
            width: dialog.width - 40
            height: Math.max(0, body.height - y - 16)
            readonly property real contentHeight: dialog.charactersShown ? characterList.contentHeight
                                                                          : animeList.contentHeight
            // Two layers with opposite fades of 180 ms on a tab change.
            CollectionAnimeList {
                id: animeList
                anchors.fill: parent
                opacity: dialog.charactersShown ? 0 : 1
                visible: opacity > 0
                enabled: !dialog.charactersShown
                Behavior on opacity {
                    enabled: MotionPolicy.animationsEnabled
                    NumberAnimation { duration: 180 }
                }
                entries: dialog.collection.titles
                limit: dialog.collection.titleLimit
                removable: dialog.collection.removesTitles
                tv: dialog.collection.tv
                onOpen: (index) => dialog.collection.openTitle(index)
                onRemove: (postId) => {
                    if (dialog.collection.canRemoveTitle(postId))
                        dialog.confirm(false, function() { dialog.collection.removeTitle(postId); });
                }
            }
            CollectionCharacterGrid {
                id: characterList
                anchors.fill: parent
                opacity: dialog.charactersShown ? 1 : 0
                visible: opacity > 0
                enabled: dialog.charactersShown
                Behavior on opacity {
                    enabled: MotionPolicy.animationsEnabled
                    NumberAnimation { duration: 180 }
                }
                entries: dialog.collection.characters
                limit: dialog.collection.characterLimit
                removable: dialog.collection.removesCharacters
                tv: dialog.collection.tv
                onOpen: (index) => dialog.collection.openCharacter(index)
                onRemove: (key) => {
                    if (dialog.collection.canRemoveCharacter(key))
                        dialog.confirm(true, function() { dialog.collection.removeCharacter(key); });
                }
            }
        }
    }

    Component {
        id: confirmComponent
        AppConfirmDialog {
            id: ask
            objectName: "favoritesRemovalConfirmation"
            property var yesAction: null
            parent: Overlay.overlay
            // Keys go to the question while it is open: Escape answers no.
            focus: true
            noText: qsTr("Отмена")
            yesText: qsTr("Убрать")
            onDone: (result) => {
                const yes = ask.yesAction;
                ask.yesAction = null;
                if (result === true && yes) yes();
            }
        }
    }
}
