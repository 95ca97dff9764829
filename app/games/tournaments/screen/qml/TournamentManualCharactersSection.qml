pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// The manual choice of characters: stale (error colours), empty, or chosen
// with the first four avatars and "+N"; the pick and reset actions are
// disabled while absent (submitting, or nothing to reset).
Rectangle {
    id: section
    // [{entityKey, title, image}]
    property var characters: []
    property bool stale: false
    property var pickAction: null
    property var resetAction: null
    readonly property bool empty: section.characters.length === 0
    readonly property string look: section.stale ? "stale" : (section.empty ? "empty" : "chosen")

    objectName: "tournament-manual-characters"
    implicitHeight: content.implicitHeight + 28
    radius: 18
    color: section.look === "stale" ? Qt.alpha(AppColors.error, 0.08)
         : section.look === "empty" ? Qt.alpha(AppColors.surfaceNeutral, 0.35) : Qt.alpha(AppColors.primary, 0.08)
    border.width: 1
    border.color: section.look === "stale" ? AppColors.error
                : section.look === "empty" ? AppColors.outlineVariant : AppColors.primary

    ColumnLayout {
        id: content
        x: 14
        y: 14
        width: section.width - 28
        spacing: 12
        RowLayout {
            Layout.fillWidth: true
            spacing: 11
            Rectangle {
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                Layout.alignment: Qt.AlignTop
                radius: 12
                color: section.look === "stale" ? Qt.alpha(AppColors.error, 0.16)
                     : section.look === "empty" ? Qt.alpha(AppColors.secondary, 0.16) : Qt.alpha(AppColors.primary, 0.16)
                AppIcon {
                    anchors.centerIn: parent
                    name: section.empty ? "group_add" : "how_to_reg"
                    size: 22
                    color: section.look === "stale" ? AppColors.error
                         : section.look === "empty" ? AppColors.secondary : AppColors.primaryText
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: qsTr("Ручной состав персонажей")
                    textFormat: Text.PlainText
                    font.pixelSize: 15
                    font.weight: Font.Black
                    color: AppColors.surfaceForeground
                    wrapMode: Text.Wrap
                }
                Text {
                    objectName: "tournament-manual-characters-message"
                    Layout.fillWidth: true
                    text: section.look === "stale"
                          ? qsTr("Годы или фильтры изменились. Обновите выбор перед созданием турнира.")
                          : section.look === "empty"
                            ? qsTr("Необязательно: найдите героев по годам и отметьте нужных. Без выбора останется автоподбор.")
                            : AppTexts.fill(qsTr("Выбрано {count}. В турнир попадут только они."),
                                            {"count": section.characters.length})
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    color: section.look === "stale" ? AppColors.error : AppColors.surfaceForegroundVariant
                }
            }
        }
        Flow {
            objectName: "tournament-manual-characters-avatars"
            visible: !section.empty
            Layout.fillWidth: true
            spacing: 6
            Repeater {
                model: section.characters.slice(0, 4)
                delegate: TournamentSelectedCharacterAvatar {
                    required property var modelData
                    candidate: modelData
                }
            }
            Rectangle {
                objectName: "tournament-manual-characters-more"
                visible: section.characters.length > 4
                width: 44
                height: 44
                radius: 22
                color: Qt.alpha(AppColors.primary, 0.16)
                Text {
                    anchors.centerIn: parent
                    text: "+" + (section.characters.length - 4)
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    font.weight: Font.Black
                    color: AppColors.primaryText
                }
            }
        }
        Flow {
            Layout.fillWidth: true
            spacing: 8
            TournamentFormButton {
                objectName: "tournament-character-select-action"
                iconName: section.empty ? "groups" : "edit"
                text: section.empty ? qsTr("Выбрать персонажей")
                                    : (section.stale ? qsTr("Обновить выбор") : qsTr("Изменить выбор"))
                enabled: typeof section.pickAction === "function"
                onClicked: {
                    const action = section.pickAction;
                    if (typeof action === "function")
                        action();
                }
            }
            TournamentFormButton {
                objectName: "tournament-character-reset-action"
                visible: !section.empty
                flat: true
                iconName: "auto_awesome"
                text: qsTr("Вернуть автоподбор")
                enabled: typeof section.resetAction === "function"
                onClicked: {
                    const action = section.resetAction;
                    if (typeof action === "function")
                        action();
                }
            }
        }
    }
}
