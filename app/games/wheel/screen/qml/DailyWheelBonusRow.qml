import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Games.Wheel

// One bonus: its reward, progress, status and the claim button.
Rectangle {
    id: row
    property var bonus: ({})
    property bool busy: false
    property var claimAction: null

    readonly property color accent: row.bonus.type === "ad" ? DailyWheelViews.rarityColor("epic")
                                    : row.bonus.type === "streak" ? DailyWheelViews.rarityColor("legendary") : AppColors.primary
    readonly property bool claimable: row.bonus.claimable === true
    readonly property bool requiresAd: row.bonus.requiresAd === true

    implicitHeight: column.implicitHeight + 24
    radius: 16
    color: Qt.alpha(row.accent, 0.08)
    border.width: 2
    border.color: Qt.alpha(row.accent, 0.6)

    Column {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
        spacing: 8
        Item {
            width: parent.width
            height: Math.max(40, texts.implicitHeight)
            Rectangle {
                id: iconCircle
                width: 40
                height: 40
                radius: 20
                anchors.verticalCenter: parent.verticalCenter
                color: Qt.alpha(row.accent, 0.16)
                AppIcon {
                    anchors.centerIn: parent
                    name: row.bonus.type === "ad" ? "play_circle_filled" : row.bonus.type === "streak" ? "whatshot" : "cake"
                    size: 22
                    color: row.accent
                }
            }
            Column {
                id: texts
                anchors { left: iconCircle.right; leftMargin: 10; right: pill.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                Text {
                    width: parent.width
                    text: qsTr(row.bonus.title || "")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    color: AppColors.surfaceForeground
                }
                Text {
                    width: parent.width
                    visible: text !== ""
                    text: qsTr(row.bonus.description || "")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    color: AppColors.surfaceForegroundVariant
                }
            }
            Rectangle {
                id: pill
                anchors { right: parent.right; verticalCenter: parent.verticalCenter }
                width: pillText.implicitWidth + 14
                height: 24
                radius: 12
                color: Qt.alpha(row.accent, 0.16)
                Text {
                    id: pillText
                    anchors.centerIn: parent
                    text: "+" + (row.bonus.spins || 0)
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: Font.Black
                    color: row.accent
                }
            }
        }
        DailyWheelProgressBar {
            objectName: "daily-wheel-bonus-bar"
            width: parent.width
            visible: (row.bonus.target || 0) > 0
            value: row.bonus.fraction || 0
            fill: row.accent
        }
        Item {
            width: parent.width
            height: claimButton.implicitHeight
            Text {
                objectName: "daily-wheel-bonus-status"
                anchors { left: parent.left; right: claimButton.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                text: row.bonus.claimed === true ? qsTr("Получено") : row.claimable ? qsTr("Доступно сейчас") : qsTr("Пока недоступно")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 13
                font.weight: Font.Bold
                color: row.claimable ? row.accent : AppColors.surfaceForegroundVariant
            }
            Button {
                id: claimButton
                objectName: "daily-wheel-bonus-claim-" + (row.bonus.key || "")
                anchors.right: parent.right
                enabled: row.claimAction !== null && row.claimAction !== undefined
                highlighted: true
                text: row.requiresAd ? qsTr("Смотреть") : qsTr("Забрать")
                contentItem: Row {
                    spacing: 6
                    Item {
                        width: 16
                        height: 16
                        anchors.verticalCenter: parent.verticalCenter
                        AppBusyIndicator {
                            objectName: "daily-wheel-bonus-spinner"
                            anchors.fill: parent
                            visible: row.busy
                            running: row.busy
                            // The label's ink: the ring stands on the primary colour.
                            color: AppColors.primaryForeground
                            strokeWidth: 2
                        }
                        AppIcon {
                            anchors.fill: parent
                            visible: !row.busy
                            name: row.requiresAd ? "play_arrow" : "card_giftcard"
                            size: 16
                            color: AppColors.primaryForeground
                        }
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: claimButton.text
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        font.weight: Font.Bold
                        color: AppColors.primaryForeground
                    }
                }
                // The filled button's hover and press tints, none where the
                // page holds its touch feedback.
                readonly property bool tints: claimButton.enabled && claimButton.AppTouchFeedback.shown
                background: Rectangle {
                    radius: 18
                    color: claimButton.tints && claimButton.down ? Qt.darker(AppColors.primary, 1.12)
                           : (claimButton.tints && claimButton.hovered ? Qt.lighter(AppColors.primary, 1.06)
                                                                       : AppColors.primary)
                    opacity: claimButton.enabled ? 1 : 0.45
                }
                onClicked: {
                    const claim = row.claimAction;
                    if (claim)
                        claim();
                }
            }
        }
    }
}
