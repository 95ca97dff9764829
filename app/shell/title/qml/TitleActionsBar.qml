import QtQuick
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Shell.Title

// The bar under the phone header: the list status, the rating with the
// title's score, and the way to the comments.
Rectangle {
    id: bar
    objectName: "mobile-anime-actions"
    property color accentColor: "#4A90FF"
    property string statusLabel
    property int statusCode: 0
    property bool busy: false
    property var ratingValue: null
    readonly property var rules: TitlePhoneRules.actionsBar(bar.ratingValue, bar.statusCode, bar.statusLabel,
                                                            AppSettings.fontScale)
    signal listRequested()
    signal ratingRequested()
    signal reviewRequested()

    radius: 13
    color: AppColors.surface
    border.width: 1
    border.color: Qt.alpha(bar.accentColor, 0.30)
    implicitHeight: bar.rules.height + 14

    Row {
        id: row
        x: 7
        y: 7
        width: bar.width - 14
        height: bar.rules.height
        readonly property real parts: row.width - 11
        ListStatusActionButton {
            width: row.parts * 52 / 100
            height: row.height
            label: bar.rules.statusLabel
            secondaryLine: bar.rules.subLabel
            statusCode: bar.statusCode
            inList: bar.rules.inList
            busy: bar.busy
            hasAction: !bar.busy
            onActionTriggered: bar.listRequested()
        }
        Item {
            width: 11
            height: row.height
            Rectangle {
                objectName: "mobile-anime-actions-separator"
                x: 5
                width: 1
                height: parent.height
                color: Qt.alpha(AppColors.outlineVariant, 0.65)
            }
        }
        TitleActionTile {
            objectName: "mobile-anime-rating-action"
            width: row.parts * 24 / 100
            height: row.height
            label: qsTr("Оценить")
            iconName: "star_border"
            value: bar.rules.scoreText
            valueColor: bar.rules.scoreColor !== "" ? bar.rules.scoreColor : "transparent"
            onActionTriggered: bar.ratingRequested()
        }
        TitleActionTile {
            objectName: "mobile-anime-review-action"
            width: row.parts * 24 / 100
            height: row.height
            label: qsTr("Отзыв")
            iconName: "rate_review"
            onActionTriggered: bar.reviewRequested()
        }
    }
}
