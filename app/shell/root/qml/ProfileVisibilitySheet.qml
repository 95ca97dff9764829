pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui

// Who may see the profile: three choices in a modal sheet at the bottom.
// Closes with the tapped row's value (chosen), or with none when dismissed.
Popup {
    id: sheet
    objectName: "profileVisibilitySheet"
    // The account's value as shown: "public", "friends" or "private".
    property string current: "public"
    property string chosen: ""
    readonly property real screenWidth: sheet.parent ? sheet.parent.width : 0
    readonly property real screenHeight: sheet.parent ? sheet.parent.height : 0
    readonly property bool compact: sheet.screenWidth <= 360 || sheet.screenHeight <= 620
    readonly property real maxHeight: Math.min(720, Math.max(240, sheet.screenHeight * 0.88))

    readonly property var options: [
        { value: "public", icon: "visibility", label: qsTr("Показывать всем"),
          description: qsTr("Профиль доступен всем пользователям приложения.") },
        { value: "private", icon: "visibility_off", label: qsTr("Скрыть для всех"),
          description: qsTr("Профиль будет скрыт для всех, кроме вас и администрации.") },
        { value: "friends", icon: "people", label: qsTr("Показывать друзьям"),
          description: qsTr("Профиль смогут открыть только друзья, вы и администрация.") }
    ]

    function choose(value) {
        sheet.chosen = value;
        sheet.close();
    }

    modal: true
    dim: true
    padding: 0
    width: sheet.screenWidth
    height: Math.min(sheet.maxHeight, content.height + list.topMargin)
    x: 0
    y: sheet.screenHeight - sheet.height
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    // The barrier is made in this file's context: it reaches the sheet by id.
    // qmllint disable unqualified
    Overlay.modal: SheetBarrier { sheetPopup: sheet }
    // qmllint enable unqualified

    background: SheetGround { sheetPopup: sheet }

    // Dragged down far enough, it closes the sheet without a choice.
    Rectangle {
        objectName: "profileVisibilityDragHandle"
        z: 1
        anchors.horizontalCenter: parent.horizontalCenter
        y: 8
        width: 36
        height: 4
        radius: 2
        color: AppColors.outlineVariant
        DragHandler {
            target: null
            xAxis.enabled: false
            onActiveChanged: if (!active && centroid.scenePosition.y - centroid.scenePressPosition.y > 60) sheet.close()
        }
    }

    AppFlickable {
        id: list
        objectName: "profile-visibility-options-list"
        anchors.fill: parent
        interactive: list.contentHeight > list.height
        contentHeight: content.height
        readonly property real topMargin: sheet.compact ? 0 : 4
        readonly property real bottomMargin: 12

        Column {
            id: content
            x: 16
            y: list.topMargin
            width: list.width - 32
            bottomPadding: list.bottomMargin
            topPadding: 16

            Text {
                width: content.width
                text: qsTr("Видимость профиля")
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.pixelSize: 18
                font.weight: Font.Black
                wrapMode: Text.Wrap
            }
            Item { width: 1; height: 6 }
            Text {
                width: content.width
                text: qsTr("Выберите, кто может просматривать ваш профиль.")
                textFormat: Text.PlainText
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
            Item { width: 1; height: 10 }
            Repeater {
                model: sheet.options
                delegate: ItemDelegate {
                    id: row
                    required property var modelData
                    readonly property bool selected: row.modelData.value === sheet.current
                    objectName: "profile-visibility-option-" + row.modelData.value
                    width: content.width
                    padding: 0
                    topPadding: sheet.compact ? 4 : 8
                    bottomPadding: sheet.compact ? 4 : 8
                    onClicked: sheet.choose(row.modelData.value)
                    contentItem: Row {
                        spacing: sheet.compact ? 10 : 16
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: sheet.compact ? 30 : 40
                            name: row.modelData.icon
                            size: 24
                            color: AppColors.surfaceForeground
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            width: row.width - 40 - (sheet.compact ? 30 : 40) - 2 * (sheet.compact ? 10 : 16)
                            spacing: 2
                            Text {
                                width: parent.width
                                text: row.modelData.label
                                textFormat: Text.PlainText
                                color: AppColors.surfaceForeground
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                                elide: Text.ElideRight
                            }
                            Text {
                                width: parent.width
                                text: row.modelData.description
                                textFormat: Text.PlainText
                                color: AppColors.surfaceForegroundVariant
                                font.pixelSize: 13
                                wrapMode: Text.Wrap
                            }
                        }
                        AppIcon {
                            objectName: "profile-visibility-selected-" + row.modelData.value
                            anchors.verticalCenter: parent.verticalCenter
                            visible: row.selected
                            name: "check"
                            size: 24
                            color: AppColors.primaryText
                        }
                    }
                }
            }
        }
    }
}
