pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Shell.Title

// The title's characters and screenshots, one strip at a time with a switch
// when it has both; the characters' honours under them. A tap opens the
// gallery on that picture.
Column {
    id: section
    objectName: "anime-people-section"
    property AnimeDetailsPageState pageState: null
    property var characters: []
    property var screenshots: []
    property var honours: []
    property bool compact: false
    property real textScale: 1
    property var favoriteIds: []
    property var busyIds: []
    property var lockedIds: []
    property int selectedTab: 0

    readonly property color blue: "#4A90FF"
    readonly property bool hasCharacters: section.characters.length > 0
    readonly property bool hasScreenshots: section.screenshots.length > 0
    readonly property real avatar: section.compact ? 58 : 70
    readonly property real badgeMargin: section.avatar >= 68 ? 8 : 6
    readonly property real captionWidth: section.compact ? 72 : 80

    function _syncSelectedTab() {
        section.selectedTab = TitleMediaRules.syncPeopleTab(section.selectedTab, section.characters.length,
                                                            section.screenshots.length);
    }
    function _prefetchImages() {
        TitleMediaRules.prefetchPeopleImages(section.characters, section.screenshots);
    }
    function _openGallery(index, characterKind) {
        const items = [];
        if (characterKind) {
            for (let i = 0; i < section.characters.length; ++i) {
                const c = section.characters[i];
                items.push({"id": i, "imageUrl": c.imageUrl || "", "caption": TitleMediaRules.plainName(c.name),
                            "character": true});
            }
        } else {
            for (let j = 0; j < section.screenshots.length; ++j)
                items.push({"id": -1, "imageUrl": section.screenshots[j], "caption": "", "character": false});
        }
        if (!section.visible || items.length === 0) return;
        const overlay = section.Overlay.overlay;
        if (!overlay) return;
        galleryPopup.createObject(overlay, {
            "parent": overlay,
            "items": items,
            "initialIndex": Math.max(0, Math.min(index, items.length - 1)),
            "title": characterKind ? qsTr("Персонажи") : qsTr("Скриншоты"),
            "favoriteIds": section.favoriteIds
        }).open();
    }

    onCharactersChanged: {
        section._syncSelectedTab();
        section._prefetchImages();
    }
    onScreenshotsChanged: {
        section._syncSelectedTab();
        section._prefetchImages();
    }
    Component.onCompleted: {
        section._syncSelectedTab();
        section._prefetchImages();
    }

    visible: section.hasCharacters || section.hasScreenshots
    spacing: 0

    Row {
        objectName: "anime-people-header"
        visible: section.hasCharacters !== section.hasScreenshots
        spacing: 8
        bottomPadding: section.compact ? 10 : 12
        Rectangle {
            width: 3
            height: 24
            radius: 1.5
            color: section.blue
        }
        Text {
            width: Math.min(implicitWidth, section.width - 11)
            anchors.verticalCenter: parent.verticalCenter
            maximumLineCount: 1
            text: section.hasCharacters ? qsTr("Персонажи") : qsTr("Скриншоты")
            textFormat: Text.PlainText
            color: AppColors.surfaceForeground
            font.pixelSize: 16
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
    }
    Item {
        visible: section.hasCharacters && section.hasScreenshots
        width: section.width
        height: section.hasCharacters && section.hasScreenshots ? peopleSwitch.height + (section.compact ? 10 : 12) : 0
        Rectangle {
            id: peopleSwitch
            objectName: "anime-people-switch"
            width: parent.width
            height: 40
            radius: 20
            color: Qt.alpha(AppColors.surfaceForeground, AppColors.dark ? 0.06 : 0.05)
            Row {
                x: 4
                y: 4
                spacing: 4
                Repeater {
                    model: [qsTr("Персонажи"), qsTr("Скриншоты")]
                    delegate: AbstractButton {
                        id: segment
                        required property string modelData
                        required property int index
                        objectName: "anime-people-switch-" + segment.index
                        width: (peopleSwitch.width - 12) / 2
                        height: peopleSwitch.height - 8
                        onClicked: section.selectedTab = segment.index
                        background: Item {
                            readonly property bool selected: section.selectedTab === segment.index
                            // The selected segment lifts off the pill on a soft shadow.
                            SoftShadow {
                                objectName: "anime-people-switch-shadow-" + segment.index
                                anchors.fill: parent
                                cornerRadius: height / 2
                                blurRadius: 6
                                offsetY: 1
                                shadowOpacity: AppColors.dark ? 0.3 : 0.12
                                opacity: parent.selected ? 1 : 0
                                visible: opacity > 0
                                Behavior on opacity { NumberAnimation { duration: 200 } }
                            }
                            Rectangle {
                                anchors.fill: parent
                                radius: height / 2
                                color: parent.selected ? (AppColors.dark ? "#22314A" : "white")
                                                       : (AppColors.dark ? Qt.rgba(0x22 / 255, 0x31 / 255, 0x4A / 255, 0)
                                                                         : Qt.rgba(1, 1, 1, 0))
                                Behavior on color { ColorAnimation { duration: 200 } }
                            }
                        }
                        contentItem: Text {
                            text: segment.modelData
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            color: section.selectedTab === segment.index ? section.blue
                                                                        : AppColors.surfaceForegroundVariant
                        }
                    }
                }
            }
        }
    }

    // The characters strip.
    Column {
        visible: section.selectedTab === 0
        width: section.width
        spacing: section.compact ? 8 : 10
        Text {
            visible: !section.hasCharacters
            text: qsTr("Персонажи не добавлены")
            textFormat: Text.PlainText
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 13
        }
        ListView {
            id: characterStrip
            objectName: "anime-character-strip"
            visible: section.hasCharacters
            width: section.width
            height: (section.compact ? 96 : 110) + 2 * section.badgeMargin
                    + (Math.min(Math.max(section.textScale, 1), 1.8) - 1) * 34
            orientation: ListView.Horizontal
            spacing: section.compact ? 10 : 12
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: InPlaceListModel { values: section.selectedTab === 0 ? section.characters : [] }
            delegate: Column {
                id: person
                required property var modelData
                required property int index
                width: Math.max(section.captionWidth, section.avatar + 2 * section.badgeMargin)
                spacing: section.compact ? 5 : 6
                Item {
                    width: section.avatar + 2 * section.badgeMargin
                    height: width
                    anchors.horizontalCenter: parent.horizontalCenter
                    TournamentRankAvatarFrame {
                        anchors.fill: parent
                        character: person.modelData
                        honours: section.honours
                        characters: section.characters
                        anchors.margins: section.badgeMargin
                        Rectangle {
                            objectName: "anime-character-avatar-" + person.index
                            anchors.fill: parent
                            radius: width / 2
                            color: Qt.alpha(section.blue, 0.15)
                            clip: true
                            AppIcon {
                                anchors.centerIn: parent
                                visible: !person.modelData.imageUrl || picture.failed
                                name: "person"
                                size: section.avatar * 0.45
                                color: section.blue
                            }
                            RoundedClip {
                                anchors.fill: parent
                                radius: parent.radius
                                AppImage {
                                    id: picture
                                    anchors.fill: parent
                                    visible: !!person.modelData.imageUrl
                                    source: person.modelData.imageUrl || ""
                                    decodeWidth: AppSettings.trafficSaverEnabled ? 220 : 0
                                    filterQuality: AppSettings.trafficSaverEnabled ? 0 : 1
                                }
                            }
                        }
                    }
                    TapHandler {
                        onTapped: section._openGallery(person.index, true)
                    }
                    FavoriteCharacterBadge {
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        characterId: person.index
                        favorite: section.favoriteIds.indexOf(person.index) >= 0
                        busy: section.busyIds.indexOf(person.index) >= 0
                        locked: section.lockedIds.indexOf(person.index) >= 0
                        compact: section.compact
                        accentColor: section.blue
                        onToggled: if (section.pageState) section.pageState.toggleFavoriteCharacterFromView(person.index)
                    }
                }
                Text {
                    width: section.captionWidth
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: TitleMediaRules.plainName(person.modelData.name)
                    textFormat: Text.PlainText
                    color: AppColors.surfaceForeground
                    font.pixelSize: 12
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    TapHandler {
                        onTapped: section._openGallery(person.index, true)
                    }
                }
            }
        }
        CharacterHonoursGrid {
            objectName: "anime-people-character-honors"
            visible: section.hasCharacters && section.honours.length > 0
            width: section.width
            honours: section.honours
            accentColor: section.blue
            compact: true
            textScale: section.textScale
            onHonourTapped: honour => { if (section.pageState) section.pageState.openHonourTournament(honour); }
        }
    }

    // The screenshots strip.
    Item {
        visible: section.selectedTab === 1
        width: section.width
        height: section.selectedTab === 1 ? (section.hasScreenshots ? shotStrip.height : noShots.implicitHeight) : 0
        Text {
            id: noShots
            visible: !section.hasScreenshots
            text: qsTr("Скриншоты не добавлены")
            textFormat: Text.PlainText
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 13
        }
        ListView {
            id: shotStrip
            objectName: "anime-screenshot-strip"
            visible: section.hasScreenshots
            width: section.width
            height: section.compact ? 92 : 110
            orientation: ListView.Horizontal
            spacing: section.compact ? 10 : 12
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: InPlaceListModel { values: section.selectedTab === 1 ? section.screenshots : [] }
            delegate: Rectangle {
                id: shot
                required property string modelData
                required property int index
                objectName: "anime-screenshot-" + shot.index
                width: height * 16 / 9
                height: shotStrip.height
                radius: 12
                color: AppColors.card
                clip: true
                AppIcon {
                    anchors.centerIn: parent
                    visible: shotPicture.failed
                    name: "image_not_supported"
                    size: 28
                    color: AppColors.surfaceForegroundVariant
                }
                RoundedClip {
                    anchors.fill: parent
                    radius: parent.radius
                    AppImage {
                        id: shotPicture
                        anchors.fill: parent
                        source: shot.modelData
                        decodeWidth: AppSettings.trafficSaverEnabled ? 420 : 0
                        filterQuality: AppSettings.trafficSaverEnabled ? 0 : 1
                    }
                }
                TapHandler {
                    onTapped: section._openGallery(shot.index, false)
                }
            }
        }
    }
    Item {
        width: 1
        height: section.compact ? 0 : 24
    }

    Component {
        id: galleryPopup
        Popup {
            id: popup
            property alias items: viewer.items
            property alias initialIndex: viewer.initialIndex
            property alias title: viewer.title
            property alias favoriteIds: viewer.favoriteIds
            x: 0
            y: 0
            width: parent ? parent.width : 0
            height: parent ? parent.height : 0
            modal: true
            padding: 0
            closePolicy: Popup.CloseOnEscape
            Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.94) }
            enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 180; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] } }
            background: Item {}
            onClosed: popup.destroy()
            AnimeGalleryViewer {
                id: viewer
                anchors.fill: parent
                pageState: section.pageState
                onCloseRequested: popup.close()
            }
        }
    }
}
