pragma ComponentBehavior: Bound

import QtQuick
import Quorvinel.Core.Ui

// A recommendation in a message: the header, then one row per title (at
// most 5) that opens the title. `card` is the view map of the attachment's
// items; with no title left the card takes no room at all.
Item {
    id: cardView
    objectName: "animeRecommendationCard"
    property var card: ({})
    property color textColor: AppColors.surfaceForeground
    property color secondaryColor: AppColors.surfaceForegroundVariant
    property real maxWidth: 390
    readonly property var titles: (cardView.card && cardView.card.titles) ? cardView.card.titles : []
    signal opened(int index)

    width: cardView.titles.length > 0 ? Math.min(cardView.maxWidth, 390) : 0
    height: cardView.titles.length > 0 ? frame.height : 0
    visible: cardView.titles.length > 0

    // A faint blurred shadow under the card.
    SoftShadow {
        objectName: "recommendationCardShadow"
        width: frame.width
        height: frame.height
        blurRadius: 8
        cornerRadius: 18
        shadowOpacity: 0.08
        offsetY: 2
    }
    Rectangle {
        id: frame
        width: cardView.width
        height: content.implicitHeight
        radius: 18
        color: AppColors.card
        border.width: 1
        border.color: Qt.alpha(AppColors.outlineVariant, 0.9)
        clip: true

        Column {
            id: content
            width: parent.width

            Row {
                x: 12
                height: 52
                spacing: 10
                Rectangle {
                    width: 28
                    height: 28
                    radius: 9
                    anchors.verticalCenter: parent.verticalCenter
                    color: Qt.alpha(AppColors.primary, 0.14)
                    AppIcon {
                        anchors.centerIn: parent
                        name: "auto_awesome"
                        size: 16
                        color: AppColors.primaryText
                    }
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        objectName: "animeRecommendationCardTitle"
                        width: frame.width - 62
                        text: cardView.card.header || ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.weight: Font.Bold
                        font.pixelSize: 14
                        color: cardView.textColor
                    }
                    Text {
                        objectName: "animeRecommendationCardSubtitle"
                        visible: text !== ""
                        text: cardView.card.subtitle || ""
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: cardView.secondaryColor
                    }
                }
            }
            Rectangle { width: parent.width; height: 1; color: AppColors.outlineVariant }

            Repeater {
                model: cardView.titles
                delegate: Item {
                    id: row
                    required property var modelData
                    required property int index
                    objectName: "anime-recommendation-message-" + row.modelData.postId
                    width: frame.width
                    height: 88

                    // Inset and rounded, so the last row's tint stays inside
                    // the card's rounded corners (the clip is rectangular).
                    Rectangle {
                        objectName: "recommendationRowTint"
                        anchors.fill: parent
                        anchors.margins: 4
                        radius: 12
                        color: rowArea.containsMouse ? Qt.alpha(AppColors.primary, 0.06) : "transparent"
                    }
                    RecommendationPoster {
                        id: rowPoster
                        x: 12
                        y: 8
                        width: 52
                        height: 72
                        radius: 11
                        decodeWidth: 120
                        decodeHeight: 166
                        source: row.modelData.posterUrl
                    }
                    Column {
                        x: rowPoster.x + rowPoster.width + 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: row.width - x - 36
                        spacing: 4
                        Text {
                            width: parent.width
                            text: row.modelData.title
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            lineHeight: 1.16
                            font.weight: Font.Bold
                            font.pixelSize: 14
                            color: cardView.textColor
                        }
                        Row {
                            spacing: 4
                            AppIcon {
                                name: "play_arrow"
                                size: 14
                                color: cardView.secondaryColor
                            }
                            Text {
                                width: row.width - rowPoster.width - 84
                                text: row.modelData.episodesLine
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                font.pixelSize: 12
                                color: cardView.secondaryColor
                            }
                        }
                    }
                    AppIcon {
                        x: row.width - 30
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron_right"
                        size: 18
                        color: cardView.secondaryColor
                    }
                    Rectangle {
                        visible: row.index < cardView.titles.length - 1
                        x: 76
                        y: row.height - 1
                        width: row.width - 76
                        height: 1
                        color: AppColors.outlineVariant
                    }
                    MouseArea {
                        id: rowArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        Accessible.role: Accessible.Button
                        Accessible.name: row.modelData.openLabel
                        onClicked: cardView.opened(row.index)
                    }
                }
            }
        }
    }
}
