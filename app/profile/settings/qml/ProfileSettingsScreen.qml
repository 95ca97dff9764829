pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core.Ui
import Quorvinel.Profile.Settings

// The signed-in user's account settings: two tabs, "Аккаунт" and
// "Оформление", each opening with the success banner. On the desktop the
// page body sits in the adaptive frame, at most 1320 wide.
Rectangle {
    id: screen
    objectName: "profileSettingsScreen"
    // Set by the page frame: closes the page.
    property var onClose: null
    // Handed by the openers; the signed-in account is read by the state.
    property var userId
    readonly property alias settings: settingsState

    color: AppScopes.hasAppBackdrop ? "transparent" : AppColors.pageBackground
    focus: true

    ProfileSettingsScreenState {
        id: settingsState
        view: screen
    }

    function goBack() {
        const close = screen.onClose;
        if (close)
            close();
    }
    Keys.onEscapePressed: function(event) { event.accepted = true; screen.goBack(); }
    Keys.onBackPressed: function(event) { event.accepted = true; screen.goBack(); }

    Item {
        id: appBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 56
        Row {
            anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
            spacing: 6
            ToolButton {
                objectName: "profileSettingsBack"
                visible: screen.onClose !== null
                Accessible.name: qsTr("Назад")
                contentItem: AppIcon { name: "arrow_back"; size: 24; color: AppColors.surfaceForeground }
                onClicked: screen.goBack()
            }
            Text {
                objectName: "profileSettingsTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Настройки")
                textFormat: Text.PlainText
                color: AppColors.surfaceForeground
                font.pixelSize: 20
                font.weight: Font.Black
            }
        }
    }

    AdaptivePageFrame {
        id: frame
        anchors { top: appBar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        desktop: true
        // The 1320 column is the desktop's; a TV page fills the screen.
        maximumWidth: screen.FormFactor.isTv ? Infinity : 1320
        customPadding: screen.FormFactor.isTv

        Item {
            anchors.fill: parent

            TabBar {
                id: tabs
                objectName: "profileSettingsTabs"
                anchors { left: parent.left; right: parent.right; top: parent.top }
                currentIndex: 0
                TabButton { objectName: "profileSettingsTabAccount"; text: qsTr("Аккаунт") }
                TabButton { objectName: "profileSettingsTabDecor"; text: qsTr("Оформление") }
            }

            StackLayout {
                anchors { left: parent.left; right: parent.right; top: tabs.bottom; bottom: parent.bottom; topMargin: 8 }
                currentIndex: tabs.currentIndex

                AppFlickable {
                    id: accountTab
                    objectName: "profileSettingsAccountTab"
                    clip: true
                    contentHeight: accountColumn.implicitHeight + 32
                    ColumnLayout {
                        id: accountColumn
                        x: 16
                        y: 16
                        width: accountTab.width - 32
                        spacing: 14

                        ProfileSettingsStatusBanner {
                            Layout.fillWidth: true
                            message: settingsState.statusMessage
                        }

                        ProfileSettingsCard {
                            objectName: "profileSettingsEmailCard"
                            Layout.fillWidth: true
                            title: "Почта"
                            Text {
                                objectName: "profileSettingsEmail"
                                Layout.fillWidth: true
                                text: settingsState.emailText
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: AppColors.surfaceForeground
                                font.pixelSize: 15
                            }
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 12
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 2
                                    Text {
                                        Layout.fillWidth: true
                                        text: "Показывать почту в публичном профиле"
                                        textFormat: Text.PlainText
                                        wrapMode: Text.Wrap
                                        color: AppColors.surfaceForeground
                                        font.pixelSize: 15
                                    }
                                    Text {
                                        objectName: "profileSettingsEmailState"
                                        Layout.fillWidth: true
                                        text: settingsState.showEmail ? qsTr("Сейчас: показывается") : qsTr("Сейчас: скрыта")
                                        textFormat: Text.PlainText
                                        color: AppColors.surfaceForegroundVariant
                                        font.pixelSize: 13
                                    }
                                }
                                Switch {
                                    id: emailSwitch
                                    objectName: "profileSettingsEmailSwitch"
                                    checked: settingsState.showEmail
                                    enabled: !settingsState.busy
                                    Accessible.name: "Показывать почту в публичном профиле"
                                    onToggled: {
                                        const wanted = emailSwitch.checked;
                                        // The state's value drives the switch again.
                                        emailSwitch.checked = Qt.binding(function() { return settingsState.showEmail; });
                                        settingsState.setShowEmail(wanted);
                                    }
                                }
                            }
                        }

                        ProfileSettingsCard {
                            objectName: "profileSettingsStatsCard"
                            Layout.fillWidth: true
                            title: "Статистика"
                            Text {
                                text: qsTr("Показывать в статистике")
                                textFormat: Text.PlainText
                                color: AppColors.surfaceForegroundVariant
                                font.pixelSize: 13
                            }
                            ComboBox {
                                id: rankBox
                                objectName: "profileSettingsRank"
                                Layout.fillWidth: true
                                Layout.maximumWidth: 360
                                enabled: !settingsState.busy
                                textRole: "label"
                                valueRole: "value"
                                model: [{ label: "Ранг за месяц", value: "month" },
                                        { label: "Ранг за все время", value: "all" }]
                                currentIndex: settingsState.rankDisplay === "month" ? 0
                                              : (settingsState.rankDisplay === "all" ? 1 : -1)
                                displayText: rankBox.currentIndex < 0 ? "" : rankBox.currentText
                                onActivated: function(index) {
                                    const value = index === 0 ? "month" : "all";
                                    rankBox.currentIndex = Qt.binding(function() {
                                        return settingsState.rankDisplay === "month" ? 0
                                               : (settingsState.rankDisplay === "all" ? 1 : -1);
                                    });
                                    settingsState.setRankDisplay(value);
                                }
                            }
                            Text {
                                objectName: "profileSettingsRankCaption"
                                text: settingsState.rankCaption
                                textFormat: Text.PlainText
                                color: AppColors.surfaceForegroundVariant
                                font.pixelSize: 13
                            }
                        }

                        ProfileSettingsCard {
                            objectName: "profileSettingsSecurityCard"
                            Layout.fillWidth: true
                            title: "Безопасность"
                            ProfilePasswordField {
                                objectName: "profileSettingsOldPassword"
                                Layout.fillWidth: true
                                label: "Старый пароль"
                                text: settingsState.oldPassword
                                hidden: settingsState.oldPasswordHidden
                                busy: settingsState.busy
                                onEdited: function(text) { settingsState.oldPassword = text; }
                                onToggleHidden: settingsState.oldPasswordHidden = !settingsState.oldPasswordHidden
                            }
                            ProfilePasswordField {
                                objectName: "profileSettingsNewPassword"
                                Layout.fillWidth: true
                                label: "Новый пароль"
                                text: settingsState.newPassword
                                hidden: settingsState.newPasswordHidden
                                busy: settingsState.busy
                                onEdited: function(text) { settingsState.newPassword = text; }
                                onToggleHidden: settingsState.newPasswordHidden = !settingsState.newPasswordHidden
                            }
                            ProfilePasswordField {
                                objectName: "profileSettingsRepeatPassword"
                                Layout.fillWidth: true
                                label: "Повтори новый пароль"
                                text: settingsState.repeatPassword
                                hidden: settingsState.repeatPasswordHidden
                                busy: settingsState.busy
                                onEdited: function(text) { settingsState.repeatPassword = text; }
                                onToggleHidden: settingsState.repeatPasswordHidden = !settingsState.repeatPasswordHidden
                                onAccepted: if (!settingsState.busy) settingsState.changePassword()
                            }
                            Button {
                                objectName: "profileSettingsChangePassword"
                                text: "Сменить пароль"
                                enabled: !settingsState.busy
                                onClicked: settingsState.changePassword()
                            }
                            Text {
                                Layout.fillWidth: true
                                text: "Совет: используй минимум 8 символов и разные буквы/цифры."
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: AppColors.surfaceForegroundVariant
                                font.pixelSize: 13
                            }
                        }

                        ProfileSettingsCard {
                            objectName: "profileSettingsNoticeCard"
                            Layout.fillWidth: true
                            visible: settingsState.noticePreviewOffered
                            title: "Предпросмотр красивых уведомлений"
                            Text {
                                Layout.fillWidth: true
                                text: "Картинки персонажей уведомлений лежат на активном зеркале сервера в папке "
                                      + "\"/app_assets/notice_characters/\"; картинка уведомления о месячном рейтинге: "
                                      + "\"month_rank.webp\"."
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: AppColors.surfaceForegroundVariant
                                font.pixelSize: 13
                            }
                            Button {
                                objectName: "profileSettingsMonthRankPreview"
                                text: qsTr("Месячный рейтинг")
                                onClicked: settingsState.previewMonthRankNotice()
                            }
                        }

                        AppBusyIndicator {
                            objectName: "profileSettingsAccountBusy"
                            Layout.alignment: Qt.AlignHCenter
                            visible: settingsState.busy
                            running: visible
                        }
                    }
                }

                AppFlickable {
                    id: decorTab
                    objectName: "profileSettingsDecorTab"
                    clip: true
                    contentHeight: decorColumn.implicitHeight + 32
                    ColumnLayout {
                        id: decorColumn
                        x: 16
                        y: 16
                        width: decorTab.width - 32
                        spacing: 14

                        ProfileSettingsStatusBanner {
                            Layout.fillWidth: true
                            message: settingsState.statusMessage
                        }

                        ProfileSettingsCard {
                            objectName: "profileSettingsDecorCard"
                            Layout.fillWidth: true
                            title: qsTr("Оформление")
                            Button {
                                objectName: "profileSettingsResetDecor"
                                text: qsTr("Убрать всё оформление")
                                enabled: !settingsState.busy
                                onClicked: settingsState.resetDecorations()
                            }
                            Text {
                                Layout.fillWidth: true
                                text: qsTr("Снимет шапку, рамку, анимированное фото и фон профиля.")
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: AppColors.surfaceForegroundVariant
                                font.pixelSize: 13
                            }
                        }

                        AppBusyIndicator {
                            objectName: "profileSettingsDecorBusy"
                            Layout.alignment: Qt.AlignHCenter
                            visible: settingsState.busy
                            running: visible
                        }
                    }
                }
            }
        }
    }
}
