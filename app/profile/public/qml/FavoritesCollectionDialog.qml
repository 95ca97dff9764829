pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Profile.Public

// A profile's whole favourites collection in a sheet at most 820 wide and
// 88 % of the window high: the tab bar with both counts, then the titles or
// the characters; a removal asks first.
Popup {
    id: dialog
    objectName: "favoritesCollectionDialog"
    required property FavoritesCollectionDialogState collection
    readonly property real screenWidth: dialog.parent ? dialog.parent.width : 0
    readonly property real screenHeight: dialog.parent ? dialog.parent.height : 0
    property var confirmation: null

    modal: true
    dim: true
    padding: 0
    width: Math.min(dialog.screenWidth, 820)
    height: Math.min(dialog.screenHeight * 0.88, body.implicitHeight + 24)
    x: (dialog.screenWidth - dialog.width) / 2
    y: dialog.screenHeight - dialog.height
    clip: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    Connections {
        target: dialog.collection
        function onCloseRequested() { dialog.close(); }
    }
    // Asks "Убрать …?" and runs `yes` only on "Убрать".
    function confirm(characters, yes) {
        if (!dialog.confirmation) dialog.confirmation = confirmComponent.createObject(dialog.contentItem);
        dialog.confirmation.characters = characters;
        dialog.confirmation.yesAction = yes;
        dialog.confirmation.open();
    }

    background: Rectangle {
        color: AppColors.dialog
        radius: 28
    }
    Column {
        id: body
        width: dialog.width
        spacing: 12
        topPadding: 18
        Row {
            x: 20
            width: dialog.width - 40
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
        Row {
            x: 20
            spacing: 8
            Button {
                objectName: "collectionTab-anime"
                checkable: true
                checked: dialog.collection.tab === "anime"
                text: qsTr("Аниме") + " " + dialog.collection.titleCount
                onClicked: dialog.collection.changeTab("anime")
            }
            Button {
                objectName: "collectionTab-characters"
                checkable: true
                checked: dialog.collection.tab === "characters"
                text: qsTr("Герои") + " " + dialog.collection.characterCount
                onClicked: dialog.collection.changeTab("characters")
            }
        }
        Flow {
            id: grid
            x: 20
            width: dialog.width - 40
            spacing: 10
            property string shownTab: dialog.collection.tab
            onShownTabChanged: fade.restart()
            NumberAnimation { id: fade; target: grid; property: "opacity"; from: 0; to: 1; duration: 180 }
            Repeater {
                model: grid.shownTab === "characters" ? dialog.collection.characters : dialog.collection.titles
                delegate: Rectangle {
                    id: tile
                    required property var modelData
                    required property int index
                    readonly property bool characters: grid.shownTab === "characters"
                    width: Math.floor((grid.width - 30) / (grid.width >= 700 ? 4 : grid.width >= 470 ? 3 : 2))
                    height: 64
                    radius: 14
                    color: AppColors.card
                    opacity: tile.modelData.busy ? 0.5 : 1
                    Text {
                        x: 12
                        width: parent.width - 56
                        anchors.verticalCenter: parent.verticalCenter
                        text: tile.characters ? tile.modelData.name : tile.modelData.title
                        color: AppColors.surfaceForeground
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                    }
                    TapHandler {
                        onTapped: tile.characters ? dialog.collection.openCharacter(tile.index)
                                                  : dialog.collection.openTitle(tile.index)
                    }
                    ProfileHeaderAction {
                        objectName: "collectionRemove-" + tile.index
                        visible: tile.characters ? dialog.collection.removesCharacters : dialog.collection.removesTitles
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        compact: true
                        icon: "delete"
                        label: qsTr("Убрать")
                        tapAction: tile.modelData.busy ? null : function() {
                            const i = tile.index;
                            if (tile.characters) dialog.confirm(true, function() { dialog.collection.removeCharacter(i); });
                            else dialog.confirm(false, function() { dialog.collection.removeTitle(i); });
                        }
                    }
                }
            }
        }
        Item { width: 1; height: 8 }
    }

    Component {
        id: confirmComponent
        Dialog {
            id: ask
            objectName: "favoritesRemovalConfirmation"
            property bool characters: false
            property var yesAction: null
            parent: Overlay.overlay
            anchors.centerIn: parent
            modal: true
            width: Math.min(420, dialog.width - 32)
            title: ask.characters ? qsTr("Убрать героя?") : qsTr("Убрать аниме?")
            contentItem: Text {
                text: ask.characters
                      ? qsTr("Герой исчезнет из коллекции. Добавить его снова можно будет в полной новости аниме.")
                      : qsTr("Тайтл исчезнет из любимой коллекции. При желании его можно будет добавить снова из «Моего списка».")
                wrapMode: Text.Wrap
                color: AppColors.surfaceForeground
            }
            footer: Row {
                layoutDirection: Qt.RightToLeft
                spacing: 8
                padding: 12
                Button {
                    objectName: "removalConfirm"
                    text: qsTr("Убрать")
                    onClicked: ask.accept()
                }
                Button {
                    objectName: "removalCancel"
                    text: qsTr("Отмена")
                    onClicked: ask.reject()
                }
            }
            onAccepted: {
                const yes = ask.yesAction;
                if (yes) yes();
            }
        }
    }
}
