import QtQuick
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// One statistic of the round as a card: the icon on a faint tint, the
// value scaled down to fit, the label. Text grows at most to 1.18.
Rectangle {
    // Its texts take the app's text scale themselves, within their caps.
    AppTextScale.factor: 1
    id: card
    // {icon, value, label, caption}
    property var stat: ({})
    property var palette: TournamentViews.palette(AppColors.dark)
    property real systemTextScale: card.AppScopes.layoutScope ? card.AppScopes.layoutScope.textScale : 1
    readonly property real textScale: TournamentViews.textScaleWithin(card.systemTextScale, 1.18)

    implicitHeight: Math.max(56, row.implicitHeight + 16)
    radius: 14
    gradient: Gradient {
        GradientStop { position: 0; color: card.palette.cardGradient[0] }
        GradientStop { position: 1; color: card.palette.cardGradient[1] }
    }
    border.color: card.palette.cardBorder
    border.width: 1

    RowLayout {
        id: row
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: card.width - 20
        spacing: 10
        Rectangle {
            Layout.preferredWidth: 34
            Layout.preferredHeight: 34
            radius: 10
            color: Qt.alpha(AppColors.primary, AppColors.dark ? 0.18 : 0.12)
            AppIcon {
                anchors.centerIn: parent
                name: card.stat.icon !== undefined ? card.stat.icon : ""
                size: 18
                color: AppColors.primary
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Text {
                objectName: "tournament-round-stat-value"
                Layout.fillWidth: true
                text: card.stat.value !== undefined ? card.stat.value : ""
                textFormat: Text.PlainText
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 10
                font.pixelSize: Math.round(18 * card.textScale)
                font.weight: Font.Black
                maximumLineCount: 1
                color: card.palette.text
            }
            Text {
                objectName: "tournament-round-stat-label"
                Layout.fillWidth: true
                text: card.stat.label !== undefined ? card.stat.label : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: Math.round(12 * card.textScale)
                color: card.palette.mutedText
            }
        }
    }
}
