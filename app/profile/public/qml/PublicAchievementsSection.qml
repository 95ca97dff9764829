pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Profile
import Quorvinel.Profile.Public
import Quorvinel.Profile.Views

// Another user's achievements: the points, a strip of the achievements, the
// current rank and the "Все" / "Топ" shortcuts. Fixed sizes; the padding is
// the caller's.
Item {
    id: section
    objectName: "publicAchievementsSection"
    required property PublicProfileState screenState
    property real padding: 16
    readonly property var record: section.screenState.achievements
    readonly property bool hasRecord: section.record !== undefined && section.record !== null
    readonly property bool hasRank: section.hasRecord && section.record.currentRank !== undefined
                                    && section.record.currentRank !== null
    readonly property int achievementCount: section.hasRecord ? section.record.achievements.length : 0
    readonly property int catalogueCount: section.hasRecord ? section.record.catalogueSize : 0
    readonly property string mode: section.screenState.achievementsLoading && !section.hasRecord ? "progress"
                                 : !section.hasRecord || (section.achievementCount === 0 && section.catalogueCount === 0
                                                          && !section.hasRank) ? "none" : "card"
    readonly property bool allEnabled: section.achievementCount > 0 || section.catalogueCount > 0
    readonly property real tile: 64

    visible: section.mode !== "none"
    implicitHeight: section.mode === "progress" ? 4 : section.mode === "card" ? card.implicitHeight : 0

    ProgressBar {
        objectName: "publicAchievementsProgress"
        visible: section.mode === "progress"
        width: section.width
        indeterminate: true
    }

    PublicProfileSectionCard {
        id: card
        visible: section.mode === "card"
        width: section.width
        padding: section.padding
        backdrop: {
            // Read first, so the binding follows every rebuild.
            if (section.screenState.buildGeneration < 0) return false;
            return section.screenState.cardsUnderBackdrop();
        }

        Column {
            width: parent.width
            spacing: 12
            Row {
                width: parent.width
                Text {
                    width: parent.width - pointsText.width
                    text: qsTr("Достижения")
                    color: AppColors.surfaceForeground
                    font.pixelSize: 17
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                }
                Text {
                    id: pointsText
                    objectName: "publicAchievementsPoints"
                    text: AppTexts.fill(qsTr("Очки: {points}"), { points: section.hasRecord ? section.record.points : 0 })
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: 13
                }
            }
            ListView {
                objectName: "publicAchievementsStrip"
                visible: section.achievementCount > 0
                width: parent.width
                height: section.tile
                orientation: ListView.Horizontal
                spacing: 8
                clip: true
                model: section.hasRecord ? section.record.achievements : []
                delegate: Rectangle {
                    id: tileItem
                    required property var modelData
                    required property int index
                    objectName: "publicAchievementTile-" + tileItem.index
                    width: section.tile
                    height: section.tile
                    radius: 12
                    color: AppColors.inputFill
                    clip: true
                    readonly property string image: tileItem.modelData.imageUrl !== undefined ? tileItem.modelData.imageUrl : ""
                    RoundedClip {
                        anchors.fill: parent
                        radius: parent.radius
                        AppImage {
                            id: picture
                            anchors.fill: parent
                            visible: tileItem.image !== "" && !picture.failed
                            source: tileItem.image
                            fillMode: Image.PreserveAspectCrop
                            decodeWidth: 128
                        }
                    }
                    AppIcon {
                        objectName: "publicAchievementTrophy"
                        anchors.centerIn: parent
                        visible: !picture.visible
                        name: "emoji_events"
                        size: section.tile / 2
                        color: AppColors.primaryText
                    }
                    TapHandler { onTapped: detailSheet.openFor(tileItem.modelData) }
                }
            }
            Row {
                width: parent.width
                spacing: 10
                Item {
                    width: parent.width - actions.width - 10
                    height: Math.max(badge.implicitHeight, actions.implicitHeight)
                    UserRankBadge {
                        id: badge
                        objectName: "publicAchievementsRankBadge"
                        visible: section.hasRank
                        rank: section.hasRank ? section.record.currentRank : null
                        variant: "profile"
                        caption: "Текущее звание"
                        showThreshold: true
                        maximumWidth: parent.width
                        TapHandler { onTapped: ladderSheet.openWith(section.record) }
                    }
                }
                Column {
                    id: actions
                    spacing: 6
                    ProfileActionChip {
                        objectName: "publicAllAchievementsButton"
                        icon: "list"
                        label: "Все"
                        enabled: section.allEnabled
                        opacity: section.allEnabled ? 1 : 0.45
                        action: section.allEnabled ? function() { allSheet.openWith(section.record); } : null
                    }
                    ProfileActionChip {
                        objectName: "publicAchievementsTopButton"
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
