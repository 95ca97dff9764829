pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// The podium: one page per top place (third, first, second), each 0.84 of
// the viewport so the neighbours peek in, the place title between the step
// arrows and a dot per page. Wide: dragged with snapping, 352 or 382 high.
// Compact: swipes of 48 px or more step, and the viewport takes the
// measured height of the shown page (430 until it is known).
Rectangle {
    // Its texts take the app's text scale themselves, within their caps.
    AppTextScale.factor: 1
    id: podium
    // tournamentFinalPlacesVariant: its pages (in page order), signature
    // and initial page change together.
    property var places: ({})
    readonly property var pages: podium.places.pages !== undefined ? podium.places.pages : []
    readonly property string signature: podium.places.signature !== undefined ? podium.places.signature : ""
    readonly property int initialPage: podium.places.initialPage !== undefined ? podium.places.initialPage : 0
    property real windowWidth: Window.width
    property real textScale: podium.AppScopes.layoutScope ? podium.AppScopes.layoutScope.textScale : 1

    property int index: 0
    property real position: 0
    property string builtFor
    property var measuredHeights: ({})
    property string layoutKey
    property bool measureScheduled: false
    property real dragStartPosition: 0
    property bool dragging: false
    property int dragFromIndex: 0
    property bool tracking: false
    property point swipeStart
    property point swipeLast

    readonly property int count: podium.pages.length
    readonly property bool compact: TournamentViews.podiumCompact(podium.windowWidth, podium.width)
    readonly property int shownIndex: Math.max(0, Math.min(podium.index, podium.count - 1))
    readonly property var shownPage: podium.count > 0 ? podium.pages[podium.shownIndex] : ({})
    readonly property int shownPlace: podium.shownPage.place !== undefined ? podium.shownPage.place : 1
    readonly property real pageWidth: viewport.width * 0.84
    readonly property real viewportHeight: podium.compact
        ? (podium.measuredHeights[podium.shownIndex] !== undefined ? podium.measuredHeights[podium.shownIndex]
                                                                   : 430)
        : TournamentViews.podiumWideViewportHeight(podium.width)

    objectName: "tournament-final-podium-page"
    visible: podium.count > 0
    implicitHeight: podium.count > 0 ? column.implicitHeight + 24 : 0
    radius: 24
    color: Qt.alpha(AppColors.primary, AppColors.dark ? 0.06 : 0.04)
    border.color: Qt.alpha(AppColors.primary, 0.18)
    border.width: 1

    // Read from the places themselves: in onPlacesChanged the bindings
    // derived from them may still hold the previous standings.
    function adopt() {
        const signature = podium.places.signature !== undefined ? podium.places.signature : "";
        if (signature === podium.builtFor)
            return;
        const start = podium.places.initialPage !== undefined ? podium.places.initialPage : 0;
        slide.stop();
        podium.builtFor = signature;
        podium.index = start;
        podium.position = start;
        podium.measuredHeights = {};
        podium.layoutKey = "";
        podium.scheduleMeasure();
    }
    onPlacesChanged: podium.adopt()
    Component.onCompleted: podium.adopt()

    function stepPage(delta) {
        if (podium.count <= 1)
            return;
        const target = TournamentViews.podiumStepTarget(podium.index, delta, podium.count);
        if (target === podium.index)
            return;
        podium.index = target;
        podium.slideTo(target);
    }
    function slideTo(target) {
        slide.stop();
        if (!MotionPolicy.animationsEnabled) {
            podium.position = target;
            return;
        }
        slide.from = podium.position;
        slide.to = target;
        slide.start();
    }
    NumberAnimation {
        id: slide
        target: podium
        property: "position"
        duration: 260
        easing.type: Easing.Bezier
        easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
    }

    // Compact pages are measured after the frame, one pass at a time; a new
    // width or text size drops what was measured.
    function scheduleMeasure() {
        if (!podium.compact || podium.measureScheduled)
            return;
        const key = TournamentViews.podiumMeasureKey(podium.width, podium.textScale);
        if (key !== podium.layoutKey) {
            podium.layoutKey = key;
            podium.measuredHeights = {};
        }
        podium.measureScheduled = true;
        Qt.callLater(podium.measure);
    }
    function measure() {
        podium.measureScheduled = false;
        if (!podium.compact)
            return;
        const measured = {};
        let any = false;
        for (let i = 0; i < pageRepeater.count; ++i) {
            const page = pageRepeater.itemAt(i);
            if (!page)
                continue;
            const h = Math.ceil(page.naturalHeight);
            if (h > 0) {
                measured[i] = h;
                any = true;
            }
        }
        if (!any || !TournamentViews.podiumHeightsChanged(podium.measuredHeights, measured))
            return;
        const merged = Object.assign({}, podium.measuredHeights);
        for (const k in measured)
            merged[k] = measured[k];
        podium.measuredHeights = merged;
    }
    onCompactChanged: podium.scheduleMeasure()
    onWidthChanged: podium.scheduleMeasure()
    onTextScaleChanged: podium.scheduleMeasure()
    onPagesChanged: podium.scheduleMeasure()

    ColumnLayout {
        id: column
        x: 12
        y: 12
        width: podium.width - 24
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            TournamentPodiumArrowButton {
                objectName: "tournament-final-podium-previous"
                icon: "chevron_left"
                active: podium.count >= 2 && podium.shownIndex >= 1
                onTriggered: podium.stepPage(-1)
            }
            Text {
                objectName: "tournament-final-podium-title"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: AppTexts.fill(qsTr("{place} место"), {"place": podium.shownPlace})
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 20
                font.weight: Font.Black
                color: TournamentViews.placeColor(podium.shownPlace, AppColors.dark, AppColors.primary)
            }
            TournamentPodiumArrowButton {
                objectName: "tournament-final-podium-next"
                icon: "chevron_right"
                active: podium.count > 1 && podium.shownIndex < podium.count - 1
                onTriggered: podium.stepPage(1)
            }
        }

        Item {
            id: viewport
            objectName: "tournament-final-podium-viewport"
            Layout.fillWidth: true
            Layout.preferredHeight: podium.viewportHeight
            clip: true

            Repeater {
                id: pageRepeater
                model: podium.pages
                delegate: Item {
                    id: page
                    required property var modelData
                    required property int index
                    readonly property real distance: Math.min(1, Math.abs(podium.position - page.index))
                    readonly property real inset: podium.compact ? 4 : 8
                    readonly property real naturalHeight: card.implicitHeight
                    objectName: "tournamentFinalPodiumPage" + page.index
                    x: (viewport.width - podium.pageWidth) / 2 + (page.index - podium.position) * podium.pageWidth
                    width: podium.pageWidth
                    height: podium.compact ? card.implicitHeight : viewport.height
                    opacity: 1 - 0.16 * page.distance
                    scale: 1 - 0.055 * page.distance
                    onNaturalHeightChanged: podium.scheduleMeasure()
                    TournamentPodiumCard {
                        id: card
                        x: page.inset
                        width: page.width - 2 * page.inset
                        height: podium.compact ? implicitHeight : page.height
                        entry: page.modelData
                        podiumPlace: page.modelData.podiumPlace !== undefined ? page.modelData.podiumPlace : 1
                        current: page.index === podium.shownIndex
                        compact: podium.compact
                        windowWidth: podium.windowWidth
                    }
                }
            }
            // The handlers lie over the pages, so they see every press first
            // and let it through to the cards below.
            Item {
                objectName: "tournament-final-podium-gestures"
                anchors.fill: parent
                z: 2
                // Wide: the pages follow a drag and snap to the nearest one.
                DragHandler {
                    id: drag
                    enabled: !podium.compact && podium.count > 1
                    target: null
                    yAxis.enabled: false
                    // The translation may move before the handler reports
                    // itself active: the gesture counts from its activation.
                    function follow() {
                        if (podium.pageWidth <= 0)
                            return;
                        podium.position = Math.max(0, Math.min(podium.count - 1,
                                                               podium.dragStartPosition - drag.translation.x / podium.pageWidth));
                        podium.index = Math.round(podium.position);
                    }
                    onActiveChanged: {
                        if (drag.active) {
                            // A step under way counts as taken.
                            podium.dragFromIndex = podium.index;
                            slide.stop();
                            podium.dragStartPosition = podium.position;
                            podium.dragging = true;
                            drag.follow();
                            return;
                        }
                        if (!podium.dragging)
                            return;
                        podium.dragging = false;
                        // A fifth of a page is enough to turn it.
                        const moved = podium.pageWidth > 0 ? -drag.translation.x / podium.pageWidth : 0;
                        const from = podium.dragFromIndex;
                        const target = Math.abs(moved) >= 0.2
                            ? TournamentViews.podiumStepTarget(from, moved > 0 ? 1 : -1, podium.count)
                            : from;
                        podium.index = target;
                        podium.slideTo(target);
                    }
                    onTranslationChanged: {
                        if (podium.dragging)
                            drag.follow();
                    }
                }
                // Compact: a swipe listener that lets presses through to the cards.
                PointHandler {
                    id: swipe
                    enabled: podium.compact
                    onActiveChanged: {
                        if (swipe.active) {
                            podium.tracking = true;
                            podium.swipeStart = swipe.point.pressPosition;
                            podium.swipeLast = swipe.point.position;
                            return;
                        }
                        if (!podium.tracking)
                            return;
                        podium.tracking = false;
                        const step = TournamentViews.podiumSwipeStep(podium.swipeStart.x, podium.swipeStart.y,
                                                                     podium.swipeLast.x, podium.swipeLast.y);
                        if (step !== 0)
                            podium.stepPage(step);
                    }
                    onPointChanged: {
                        if (swipe.active)
                            podium.swipeLast = swipe.point.position;
                    }
                    onCanceled: podium.tracking = false
                }
            }
        }

        Row {
            objectName: "tournament-final-podium-dots"
            Layout.alignment: Qt.AlignHCenter
            visible: podium.count > 1
            spacing: 6
            Repeater {
                model: podium.pages
                delegate: TournamentPodiumPageDot {
                    required property var modelData
                    required property int index
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    current: index === podium.shownIndex
                    tone: TournamentViews.placeColor(modelData.place !== undefined ? modelData.place : 1, AppColors.dark,
                                                     AppColors.primary)
                }
            }
        }
    }
}
