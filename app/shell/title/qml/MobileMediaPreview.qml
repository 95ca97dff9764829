pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// The phone's characters and screenshots in compact cards: side by side,
// one alone, or one in the hero header. Characters open the full sheet,
// screenshots the full-screen viewer.
Item {
    id: preview
    property AnimeDetailsPageState pageState: null
    property var anime: null
    property color accentColor: "#4A90FF"
    property bool showCharacters: true
    property bool showScreenshots: true
    property bool hero: false
    property var favoriteIds: []
    property var busyIds: []
    property var lockedIds: []
    property var honours: []
    property real textScale: 1
    property real screenWidth: width
    property int currentPage: 0

    readonly property var characters: TitleMediaRules.mobileCharacterEntries(preview.anime, preview.showCharacters)
    readonly property var screenshots: TitleMediaRules.mobileScreenshotEntries(preview.anime, preview.showScreenshots)
    readonly property bool both: preview.characters.length > 0 && preview.screenshots.length > 0
    readonly property bool any: preview.characters.length > 0 || preview.screenshots.length > 0
    readonly property int pages: Math.min(preview.characters.length, 4)
    property real _titleId: -1

    function openCharactersSheet(entries) {
        const overlay = preview.Overlay.overlay;
        if (!overlay || entries.length === 0) return;
        sheetPopup.createObject(overlay, {"parent": overlay, "entries": entries}).open();
    }
    function openScreenshotViewer(entries, index) {
        const overlay = preview.Overlay.overlay;
        if (!overlay || entries.length === 0) return;
        viewerPopup.createObject(overlay, {
            "parent": overlay,
            "entries": entries,
            "startIndex": TitleMediaRules.clampPage(index, entries.length)
        }).open();
    }
    function openHonour(honour) {
        if (preview.pageState)
            preview.pageState.openHonourTournament(honour);
    }
    // The same title keeps its page within the new list; another starts over.
    function _syncPage() {
        const id = preview.anime ? preview.anime.id : -1;
        // The page count straight from the list: the handler may run before `pages` follows it.
        const pages = Math.min(preview.characters.length, 4);
        preview.currentPage = id === preview._titleId ? TitleMediaRules.clampPage(preview.currentPage, pages) : 0;
        preview._titleId = id;
        Qt.callLater(() => {
            if (preview.pager && preview.pager.currentIndex !== preview.currentPage)
                preview.pager.currentIndex = preview.currentPage;
        });
    }
    onCharactersChanged: preview._syncPage()
    Component.onCompleted: preview._syncPage()

    objectName: preview.hero ? "modern-mobile-anime-hero-media-preview" : "modern-mobile-anime-people-preview"
    visible: preview.any
    implicitHeight: !preview.any ? 0
                    : (preview.hero ? 120 : TitleMediaRules.mobileMediaPreviewHeight(preview.both, preview.textScale))

    // The normal variant with both: the pager card and the screenshots card.
    Row {
        objectName: "modern-mobile-anime-media-row"
        visible: !preview.hero && preview.both
        anchors.fill: parent
        spacing: 8
        // Repeaters rather than Loaders: Qt 6.4's Loader cannot make bound components.
        Item {
            width: (preview.width - 8) * (preview.screenWidth >= 460 ? 3 / 8 : 1 / 2)
            height: parent.height
            Repeater {
                model: !preview.hero && preview.both ? 1 : 0
                delegate: pagerCard
            }
        }
        Item {
            width: (preview.width - 8) * (preview.screenWidth >= 460 ? 5 / 8 : 1 / 2)
            height: parent.height
            Repeater {
                model: !preview.hero && preview.both ? 1 : 0
                delegate: screenshotsCard
            }
        }
    }
    Item {
        anchors.fill: parent
        Repeater {
            model: preview.hero && preview.characters.length > 0 ? 1 : 0
            delegate: pagerCard
        }
        Repeater {
            model: preview.any && !preview.hero && !preview.both && preview.characters.length > 0 ? 1 : 0
            delegate: standaloneCard
        }
        Repeater {
            model: preview.any && (preview.hero || !preview.both) && preview.characters.length === 0 ? 1 : 0
            delegate: screenshotsCard
        }
    }

    // The characters pager of the shown card, so that updates can move it.
    property ListView pager: null

    Component {
        id: standaloneCard
        TitlePlainSectionCard {
            id: card
            anchors.fill: parent
            objectName: "modern-mobile-anime-characters-standalone-card"
            accentColor: preview.accentColor
            leftPadding: 10
            topPadding: 9
            rightPadding: 10
            bottomPadding: 8
            readonly property int capacity: TitleMediaRules.characterStripCapacity(card.bodyWidth)
            readonly property var slots: TitleMediaRules.stripSlots(card.capacity, preview.characters.length)
            readonly property int slotCount: card.slots.shown + (card.slots.more > 0 ? 1 : 0)
            readonly property real slotWidth: card.slotCount > 0 ? (card.bodyWidth - (card.slotCount - 1) * 6) / card.slotCount : 0
            Text {
                id: heading
                width: parent.width
                height: 32
                verticalAlignment: Text.AlignVCenter
                text: qsTr("Персонажи")
                textFormat: Text.PlainText
                color: preview.accentColor
                font.pixelSize: 15
                font.weight: Font.ExtraBold
                elide: Text.ElideRight
            }
            Row {
                objectName: "modern-mobile-anime-character-strip-" + card.capacity
                y: heading.height + 4
                width: parent.width
                height: parent.height - y
                spacing: 6
                Repeater {
                    model: card.slots.shown
                    delegate: Item {
                        id: stripSlot
                        required property int index
                        readonly property var slotEntry: preview.characters[index]
                        objectName: "modern-mobile-anime-character-strip-item-" + index
                        width: card.slotWidth
                        height: parent.height
                        ToolTip.text: stripSlot.slotEntry.displayName || ""
                        ToolTip.visible: stripHover.hovered
                        TitleCharacterTile {
                            anchors.fill: parent
                            rowLayout: false
                            index: stripSlot.index
                            character: stripSlot.slotEntry
                            displayName: stripSlot.slotEntry.displayName || ""
                            characterId: stripSlot.slotEntry.index
                            accentColor: preview.accentColor
                            honours: preview.honours
                            characters: preview.characters
                            favorite: preview.favoriteIds.indexOf(stripSlot.slotEntry.index) >= 0
                            favoritePending: preview.busyIds.indexOf(stripSlot.slotEntry.index) >= 0
                            locked: preview.lockedIds.indexOf(stripSlot.slotEntry.index) >= 0
                            onFavoriteToggled: id => { if (preview.pageState) preview.pageState.toggleFavoriteCharacterFromView(id); }
                        }
                        // Under the tile, so the favourite badge keeps its own taps.
                        MouseArea {
                            anchors.fill: parent
                            z: -1
                            cursorShape: Qt.PointingHandCursor
                            onClicked: preview.openCharactersSheet(preview.characters)
                        }
                        HoverHandler {
                            id: stripHover
                        }
                    }
                }
                MoreCharactersTile {
                    visible: card.slots.more > 0
                    width: card.slotWidth
                    height: parent.height
                    hiddenCount: card.slots.more
                    accentColor: preview.accentColor
                    onTapped: preview.openCharactersSheet(preview.characters)
                }
            }
        }
    }

    Component {
        id: pagerCard
        TitlePlainSectionCard {
            id: card
            anchors.fill: parent
            objectName: "modern-mobile-anime-characters-card"
            accentColor: preview.accentColor
            leftPadding: preview.hero ? 7 : 8
            rightPadding: leftPadding
            topPadding: preview.hero ? 5 : 6
            bottomPadding: topPadding
            Component.onCompleted: preview.pager = pages
            Item {
                id: headingRow
                width: parent.width
                height: preview.hero ? 28 : 30
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - (allButton.visible ? allButton.width : 0)
                    text: qsTr("Персонажи")
                    textFormat: Text.PlainText
                    color: preview.accentColor
                    font.pixelSize: 14
                    font.weight: Font.ExtraBold
                    elide: Text.ElideRight
                }
                AbstractButton {
                    id: allButton
                    objectName: "modern-mobile-anime-characters-all-button"
                    visible: preview.characters.length > 4
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 28
                    height: 28
                    ToolTip.text: qsTr("Все персонажи")
                    ToolTip.visible: hovered
                    background: Rectangle {
                        radius: 14
                        color: Qt.alpha(preview.accentColor, 0.16)
                    }
                    contentItem: AppIcon {
                        name: "arrow_forward"
                        size: 17
                        color: preview.accentColor
                    }
                    onClicked: preview.openCharactersSheet(preview.characters)
                }
            }
            ListView {
                id: pages
                objectName: "modern-mobile-anime-character-page-view"
                y: headingRow.height + 2
                width: parent.width
                height: parent.height - y - (dots.visible ? dots.height + 3 : 0)
                orientation: ListView.Horizontal
                snapMode: ListView.SnapOneItem
                highlightRangeMode: ListView.StrictlyEnforceRange
                highlightMoveDuration: 0
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                model: preview.pages
                currentIndex: 0
                // Swipes store the page; a model reset does not.
                onMovementEnded: {
                    const i = pages.indexAt(pages.contentX + pages.width / 2, pages.height / 2);
                    if (i >= 0 && i !== preview.currentPage) preview.currentPage = i;
                }
                delegate: Item {
                    id: pagerSlot
                    required property int index
                    readonly property var pageEntry: preview.characters[index] || ({})
                    objectName: "modern-mobile-anime-character-page-" + index
                    width: pages.width
                    height: pages.height
                    TitleCharacterTile {
                        anchors.fill: parent
                        rowLayout: true
                        hasTapAction: true
                        index: pagerSlot.index
                        character: pagerSlot.pageEntry
                        displayName: pagerSlot.pageEntry.displayName || ""
                        characterId: pagerSlot.pageEntry.index === undefined ? -1 : pagerSlot.pageEntry.index
                        accentColor: preview.accentColor
                        honours: preview.honours
                        characters: preview.characters
                        favorite: preview.favoriteIds.indexOf(pagerSlot.pageEntry.index) >= 0
                        favoritePending: preview.busyIds.indexOf(pagerSlot.pageEntry.index) >= 0
                        locked: preview.lockedIds.indexOf(pagerSlot.pageEntry.index) >= 0
                        onTapped: preview.openCharactersSheet(preview.characters)
                        onFavoriteToggled: id => { if (preview.pageState) preview.pageState.toggleFavoriteCharacterFromView(id); }
                    }
                }
            }
            PageDots {
                id: dots
                visible: preview.pages >= 2
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                count: preview.pages
                currentIndex: TitleMediaRules.clampPage(preview.currentPage, preview.pages)
                accentColor: preview.accentColor
            }
        }
    }

    Component {
        id: screenshotsCard
        TitlePlainSectionCard {
            id: card
            anchors.fill: parent
            objectName: "modern-mobile-anime-screenshots-card"
            accentColor: preview.accentColor
            leftPadding: preview.hero ? 7 : 8
            rightPadding: leftPadding
            topPadding: preview.hero ? 5 : 6
            bottomPadding: topPadding + (preview.both && preview.characters.length >= 2 ? 8 : 0)
            readonly property int capacity: TitleMediaRules.screenshotStripCapacity(card.bodyWidth)
            readonly property var slots: TitleMediaRules.stripSlots(card.capacity, preview.screenshots.length)
            readonly property int slotCount: card.slots.shown + (card.slots.more > 0 ? 1 : 0)
            readonly property real slotWidth: card.slotCount > 0 ? (card.bodyWidth - (card.slotCount - 1) * 4) / card.slotCount : 0
            Text {
                id: heading
                width: parent.width
                height: preview.hero ? 28 : 30
                verticalAlignment: Text.AlignVCenter
                text: qsTr("Скриншоты")
                textFormat: Text.PlainText
                color: preview.accentColor
                font.pixelSize: 14
                font.weight: Font.ExtraBold
                elide: Text.ElideRight
            }
            Row {
                objectName: "modern-mobile-anime-screenshot-strip-capacity-" + card.capacity
                y: heading.height + 2 + Math.max(0, (parent.height - heading.height - 2 - height) / 2)
                width: parent.width
                height: preview.hero ? 42 : 52
                spacing: 4
                Repeater {
                    model: card.slots.shown
                    delegate: ScreenshotThumbnail {
                        required property int index
                        objectName: "modern-mobile-anime-screenshot-" + index
                        width: card.slotWidth
                        // Read while the strip goes away with the last screenshot.
                        height: parent ? parent.height : 0
                        imageUrl: preview.screenshots[index] || ""
                        accentColor: preview.accentColor
                        onTapped: preview.openScreenshotViewer(preview.screenshots, index)
                    }
                }
                MoreScreenshotsTile {
                    objectName: "modern-mobile-anime-screenshots-more"
                    visible: card.slots.more > 0
                    width: card.slotWidth
                    height: parent.height
                    hiddenCount: card.slots.more
                    accentColor: preview.accentColor
                    onTapped: preview.openScreenshotViewer(preview.screenshots, card.slots.shown)
                }
            }
        }
    }

    Component {
        id: sheetPopup
        Popup {
            id: popup
            property alias entries: content.entries
            width: parent ? parent.width : 0
            height: content.height
            y: parent ? parent.height - height : 0
            modal: true
            padding: 0
            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
            Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.72) }
            // The sheet casts its shadow upwards, onto the page above it,
            // and lies on the sheets' ground.
            background: Item {
                SoftShadow {
                    objectName: "modern-mobile-anime-characters-sheet-shadow"
                    anchors.fill: parent
                    cornerRadius: 26
                    blurRadius: 16
                    offsetY: -4
                    shadowOpacity: AppColors.dark ? 0.34 : 0.14
                }
                SheetGround {
                    anchors.fill: parent
                    sheetPopup: popup
                    radius: 26
                }
            }
            onClosed: popup.destroy()
            CharactersSheet {
                id: content
                width: popup.width
                pageState: preview.pageState
                accentColor: preview.accentColor
                honours: preview.honours
                favoriteIds: preview.favoriteIds
                busyIds: preview.busyIds
                screenHeight: popup.parent ? popup.parent.height : 800
                textScale: preview.textScale
                onCloseRequested: popup.close()
                onHonourRequested: honour => {
                    popup.close();
                    Qt.callLater(() => preview.openHonour(honour));
                }
            }
        }
    }
    Component {
        id: viewerPopup
        Popup {
            id: popup
            property alias entries: content.entries
            property alias startIndex: content.startIndex
            width: parent ? parent.width : 0
            height: parent ? parent.height : 0
            modal: true
            padding: 0
            closePolicy: Popup.CloseOnEscape
            Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.94) }
            enter: Transition {
                ParallelAnimation {
                    NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 190; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1] }
                    NumberAnimation { property: "scale"; from: 0.985; to: 1; duration: 190; easing.type: Easing.Bezier; easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1] }
                }
            }
            background: Item {}
            onClosed: popup.destroy()
            ScreenshotViewer {
                id: content
                anchors.fill: parent
                accentColor: preview.accentColor
                onCloseRequested: popup.close()
            }
        }
    }
}
