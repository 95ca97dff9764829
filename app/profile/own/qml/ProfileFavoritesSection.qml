pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Profile
import Quorvinel.Profile.Views

// The own profile's favourites: the two tabs with their counts, the entries
// of the shown tab, and the way into the whole collection. Busy while the
// first load or a tab change runs.
ProfileSectionCard {
    id: section
    objectName: "profileFavoritesSection"
    required property UserProfileScreenState screenState
    readonly property bool charactersShown: section.screenState.favoritesTab === "characters"
    readonly property var titles: section.screenState.favoriteTitles
    readonly property var characters: section.screenState.favoriteCharacters
    readonly property var entries: section.charactersShown ? section.characters : section.titles

    Column {
        width: parent.width
        spacing: 10
        Row {
            width: parent.width
            spacing: 8
            Text {
                width: parent.width - tabs.width - 8
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Любимое")
                color: AppColors.surfaceForeground
                font.pixelSize: 17
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
            Row {
                id: tabs
                objectName: "favoritesTabBar"
                spacing: 6
                Repeater {
                    model: [
                        { key: "anime", label: "Аниме", count: section.titles.length },
                        { key: "characters", label: "Герои", count: section.characters.length }
                    ]
                    delegate: Rectangle {
                        id: tab
                        required property var modelData
                        readonly property bool active: (tab.modelData.key === "characters") === section.charactersShown
                        objectName: "favoritesTab-" + tab.modelData.key
                        width: tabText.implicitWidth + 20
                        height: 30
                        radius: 15
                        color: tab.active ? AppColors.primary : AppColors.inputFill
                        Text {
                            id: tabText
                            anchors.centerIn: parent
                            text: qsTr(tab.modelData.label) + " " + tab.modelData.count
                            color: tab.active ? AppColors.primaryForeground : AppColors.surfaceForeground
                            font.pixelSize: 13
                        }
                        TapHandler {
                            enabled: section.screenState.favoritesFull
                            onTapped: section.screenState.chooseFavoritesTab(tab.modelData.key)
                        }
                    }
                }
            }
        }
        ProgressBar {
            objectName: "favoritesBusy"
            visible: section.screenState.favoritesBusy
            width: parent.width
            indeterminate: true
        }
        Text {
            objectName: "favoritesEmpty"
            visible: section.entries.length === 0 && !section.screenState.favoritesBusy
            width: parent.width
            wrapMode: Text.Wrap
            text: section.charactersShown ? qsTr("Добавляй героев кнопкой «+» в полной новости аниме.")
                                          : qsTr("Любимые аниме появятся здесь.")
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 14
        }
        ListView {
            objectName: "favoritesStrip"
            visible: section.entries.length > 0
            width: parent.width
            height: 150
            orientation: ListView.Horizontal
            spacing: 10
            clip: true
            model: section.entries
            delegate: Item {
                id: entry
                required property var modelData
                required property int index
                objectName: "favoriteEntry-" + entry.index
                width: 92
                height: 150
                Rectangle {
                    id: poster
                    width: 92
                    height: 120
                    radius: 10
                    clip: true
                    color: AppColors.inputFill
                    AppImage {
                        anchors.fill: parent
                        source: section.charactersShown ? entry.modelData.image : entry.modelData.poster
                        fillMode: Image.PreserveAspectCrop
                        decodeWidth: 184
                    }
                }
                Text {
                    anchors.top: poster.bottom
                    anchors.topMargin: 4
                    width: parent.width
                    text: section.charactersShown ? entry.modelData.name : entry.modelData.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: AppColors.surfaceForeground
                    font.pixelSize: 12
                }
                TapHandler {
                    onTapped: section.charactersShown ? section.screenState.openFavoriteCharacterAt(entry.index)
                                                      : section.screenState.openFavoriteTitleAt(entry.index)
                }
            }
        }
        ProfileActionChip {
            objectName: "favoritesCollectionButton"
            icon: "collections"
            label: "Вся коллекция"
            action: function() { section.screenState.openFavoritesCollection(); }
        }
    }
}
