pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Profile
import Quorvinel.Profile.Views

// The own profile's achievements: the points, a strip of the obtained
// achievements, the current rank and the two shortcuts. The compact form
// (inside the desktop hero) only uses smaller sizes.
Item {
    id: section
    objectName: "profileAchievementsSection"
    required property UserProfileScreenState screenState
    property bool compact: false
    property bool tv: FormFactor.isTv
    readonly property var record: section.screenState.achievements
    readonly property bool hasRecord: section.record !== undefined && section.record !== null
    readonly property bool hasRank: section.hasRecord && section.record.currentRank !== undefined
    readonly property bool hasCatalogue: section.hasRecord && section.record.catalogueSize > 0
    readonly property bool firstLoad: section.screenState.achievementsLoading && !section.hasRecord
    readonly property bool shown: section.hasRecord && (section.hasCatalogue || section.hasRank)
    readonly property real tile: section.compact ? 52 : 64

    function openAllAchievements() {
        if (section.hasCatalogue) allSheet.openWith(section.record);
    }
    function openRankLadder() {
        ladderSheet.openWith(section.record);
    }

    visible: section.firstLoad || section.shown
    implicitHeight: section.firstLoad ? 4 : section.shown ? card.implicitHeight : 0

    ProgressBar {
        objectName: "achievementsProgress"
        visible: section.firstLoad
        width: section.width
        indeterminate: true
    }

    ProfileSectionCard {
        id: card
        visible: section.shown
        width: section.width
        padding: section.compact ? 12 : 16

        Column {
            width: parent.width
            spacing: section.compact ? 8 : 12
            Row {
                width: parent.width
                Text {
                    width: parent.width - pointsText.width
                    text: qsTr("Достижения")
                    color: AppColors.surfaceForeground
                    font.pixelSize: section.compact ? 15 : 17
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                }
                Text {
                    id: pointsText
                    objectName: "achievementsPoints"
                    text: AppTexts.fill(qsTr("Очки: {points}"), { points: section.hasRecord ? section.record.points : 0 })
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: section.compact ? 12 : 13
                }
            }
            ListView {
                id: strip
                objectName: "achievementsStrip"
                visible: section.hasRecord && section.record.achievements.length > 0
                width: parent.width
                height: section.tile
                orientation: ListView.Horizontal
                spacing: 8
                clip: true
                model: section.hasRecord ? section.record.achievements : []
                // A focused tile slides to 0.12 of the strip.
                function bringIntoView(target) {
                    const end = Math.max(0, strip.contentWidth - strip.width);
                    const wanted = Math.max(0, Math.min(end, target.x - 0.12 * (strip.width - target.width)));
                    stripScroll.stop();
                    stripScroll.to = strip.originX + wanted;
                    stripScroll.start();
                }
                NumberAnimation {
                    id: stripScroll
                    target: strip
                    property: "contentX"
                    duration: MotionPolicy.animationsEnabled ? 220 : 0
                    easing.type: Easing.Bezier
                    easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
                }
                delegate: Rectangle {
                    id: tileItem
                    required property var modelData
                    required property int index
                    objectName: "achievementTile-" + tileItem.index
                    width: section.tile
                    height: section.tile
                    radius: 12
                    color: AppColors.inputFill
                    scale: tileItem.activeFocus ? 1.01 : 1
                    activeFocusOnTab: section.tv
                    clip: true
                    RoundedClip {
                        anchors.fill: parent
                        radius: parent.radius
                        AppImage {
                            id: picture
                            anchors.fill: parent
                            visible: tileItem.modelData.imageUrl !== "" && !picture.failed
                            source: tileItem.modelData.imageUrl
                            fillMode: Image.PreserveAspectCrop
                            decodeWidth: 128
                        }
                    }
                    AppIcon {
                        anchors.centerIn: parent
                        visible: !picture.visible
                        name: "emoji_events"
                        size: section.tile / 2
                        color: AppColors.primaryText
                    }
                    onActiveFocusChanged: if (tileItem.activeFocus) strip.bringIntoView(tileItem)
                    Keys.onReturnPressed: detailSheet.openFor(tileItem.modelData)
                    TapHandler { onTapped: detailSheet.openFor(tileItem.modelData) }
                }
            }
            Row {
                width: parent.width
                spacing: 10
                Item {
                    width: parent.width - actions.width - 10
                    height: badge.implicitHeight
                    UserRankBadge {
                        id: badge
                        objectName: "achievementsRankBadge"
                        visible: section.hasRank
                        rank: section.hasRank ? section.record.currentRank : null
                        variant: "profile"
                        caption: "Текущее звание"
                        showThreshold: true
                        maximumWidth: parent.width
                        TapHandler { onTapped: section.openRankLadder() }
                    }
                }
                Column {
                    id: actions
                    objectName: "achievementsQuickActions"
                    spacing: 6
                    ProfileActionChip {
                        objectName: "allAchievementsButton"
                        icon: "list"
                        label: "Все"
                        opacity: section.hasCatalogue ? 1 : 0.45
                        action: section.hasCatalogue ? function() { section.openAllAchievements(); } : null
                    }
                    ProfileActionChip {
                        objectName: "achievementsTopButton"
                        icon: "leaderboard"
                        label: "Топ"
                        action: function() { section.screenState.openAchievementsTop(); }
                    }
                }
            }
        }
    }

    AchievementDetailSheet {
        id: detailSheet
        parent: Overlay.overlay
    }
    AllAchievementsSheet {
        id: allSheet
        parent: Overlay.overlay
        title: "Все достижения"
    }
    RankLadderSheet {
        id: ladderSheet
        parent: Overlay.overlay
    }
}
