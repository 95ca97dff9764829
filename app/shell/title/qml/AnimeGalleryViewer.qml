pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// The characters or screenshots of a title one at a time over the window:
// paging, the counter, the caption and, for characters, the favourite
// toggle with the viewer's own favourite and busy sets.
Item {
    id: viewer
    objectName: "anime-gallery-viewer"
    property AnimeDetailsPageState pageState: null
    // [{id, imageUrl, caption, character}]
    property var items: []
    property int initialIndex: 0
    property string title
    property var favoriteIds: []
    property color accentColor: "#4A90FF"
    property bool wide: !viewer.FormFactor.isPhone
    property int currentIndex: 0
    signal closeRequested()

    readonly property var current: viewer.items[viewer.currentIndex] || ({})
    readonly property var lockedIds: viewer.pageState ? viewer.pageState.levelLockedCharacterIndexes : []

    function _showNext() {
        if (viewer.currentIndex < viewer.items.length - 1)
            viewer._turnTo(viewer.currentIndex + 1);
    }
    function _showPrevious() {
        if (viewer.currentIndex > 0)
            viewer._turnTo(viewer.currentIndex - 1);
    }
    // The list's own highlight move has no curve of its choosing: the turn
    // moves the content itself, the range held off until it is in place.
    function _turnTo(index) {
        viewer.currentIndex = index;
        pageTurn.stop();
        pages.highlightRangeMode = ListView.NoHighlightRange;
        pageTurn.from = pages.contentX;
        pageTurn.to = pages.originX + index * pages.width;
        pageTurn.start();
    }
    function _toggleFavorite(id) {
        toggles.toggle(id);
    }

    focus: true
    Keys.onLeftPressed: viewer._showPrevious()
    Keys.onRightPressed: viewer._showNext()
    Keys.onEscapePressed: viewer.closeRequested()

    Component.onCompleted: {
        viewer.currentIndex = Math.max(0, Math.min(viewer.initialIndex, viewer.items.length - 1));
        pages.positionViewAtIndex(viewer.currentIndex, ListView.Beginning);
        pages.currentIndex = viewer.currentIndex;
        toggles.begin(viewer.favoriteIds, []);
        viewer.forceActiveFocus();
    }

    CharacterFavoriteToggles {
        id: toggles
        pageState: viewer.pageState
    }

    ListView {
        id: pages
        objectName: "anime-gallery-pages"
        anchors.fill: parent
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 220
        boundsBehavior: Flickable.StopAtBounds
        model: viewer.items
        // A tap beside the picture closes the viewer. It sits on the page view:
        // the view takes every press over it, so a handler behind it would
        // never see one; a press on a page's favourite badge stays the badge's.
        BackgroundTapHandler {
            objectName: "anime-gallery-ground-tap"
            onBackgroundTapped: {
                const page = pages.itemAtIndex(viewer.currentIndex);
                const onCard = page && page.card.contains(page.card.mapFromItem(parent, point.position));
                if (!onCard)
                    viewer.closeRequested();
            }
        }
        NumberAnimation {
            id: pageTurn
            objectName: "anime-gallery-page-turn"
            target: pages
            property: "contentX"
            duration: 220
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
            onFinished: {
                pages.currentIndex = viewer.currentIndex;
                pages.highlightRangeMode = ListView.StrictlyEnforceRange;
            }
        }
        onMovementEnded: {
            const i = pages.indexAt(pages.contentX + pages.width / 2, pages.height / 2);
            if (i >= 0) viewer.currentIndex = i;
        }
        delegate: AnimeGalleryViewerPage {
            required property var modelData
            required property int index
            objectName: "anime-gallery-page-" + index
            width: pages.width
            height: pages.height
            item: modelData
            accentColor: viewer.accentColor
            wide: viewer.wide
            favorite: toggles.favoriteIds.indexOf(modelData.id) >= 0
            busy: toggles.busyIds.indexOf(modelData.id) >= 0
            locked: viewer.lockedIds.indexOf(modelData.id) >= 0
            onToggleRequested: id => viewer._toggleFavorite(id)
        }
    }

    Row {
        x: 12
        y: 12
        width: viewer.width - 24
        spacing: 10
        GalleryRoundIconButton {
            id: closeButton
            objectName: "anime-gallery-close"
            iconName: "close"
            iconSize: 26
            onClicked: viewer.closeRequested()
        }
        Text {
            width: parent.width - closeButton.width - counter.width - 20
            anchors.verticalCenter: parent.verticalCenter
            text: viewer.title
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 17
            font.weight: Font.Bold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Rectangle {
            id: counter
            objectName: "anime-gallery-counter"
            readonly property string text: (viewer.currentIndex + 1) + "/" + viewer.items.length
            anchors.verticalCenter: parent.verticalCenter
            width: counterText.implicitWidth + 24
            height: 32
            radius: 16
            color: Qt.rgba(0, 0, 0, 0.46)
            border.width: 1
            border.color: Qt.rgba(1, 1, 1, 0.12)
            Text {
                id: counterText
                anchors.centerIn: parent
                text: counter.text
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }
        }
    }

    Rectangle {
        objectName: "anime-gallery-caption"
        readonly property string caption: (viewer.current.caption || "").trim()
        visible: caption !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        width: Math.min(viewer.width - 32, 680)
        height: captionText.implicitHeight + 20
        radius: 18
        color: Qt.rgba(0, 0, 0, 0.52)
        Text {
            id: captionText
            anchors.centerIn: parent
            width: parent.width - 28
            text: parent.caption
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 15
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }

    GalleryRoundIconButton {
        objectName: "anime-gallery-previous"
        visible: viewer.wide && viewer.items.length >= 2
        enabled: viewer.currentIndex > 0
        opacity: enabled ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 160 } }
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        iconName: "chevron_left"
        iconSize: 34
        onClicked: viewer._showPrevious()
    }
    GalleryRoundIconButton {
        objectName: "anime-gallery-next"
        visible: viewer.wide && viewer.items.length >= 2
        enabled: viewer.currentIndex < viewer.items.length - 1
        opacity: enabled ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 160 } }
        x: viewer.width - width - 16
        anchors.verticalCenter: parent.verticalCenter
        iconName: "chevron_right"
        iconSize: 34
        onClicked: viewer._showNext()
    }
}
