import QtQuick
import QtQuick.Layouts
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Games.Tournaments

// One placement of one of the director's anime: poster, details, the place
// box; tinted and outlined in the mode's colour.
Rectangle {
    id: resultRow
    // directorResultVariant
    property var result: ({})
    property var palette: DirectorViews.palette(AppColors.dark)
    property bool compact: false
    property bool tappable: false
    signal tapped()
    readonly property bool worst: resultRow.result.mode === "worst"
    readonly property color modeColor: resultRow.worst ? resultRow.palette.worst : resultRow.palette.best
    readonly property string image: resultRow.result.image !== undefined ? resultRow.result.image : ""

    implicitHeight: Math.max(resultRow.compact ? 138 : 158, layout.implicitHeight + 20)
    radius: 18
    color: resultRow.palette.card
    border.color: Qt.alpha(resultRow.modeColor, 0.55)
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: Qt.alpha(resultRow.modeColor, 0.14) }
        GradientStop { position: 0.25; color: resultRow.palette.card }
    }

    component PlaceBox: Column {
        id: box
        property var result
        property var palette
        property color modeColor
        spacing: 2
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("МЕСТО")
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: box.palette.mutedText
        }
        Text {
            objectName: "director-result-place"
            anchors.horizontalCenter: parent.horizontalCenter
            text: box.result.place > 0 ? "#" + box.result.place : "—"
            textFormat: Text.PlainText
            font.pixelSize: 26
            font.weight: Font.Black
            color: box.modeColor
        }
        Text {
            objectName: "director-result-score"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: box.result.score > 0
            text: AppTexts.fill(qsTr("{score} очк."), {"score": box.result.score !== undefined ? box.result.score : 0})
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: box.palette.mutedText
        }
    }

    GridLayout {
        id: layout
        x: 10
        y: 10
        width: resultRow.width - 20
        columns: resultRow.compact ? 2 : (resultRow.tappable ? 4 : 3)
        columnSpacing: 12
        rowSpacing: 8

        Rectangle {
            Layout.preferredWidth: resultRow.compact ? 78 : 98
            Layout.preferredHeight: resultRow.compact ? 108 : 128
            Layout.alignment: Qt.AlignTop
            radius: 12
            clip: true
            color: resultRow.palette.posterPlaceholder
            AppIcon {
                objectName: "director-result-placeholder"
                anchors.centerIn: parent
                visible: resultRow.image === ""
                name: "live_tv"
                size: 30
                color: resultRow.palette.accent
            }
            RoundedClip {
                anchors.fill: parent
                radius: parent.radius
                AppImage {
                    anchors.fill: parent
                    visible: resultRow.image !== ""
                    source: resultRow.image
                    fillMode: Image.PreserveAspectCrop
                    alignmentY: -1
                }
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 6
            Row {
                spacing: 8
                Rectangle {
                    width: modeText.implicitWidth + 16
                    height: 22
                    radius: 11
                    color: Qt.alpha(resultRow.modeColor, 0.16)
                    Text {
                        id: modeText
                        objectName: "director-result-mode"
                        anchors.centerIn: parent
                        text: resultRow.worst ? qsTr("Худшее") : qsTr("Лучшее")
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        font.weight: Font.Bold
                        color: resultRow.modeColor
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: resultRow.result.yearsLabel !== undefined ? resultRow.result.yearsLabel : ""
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: resultRow.palette.mutedText
                }
            }
            Text {
                Layout.fillWidth: true
                text: resultRow.result.title !== undefined ? resultRow.result.title : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 16
                font.weight: Font.Bold
                color: resultRow.palette.text
            }
            Text {
                Layout.fillWidth: true
                visible: text !== ""
                text: resultRow.result.tournamentTitle !== undefined ? resultRow.result.tournamentTitle : ""
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: 12
                color: resultRow.palette.mutedText
            }
            Flow {
                Layout.fillWidth: true
                spacing: 6
                DirectorStatChip {
                    palette: resultRow.palette
                    icon: "how_to_vote"
                    text: AppTexts.fill(qsTr("{count} голосов"), {"count": resultRow.result.votes !== undefined ? resultRow.result.votes : 0})
                    chipColor: resultRow.palette.accent
                }
                DirectorStatChip {
                    palette: resultRow.palette
                    icon: "check"
                    text: AppTexts.fill(qsTr("{count} побед"), {"count": resultRow.result.wins !== undefined ? resultRow.result.wins : 0})
                    chipColor: resultRow.palette.best
                }
                DirectorStatChip {
                    palette: resultRow.palette
                    icon: "cancel"
                    text: AppTexts.fill(qsTr("{count} поражений"), {"count": resultRow.result.losses !== undefined ? resultRow.result.losses : 0})
                    chipColor: resultRow.palette.worst
                }
                DirectorStatChip {
                    objectName: "director-result-draws"
                    visible: resultRow.result.draws > 0
                    palette: resultRow.palette
                    icon: "drag_handle"
                    text: AppTexts.fill(qsTr("{count} ничьих"), {"count": resultRow.result.draws !== undefined ? resultRow.result.draws : 0})
                    chipColor: resultRow.palette.draw
                }
            }
        }
        PlaceBox {
            Layout.preferredWidth: resultRow.compact ? -1 : 92
            Layout.fillWidth: resultRow.compact
            Layout.columnSpan: resultRow.compact ? 2 : 1
            Layout.alignment: Qt.AlignVCenter
            result: resultRow.result
            palette: resultRow.palette
            modeColor: resultRow.modeColor
        }
        AppIcon {
            visible: resultRow.tappable && !resultRow.compact
            Layout.alignment: Qt.AlignVCenter
            name: "chevron_right"
            size: 22
            color: resultRow.palette.mutedText
        }
    }
    MouseArea {
        anchors.fill: parent
        enabled: resultRow.tappable
        cursorShape: resultRow.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: resultRow.tapped()
    }
}
