pragma ComponentBehavior: Bound
import QtQuick
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Profile.Views

// The scrolling list of achievement cards of one tab: earned or missing
// achievements, or the tab's empty text.
Item {
    id: list
    // AchievementItem records or maps of them.
    property var items: []
    property bool earned: true
    // The sheet lies on the app backdrop. Not named "on…": a host would set
    // such a name as a signal handler.
    property bool overBackdrop: false
    property string emptyText

    readonly property int count: list.items ? list.items.length : 0

    Text {
        objectName: "achievementListEmpty"
        visible: list.count === 0
        anchors.centerIn: parent
        width: Math.min(implicitWidth, list.width - 32)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: qsTr(list.emptyText)
        textFormat: Text.PlainText
        color: AppColors.surfaceForegroundVariant
        font.pixelSize: 14
    }

    AppListView {
        id: view
        objectName: "achievementList"
        anchors.fill: parent
        visible: list.count > 0
        spacing: 10
        model: list.count
        delegate: Item {
            id: row
            required property int index
            readonly property var item: RankCardRules.achievementOf(list.items[row.index])
            readonly property string picture: RankCardRules.achievementImageUrl(row.item, list.earned)
            readonly property bool pictureShown: row.picture.length > 0 && !image.failed
            width: view.width
            height: card.height

            Rectangle {
                id: card
                objectName: "achievementCard-" + row.index
                width: parent.width
                height: Math.max(62, textColumn.implicitHeight) + 24
                radius: 16
                color: AppColors.backdropCard(list.overBackdrop, AppColors.dark)
                border.width: 1
                border.color: AppColors.outlineVariant

                Rectangle {
                    id: tile
                    x: 12
                    y: 12
                    width: 62
                    height: 62
                    radius: 14
                    clip: true
                    color: AppColors.backdropCard(list.overBackdrop, AppColors.dark, 0.9, 0.84)
                    RoundedClip {
                        anchors.fill: parent
                        radius: parent.radius
                        AppImage {
                            id: image
                            objectName: "achievementPicture-" + row.index
                            anchors.fill: parent
                            visible: row.pictureShown
                            source: row.picture
                            fillMode: Image.PreserveAspectCrop
                            decodeWidth: 120
                            opacity: list.earned ? 1 : 0.68
                        }
                    }
                    RankTrophyIcon {
                        objectName: "achievementTrophy-" + row.index
                        anchors.centerIn: parent
                        visible: !row.pictureShown
                        filled: false
                        size: 28
                        color: AppColors.surfaceForegroundVariant
                    }
                }

                Column {
                    id: textColumn
                    x: tile.x + tile.width + 12
                    y: 12
                    width: card.width - x - 12
                    spacing: 4
                    Row {
                        width: parent.width
                        spacing: 8
                        Text {
                            width: parent.width - xpPill.width - 8
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr(row.item.name)
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: AppColors.surfaceForeground
                            font.pixelSize: 15
                            font.weight: Font.Bold
                        }
                        Rectangle {
                            id: xpPill
                            objectName: "achievementXp-" + row.index
                            anchors.verticalCenter: parent.verticalCenter
                            width: xpText.implicitWidth + 14
                            height: xpText.implicitHeight + 6
                            radius: height / 2
                            color: list.earned ? Qt.rgba(AppColors.primary.r, AppColors.primary.g, AppColors.primary.b, 0.16)
                                               : AppColors.backdropCard(list.overBackdrop, AppColors.dark, 0.88, 0.82)
                            Text {
                                id: xpText
                                anchors.centerIn: parent
                                text: row.item.points + " XP"
                                textFormat: Text.PlainText
                                color: list.earned ? AppColors.primaryText : AppColors.surfaceForegroundVariant
                                font.pixelSize: 12
                                font.weight: Font.Bold
                            }
                        }
                    }
                    Text {
                        objectName: "achievementDescription-" + row.index
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: row.item.description.trim().length > 0 ? qsTr(row.item.description)
                                                                     : qsTr("Описание пока не добавлено")
                        textFormat: Text.PlainText
                        color: AppColors.surfaceForegroundVariant
                        font.pixelSize: 13
                    }
                    Text {
                        objectName: "achievementStatus-" + row.index
                        text: list.earned ? qsTr("Получено") : qsTr("Ещё не получено")
                        textFormat: Text.PlainText
                        color: list.earned ? AppColors.primaryText : AppColors.surfaceForegroundVariant
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                    }
                }
            }
        }
    }
}
