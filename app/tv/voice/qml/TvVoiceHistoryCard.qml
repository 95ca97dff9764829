import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images

// One title of the voice-over history: its picture with the episode badge,
// the title, what was watched, the progress and how long ago.
FocusableTapCard {
    id: card
    property var entry: ({})
    // A size at the TV interface scale, as every size of the card is.
    function scaled(value: real): real {
        return FormFactor.tvScaledAt(FormFactor.tvUiScale, value, value * 1.18, value * 0.72);
    }

    borderRadius: FormFactor.tvScaledAt(FormFactor.tvUiScale, 22, 26, 16)
    focusScale: 1.035
    focusable: true

    Rectangle {
        id: box
        anchors.fill: parent
        radius: card.radius
        color: AppColors.surface
        border.width: 1
        border.color: Qt.rgba(AppColors.surfaceForeground.r, AppColors.surfaceForeground.g,
                              AppColors.surfaceForeground.b, 0.10)
        clip: true
        FocusRing {
            z: 10
            shown: card.activeFocus
            anchors.margins: 0
            border.width: 3
        }

        // The picture reaches the box's rounded top corners, cut round: the
        // box's clip cuts square. The round clip's lower corners fall below
        // the picture, cut off by it.
        Item {
            id: picture
            width: parent.width
            height: parent.height * 0.58
            clip: true
            RoundedClip {
                objectName: "tv-voice-history-picture-clip"
                width: parent.width
                height: parent.height + box.radius
                radius: box.radius
                Rectangle {
                    width: parent.width
                    height: picture.height
                    color: "#101826"
                    AppIcon {
                        anchors.centerIn: parent
                        visible: (card.entry.image || "") === ""
                        name: "record_voice_over"
                        size: card.scaled(48)
                        color: Qt.rgba(1, 1, 1, 0.5)
                    }
                    AppImage {
                        anchors.fill: parent
                        visible: source !== ""
                        source: card.entry.image || ""
                        error: Component {
                            Rectangle {
                                color: "#101826"
                                AppIcon {
                                    anchors.centerIn: parent
                                    name: "broken_image"
                                    size: FormFactor.tvScaledAt(FormFactor.tvUiScale, 40, 40 * 1.18, 40 * 0.72)
                                    color: Qt.rgba(1, 1, 1, 0.5)
                                }
                            }
                        }
                    }
                    Rectangle {
                        anchors.fill: parent
                        gradient: Gradient {
                            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.06) }
                            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.46) }
                        }
                    }
                    Rectangle {
                        objectName: "tvVoiceHistoryCardBadge"
                        x: FormFactor.tvScaledAt(FormFactor.tvUiScale, 12, 14, 8)
                        y: x
                        width: badgeRow.implicitWidth + card.scaled(16)
                        height: card.scaled(32)
                        radius: card.scaled(12)
                        color: Qt.rgba(0, 0, 0, 0.62)
                        Row {
                            id: badgeRow
                            anchors.centerIn: parent
                            spacing: card.scaled(6)
                            AppIcon { name: "play_circle"; size: card.scaled(18); color: "white"; anchors.verticalCenter: parent.verticalCenter }
                            Text {
                                text: card.entry.badge || ""
                                color: "white"
                                font.pixelSize: card.scaled(14)
                                font.weight: Font.Bold
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                    }
                }
            }
        }
        Column {
            anchors.top: picture.bottom
            anchors.topMargin: card.scaled(10)
            x: card.scaled(14)
            width: parent.width - 2 * x
            spacing: card.scaled(6)
            Text {
                width: parent.width
                text: card.entry.title || ""
                color: AppColors.surfaceForeground
                font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 17, 20, 14)
                font.weight: Font.Bold
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
            }
            Text {
                objectName: "tvVoiceHistoryCardSubtitle"
                width: parent.width
                text: card.entry.subtitle || ""
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 14, 16, 12)
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
            }
            Rectangle {
                width: parent.width
                height: FormFactor.tvScaledAt(FormFactor.tvUiScale, 5, 6, 4)
                radius: height / 2
                color: Qt.rgba(AppColors.surfaceForeground.r, AppColors.surfaceForeground.g,
                               AppColors.surfaceForeground.b, 0.14)
                Rectangle {
                    width: parent.width * (card.entry.fraction || 0)
                    height: parent.height
                    radius: parent.radius
                    color: AppColors.primary
                }
            }
            Row {
                spacing: card.scaled(6)
                AppIcon { objectName: "tvVoiceHistoryCardAgeIcon"; name: "history"; size: card.scaled(16); color: AppColors.surfaceForegroundVariant; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    text: card.entry.age || ""
                    color: AppColors.surfaceForegroundVariant
                    font.pixelSize: FormFactor.tvScaledAt(FormFactor.tvUiScale, 13, 15, 11)
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }
}
