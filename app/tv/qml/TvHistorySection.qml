pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Tv
import Qt5Compat.GraphicalEffects

// "Продолжить просмотр": one large card at a time with its neighbours
// peeking at both sides, position dots on the left and arrows on the right.
TvSectionPanel {
    id: section
    required property TvHomeScreenState homeState
    readonly property var cards: section.homeState.historyCards
    readonly property int count: section.cards.length
    readonly property int current: Math.max(0, Math.min(section.homeState.historyIndex, section.count - 1))
    readonly property real rowHeight: FormFactor.tvScaledAt(FormFactor.tvUiScale, 302, 350, 250)

    objectName: "tvHomeHistorySection"
    icon: "play_circle_filled"
    title: qsTr("Продолжить просмотр")

    function control(name) {
        if (name === "tvHomeHistorySection")
            return section;
        if (name === "tvHomeRecentCarousel")
            return stage.visible ? largeCard : null;
        return null;
    }

    trailing: BusyIndicator {
        visible: section.homeState.historyLoading
        running: visible
        width: 18
        height: 18
    }

    TvMessagePanel {
        visible: section.count === 0 && !section.homeState.historyLoading
        width: parent.width
        heading: qsTr("История пока пустая")
        body: qsTr("После первого просмотра здесь появятся быстрые карточки для продолжения.")
    }
    BusyIndicator {
        visible: section.count === 0 && section.homeState.historyLoading
        running: visible
        width: 28
        height: 28
        anchors.horizontalCenter: parent.horizontalCenter
    }

    Item {
        id: stageRow
        visible: section.count > 0
        width: parent.width
        height: visible ? section.rowHeight : 0
        readonly property real dotsWidth: FormFactor.tvScaledAt(FormFactor.tvUiScale, 24, 30, 18)
        readonly property real gap: FormFactor.tvScaledAt(FormFactor.tvUiScale, 16, 20, 12)
        readonly property real sideControls: FormFactor.tvScaledAt(FormFactor.tvUiScale, 64, 74, 52)

        Column {
            width: stageRow.dotsWidth
            anchors.verticalCenter: parent.verticalCenter
            Repeater {
                model: section.count
                Item {
                    id: dot
                    required property int index
                    width: stageRow.dotsWidth
                    height: (dot.index === section.current ? 24 : 8) + 2 * FormFactor.tvScaledAt(FormFactor.tvUiScale, 4, 5, 3)
                    Rectangle {
                        anchors.centerIn: parent
                        width: dot.index === section.current ? 8 : 6
                        height: dot.index === section.current ? 24 : 8
                        radius: width / 2
                        color: dot.index === section.current ? AppColors.primary : AppColors.outline
                        Behavior on width { NumberAnimation { duration: 150 } }
                        Behavior on height { NumberAnimation { duration: 150 } }
                        Behavior on color { ColorAnimation { duration: 150 } }
                    }
                }
            }
        }

        Item {
            id: stage
            x: stageRow.dotsWidth + stageRow.gap
            width: stageRow.width - x - stageRow.gap - stageRow.sideControls
            height: stageRow.height
            readonly property var geometry: section.homeState.historyStage(stage.width)
            readonly property var card: section.count > 0 ? section.cards[section.current] : null

            Repeater {
                model: [section.current - 1, section.current + 1]
                Item {
                    id: side
                    required property int modelData
                    readonly property bool leading: side.modelData < section.current
                    objectName: "tvHistorySideCard" + (side.leading ? "Left" : "Right")
                    visible: side.modelData >= 0 && side.modelData < section.count
                    width: stage.geometry.sideWidth
                    height: stage.height - 2 * stage.geometry.sideInset
                    y: stage.geometry.sideInset
                    x: side.leading ? 0 : stage.width - side.width
                    opacity: 0.46
                    Behavior on opacity { NumberAnimation { duration: 160 } }
                    scale: 0.94
                    transformOrigin: side.leading ? Item.Left : Item.Right
                    RoundedClip {
                        anchors.fill: parent
                        radius: 28
                        Rectangle { anchors.fill: parent; color: AppColors.surface }
                        // The neighbour's picture, softly blurred: a still
                        // picture blurred once, not every frame.
                        AppImage {
                            id: sidePicture
                            anchors.fill: parent
                            visible: false
                            source: side.visible ? section.cards[side.modelData].picture : ""
                            decodeWidth: Math.round(side.width * Math.min(Math.max(Screen.devicePixelRatio, 1),
                                                                          FormFactor.isTv ? 1.4 : 1.8))
                        }
                        GaussianBlur {
                            objectName: side.objectName + "Blur"
                            anchors.fill: parent
                            visible: side.visible && sidePicture.source !== ""
                            source: sidePicture
                            deviation: 1.8
                            radius: 5
                            samples: 11
                            cached: sidePicture.ready
                        }
                        // From black at the outer edge to the surface at the inner one.
                        Rectangle {
                            objectName: side.objectName + "Shade"
                            anchors.fill: parent
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0; color: side.leading ? Qt.rgba(0, 0, 0, 0.42) : Qt.alpha(AppColors.surface, 0.52) }
                                GradientStop { position: 1; color: side.leading ? Qt.alpha(AppColors.surface, 0.52) : Qt.rgba(0, 0, 0, 0.42) }
                            }
                        }
                        Text {
                            anchors.bottom: parent.bottom
                            anchors.bottomMargin: 18
                            x: side.leading ? 18 : 28
                            width: parent.width - 46
                            horizontalAlignment: side.leading ? Text.AlignLeft : Text.AlignRight
                            text: side.visible ? section.cards[side.modelData].title : ""
                            maximumLineCount: 4
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                            lineHeight: 1.05
                            font.weight: Font.Black
                            color: Qt.rgba(1, 1, 1, 0.86)
                        }
                    }
                    // The large card lies over most of this card: a press there is the
                    // large card's alone (both handlers would take it), told at the press.
                    TapHandler {
                        id: sideTap
                        property bool pressOnLargeCard: false
                        onPressedChanged: {
                            if (sideTap.pressed) {
                                const at = side.mapToItem(largeCard, sideTap.point.position.x, sideTap.point.position.y);
                                sideTap.pressOnLargeCard = largeCard.contains(at);
                            }
                        }
                        onTapped: {
                            if (!sideTap.pressOnLargeCard)
                                section.homeState.moveHistory(side.leading ? -1 : 1);
                        }
                    }
                }
            }

            FocusableTapCard {
                id: largeCard
                objectName: "tvHomeRecentCarousel"
                width: stage.geometry.cardWidth
                height: stage.height
                anchors.horizontalCenter: parent.horizontalCenter
                borderRadius: 34
                focusScale: 1.006
                focusable: true
                tapAction: stage.card && stage.card.pressable ? function() { section.homeState.openHistoryCard(); } : null
                focusedAction: function() { section.homeState.historyCardFocused(); }
                Keys.onPressed: (event) => {
                    if (section.homeState.onHistoryKey(event.key))
                        event.accepted = true;
                }
                SoftShadow {
                    objectName: "tvHistoryCardShadow"
                    width: largeCard.width
                    height: largeCard.height
                    cornerRadius: 32
                    color: AppColors.primary
                    shadowOpacity: 0.24
                    blurRadius: 18
                    offsetY: 6
                }
                RoundedClip {
                    objectName: "tvHistoryCardClip"
                    width: largeCard.width
                    height: largeCard.height
                    radius: 32
                    Rectangle { anchors.fill: parent; color: AppColors.surface }
                    AppIcon {
                        visible: !stage.card || stage.card.picture === ""
                        anchors.centerIn: parent
                        name: "play_circle_outline"
                        size: FormFactor.tvScaledAt(FormFactor.tvUiScale, 44, 54, 34)
                        color: AppColors.surfaceForegroundVariant
                    }
                    TvPosterPicture {
                        objectName: "tvHistoryCardPicture"
                        anchors.fill: parent
                        visible: stage.card !== null && stage.card.picture !== ""
                        source: stage.card ? stage.card.picture : ""
                        decodeWidth: Math.round(largeCard.width * Math.min(Math.max(Screen.devicePixelRatio, 1),
                                                                           FormFactor.isTv ? 1.6 : 2.0))
                    }
                    Rectangle {
                        anchors.fill: parent
                        gradient: Gradient {
                            GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, 0.05) }
                            GradientStop { position: 0.44; color: Qt.rgba(0, 0, 0, 0.26) }
                            GradientStop { position: 0.78; color: Qt.rgba(0, 0, 0, 0.74) }
                            GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.90) }
                        }
                    }
                    Rectangle {
                        anchors.centerIn: parent
                        width: FormFactor.tvScaledAt(FormFactor.tvUiScale, 70, 82, 58)
                        height: width
                        radius: width / 2
                        color: Qt.rgba(1, 1, 1, 0.84)
                        AppIcon { anchors.centerIn: parent; name: "play_arrow"; size: FormFactor.tvScaledAt(FormFactor.tvUiScale, 42, 50, 34); color: "black" }
                    }
                    Column {
                        x: FormFactor.tvScaledAt(FormFactor.tvUiScale, 28, 34, 20)
                        width: parent.width - 2 * x
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: FormFactor.tvScaledAt(FormFactor.tvUiScale, 22, 28, 16)
                        spacing: 0
                        Text {
                            objectName: "tvHistoryCardTitle"
                            width: parent.width
                            text: stage.card ? stage.card.title : ""
                            maximumLineCount: 2
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                            font.weight: Font.Black
                            font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 28, 34, 22)
                            lineHeight: 1.02
                            color: "white"
                        }
                        Item { width: 1; height: FormFactor.tvScaledAt(FormFactor.tvUiScale, 8, 10, 6) }
                        Text {
                            objectName: "tvHistoryCardEpisode"
                            width: parent.width
                            text: stage.card ? stage.card.episodeLabel : ""
                            elide: Text.ElideRight
                            font.weight: Font.ExtraBold
                            color: Qt.rgba(1, 1, 1, 0.86)
                        }
                        Item { width: 1; height: FormFactor.tvScaledAt(FormFactor.tvUiScale, 14, 18, 10) }
                        Rectangle {
                            width: parent.width
                            height: FormFactor.tvScaledAt(FormFactor.tvUiScale, 6, 7, 4)
                            radius: height / 2
                            color: Qt.rgba(1, 1, 1, 0.22)
                            Rectangle {
                                width: parent.width * (stage.card ? stage.card.progress : 0)
                                height: parent.height
                                radius: height / 2
                                color: AppColors.primary
                            }
                        }
                        Item { width: 1; height: FormFactor.tvScaledAt(FormFactor.tvUiScale, 8, 10, 5) }
                        Text {
                            objectName: "tvHistoryCardResume"
                            width: parent.width
                            text: stage.card ? stage.card.resumeLabel : ""
                            elide: Text.ElideRight
                            font.weight: Font.ExtraBold
                            color: Qt.rgba(1, 1, 1, 0.86)
                        }
                    }
                }
                Rectangle {
                    objectName: "tvHistoryCardBorder"
                    width: largeCard.width
                    height: largeCard.height
                    radius: 32
                    color: "transparent"
                    border.width: 1.7
                    border.color: AppColors.primary
                }
            }
        }

        Column {
            x: stageRow.width - stageRow.sideControls
            width: stageRow.sideControls
            anchors.verticalCenter: parent.verticalCenter
            spacing: FormFactor.tvScaledAt(FormFactor.tvUiScale, 10, 14, 8)
            Repeater {
                model: [-1, 0, 1]
                Item {
                    id: control
                    required property int modelData
                    readonly property bool enabledStep: control.modelData < 0 ? section.current > 0
                                                                              : section.current < section.count - 1
                    // A step that leads nowhere is disabled, and dimmed as such.
                    enabled: control.modelData === 0 || control.enabledStep
                    width: stageRow.sideControls
                    height: control.modelData === 0 ? counter.height : FormFactor.tvScaledAt(FormFactor.tvUiScale, 52, 60, 44)
                    Rectangle {
                        visible: control.modelData !== 0
                        width: FormFactor.tvScaledAt(FormFactor.tvUiScale, 52, 60, 44)
                        height: width
                        radius: width / 2
                        anchors.centerIn: parent
                        color: AppColors.surface
                        opacity: control.enabledStep ? 1 : 0.34
                        Behavior on opacity { NumberAnimation { duration: 140 } }
                        AppIcon {
                            anchors.centerIn: parent
                            name: control.modelData < 0 ? "chevron_left" : "chevron_right"
                            size: FormFactor.tvScaledAt(FormFactor.tvUiScale, 34, 40, 28)
                            color: AppColors.primaryText
                        }
                        TapHandler {
                            enabled: control.enabledStep
                            onTapped: section.homeState.moveHistory(control.modelData)
                        }
                    }
                    Rectangle {
                        id: counter
                        visible: control.modelData === 0
                        anchors.centerIn: parent
                        width: counterText.implicitWidth + 16
                        height: counterText.implicitHeight + 10
                        radius: height / 2
                        color: AppColors.surface
                        Text {
                            id: counterText
                            objectName: "tvHistoryCounter"
                            anchors.centerIn: parent
                            text: (section.current + 1) + "/" + section.count
                            font.weight: Font.Black
                            color: AppColors.surfaceForeground
                        }
                    }
                }
            }
        }
    }
}
