pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Games.Tournaments

// The creation sheet: a modal sheet over the tournaments screen with the
// form's fields, choices, the manual characters and the submit; Escape or a
// tap outside closes it. Padded at the bottom by the on-screen keyboard.
Popup {
    id: sheet
    objectName: "tournament-create-sheet"
    property TournamentCreateForm form: null
    property Item focusBefore: null
    readonly property real screenWidth: sheet.parent ? sheet.parent.width : 0
    readonly property real screenHeight: sheet.parent ? sheet.parent.height : 0
    property real keyboardInset: 0
    readonly property bool person: sheet.form && sheet.form.participantType === "person"
    readonly property bool custom: sheet.person && sheet.form.voteMode === "custom"
    signal pickerOpened(TournamentCharacterPicker picker)

    parent: Overlay.overlay
    modal: true
    dim: true
    focus: true
    padding: 0
    width: Math.min(sheet.screenWidth, 760)
    height: Math.min(sheet.screenHeight - 24, body.implicitHeight + 48 + sheet.keyboardInset)
    x: (sheet.screenWidth - sheet.width) / 2
    y: sheet.screenHeight - sheet.height
    // One Escape closes only the topmost: none while the picker shows.
    property bool pickerShown: false
    closePolicy: sheet.pickerShown ? Popup.NoAutoClose : (Popup.CloseOnEscape | Popup.CloseOnPressOutside)

    function relayout() {
        sheet.keyboardInset = TournamentViews.keyboardInset(sheet.parent);
    }
    Connections {
        target: TournamentViews
        function onViewInsetsChanged() {
            sheet.relayout();
        }
    }
    Connections {
        target: sheet.form
        function onCloseRequested() {
            sheet.close();
        }
        function onPickerOpened(picker) {
            sheet.pickerShown = true;
            picker.finished.connect(function() { Qt.callLater(function() { sheet.pickerShown = false; }); });
            sheet.pickerOpened(picker);
        }
        function onFieldFocusReleased() {
            flick.forceActiveFocus();
        }
    }
    onOpened: {
        sheet.relayout();
        titleField.input.forceActiveFocus();
    }
    onClosed: {
        if (sheet.form)
            sheet.form.sheetClosed();
        if (sheet.focusBefore)
            sheet.focusBefore.forceActiveFocus();
        sheet.focusBefore = null;
    }

    background: SheetGround {
        sheetPopup: sheet
        radius: 28
        plainColor: AppColors.dialog
    }
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 9
        width: 36
        height: 4
        radius: 2
        color: AppColors.outlineVariant
    }

    Flickable {
        id: flick
        anchors.fill: parent
        anchors.topMargin: 22
        anchors.bottomMargin: sheet.keyboardInset
        clip: true
        contentWidth: width
        contentHeight: body.implicitHeight + 24
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: body
            x: 20
            width: flick.width - 40
            spacing: 14
            enabled: !!sheet.form

            RowLayout {
                spacing: 10
                AppIcon {
                    name: "emoji_events"
                    size: 26
                    color: AppColors.primaryText
                }
                Text {
                    Layout.fillWidth: true
                    text: qsTr("Создать турнир")
                    textFormat: Text.PlainText
                    font.pixelSize: 20
                    font.weight: Font.Black
                    color: AppColors.surfaceForeground
                }
            }
            TournamentCreateField {
                id: titleField
                Layout.fillWidth: true
                fieldName: "tournament-create-title"
                label: qsTr("Название")
                hint: qsTr("Лучшее аниме 2026 года")
                text: sheet.form ? sheet.form.title : ""
                onEdited: (text) => { sheet.form.title = text; }
            }
            TournamentCreateField {
                Layout.fillWidth: true
                fieldName: "tournament-create-description"
                multiline: true
                label: qsTr("Описание")
                hint: qsTr("Коротко объясните, за что голосуем")
                text: sheet.form ? sheet.form.description : ""
                onEdited: (text) => { sheet.form.description = text; }
            }
            ColumnLayout {
                spacing: 0
                TournamentFormSectionTitle { text: qsTr("Тип участников") }
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    Repeater {
                        model: [{"value": "anime", "label": qsTr("Аниме")}, {"value": "person", "label": qsTr("Персонажи")}]
                        delegate: TournamentChoiceChip {
                            required property var modelData
                            objectName: "tournament-create-type-" + modelData.value
                            value: modelData.value
                            label: modelData.label
                            current: sheet.form ? sheet.form.participantType : ""
                            action: function(v) { sheet.form.setParticipantType(v); }
                        }
                    }
                }
            }
            ColumnLayout {
                spacing: 0
                TournamentFormSectionTitle { text: qsTr("Формат голосования") }
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    Repeater {
                        model: sheet.person
                               ? [{"value": "best", "label": qsTr("Лучшее")}, {"value": "worst", "label": qsTr("Худшее")},
                                  {"value": "custom", "label": qsTr("Свой формат")}]
                               : [{"value": "best", "label": qsTr("Лучшее")}, {"value": "worst", "label": qsTr("Худшее")}]
                        delegate: TournamentChoiceChip {
                            required property var modelData
                            objectName: "tournament-create-mode-" + modelData.value
                            value: modelData.value
                            label: modelData.label
                            current: sheet.form ? sheet.form.voteMode : ""
                            action: function(v) { sheet.form.setVoteMode(v); }
                        }
                    }
                }
            }
            ColumnLayout {
                visible: sheet.custom
                Layout.fillWidth: true
                spacing: 12
                ColumnLayout {
                    visible: sheet.form && sheet.form.savedFormats.length > 0
                    spacing: 0
                    TournamentFormSectionTitle { text: qsTr("Сохранённые форматы") }
                    Flow {
                        Layout.fillWidth: true
                        spacing: 8
                        Repeater {
                            model: sheet.form ? sheet.form.savedFormats : []
                            delegate: TournamentSavedFormatChip {
                                required property var modelData
                                format: modelData
                                currentId: sheet.form ? sheet.form.savedFormatId : 0
                                choose: function(id) { sheet.form.chooseSavedFormatById(id); }
                            }
                        }
                    }
                }
                TournamentCreateField {
                    Layout.fillWidth: true
                    fieldName: "tournament-custom-mode-label-ru"
                    // Each language's field is named, with its example, in
                    // that language, whatever the interface language: the
                    // texts would turn all three into one language.
                    label: "Русское название"
                    hint: "Например: Самые красивые"
                    maximumLength: 80
                    text: sheet.form ? sheet.form.labelRu : ""
                    onEdited: (text) => { sheet.form.labelRu = text; sheet.form.customLabelEdited(); }
                }
                TournamentCreateField {
                    Layout.fillWidth: true
                    fieldName: "tournament-custom-mode-label-uk"
                    label: "Українська назва"
                    hint: "Наприклад: Найкрасивіші"
                    maximumLength: 80
                    text: sheet.form ? sheet.form.labelUk : ""
                    onEdited: (text) => { sheet.form.labelUk = text; sheet.form.customLabelEdited(); }
                }
                TournamentCreateField {
                    Layout.fillWidth: true
                    fieldName: "tournament-custom-mode-label-en"
                    label: "English name"
                    hint: "For example: Most beautiful"
                    caption: qsTr("Новый вариант сохранится после создания турнира")
                    maximumLength: 80
                    text: sheet.form ? sheet.form.labelEn : ""
                    onEdited: (text) => { sheet.form.labelEn = text; sheet.form.customLabelEdited(); }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                TournamentCreateField {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    fieldName: "tournament-create-years"
                    label: sheet.person ? qsTr("Годы аниме") : qsTr("Год")
                    hint: sheet.person ? qsTr("2025, 2026") : qsTr("2026")
                    caption: sheet.person ? qsTr("Можно указать несколько лет через запятую") : ""
                    validator: RegularExpressionValidator {
                        regularExpression: sheet.person ? /[0-9,;\s]*/ : /[0-9]*/
                    }
                    inputMethodHints: sheet.person ? Qt.ImhNone : Qt.ImhDigitsOnly
                    text: sheet.form ? sheet.form.years : ""
                    onEdited: (text) => { sheet.form.years = text; sheet.form.filterFieldEdited(); }
                }
                TournamentCreateField {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    fieldName: "tournament-create-categories"
                    label: qsTr("Категории включить")
                    hint: qsTr("4, 6")
                    text: sheet.form ? sheet.form.categories : ""
                    onEdited: (text) => { sheet.form.categories = text; sheet.form.filterFieldEdited(); }
                }
            }
            TournamentCreateField {
                Layout.fillWidth: true
                fieldName: "tournament-create-excluded"
                label: qsTr("Категории исключить")
                hint: qsTr("ID анонсов: 9, 15")
                caption: qsTr("Материалы с этими категориями не попадут в турнир")
                text: sheet.form ? sheet.form.excludedCategories : ""
                onEdited: (text) => { sheet.form.excludedCategories = text; sheet.form.filterFieldEdited(); }
            }
            TournamentCreateField {
                Layout.fillWidth: true
                fieldName: "tournament-create-genre"
                label: qsTr("Жанр / ключевое слово xfields")
                hint: qsTr("Сёнен, романтика, isekai...")
                text: sheet.form ? sheet.form.genre : ""
                onEdited: (text) => { sheet.form.genre = text; sheet.form.filterFieldEdited(); }
            }
            TournamentManualCharactersSection {
                visible: sheet.person
                Layout.fillWidth: true
                characters: sheet.form ? sheet.form.selectedAvatars : []
                stale: sheet.form ? sheet.form.stale : false
                pickAction: sheet.form && !sheet.form.submitting ? function() { sheet.form.pickFromView(); } : null
                resetAction: sheet.form && !sheet.form.submitting && sheet.form.selectedCount > 0
                             ? function() { sheet.form.resetCharacterSelection(); } : null
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                TournamentCreateField {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    fieldName: "tournament-create-limit"
                    label: qsTr("Лимит кандидатов")
                    caption: qsTr("до 512")
                    // A hint alone keeps no letter out of a desktop field.
                    validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
                    inputMethodHints: Qt.ImhDigitsOnly
                    text: sheet.form ? sheet.form.candidateLimit : ""
                    onEdited: (text) => { sheet.form.candidateLimit = text; }
                }
                TournamentCreateField {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    fieldName: "tournament-create-rounds"
                    label: qsTr("Раунды")
                    caption: qsTr("пусто = авто")
                    validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
                    inputMethodHints: Qt.ImhDigitsOnly
                    text: sheet.form ? sheet.form.rounds : ""
                    onEdited: (text) => { sheet.form.rounds = text; }
                }
            }
            ColumnLayout {
                spacing: 0
                TournamentFormSectionTitle { text: qsTr("Длительность раунда") }
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    Repeater {
                        model: [1, 2, 5]
                        delegate: TournamentRoundDurationChip {
                            required property var modelData
                            days: modelData
                            currentDays: sheet.form ? sheet.form.roundDuration : 1
                            choose: function(d) { sheet.form.setRoundDuration(d); }
                        }
                    }
                }
            }
            ColumnLayout {
                spacing: 0
                TournamentFormSectionTitle { text: qsTr("Посев") }
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    Repeater {
                        model: [{"value": "rating", "label": qsTr("По рейтингу/популярности")},
                                {"value": "random", "label": qsTr("Случайный")}]
                        delegate: TournamentChoiceChip {
                            required property var modelData
                            objectName: "tournament-create-seed-" + modelData.value
                            value: modelData.value
                            label: modelData.label
                            current: sheet.form ? sheet.form.seedStrategy : ""
                            action: function(v) { sheet.form.setSeedStrategy(v); }
                        }
                    }
                }
            }
            TournamentFormButton {
                objectName: "tournament-create-submit"
                Layout.fillWidth: true
                Layout.preferredHeight: 50
                iconName: "rocket_launch"
                busy: !!sheet.form && sheet.form.submitting
                enabled: !!sheet.form && !sheet.form.submitting
                text: sheet.form && sheet.form.submitting ? qsTr("Создаём...") : qsTr("Создать и открыть 1 раунд")
                onClicked: sheet.form.submitFromView()
            }
            Text {
                objectName: "tournament-create-note"
                Layout.fillWidth: true
                text: sheet.form ? sheet.form.note : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: sheet.form && sheet.form.stale && sheet.person ? AppColors.error : AppColors.surfaceForegroundVariant
            }
        }
    }
}
