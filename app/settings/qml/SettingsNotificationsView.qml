pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Core.Images
import Quorvinel.Settings

// The notifications section: the push switches and the release
// subscriptions with their guest, loading, error and empty states.
Item {
    id: view
    required property SettingsScreenState settings
    objectName: "settings-notifications"
    implicitHeight: grid.implicitHeight
    readonly property int formCode: view.settings.formFactorCode(FormFactor.isTv, FormFactor.isDesktop, FormFactor.isTablet)
    // Built while nothing is loaded or loading: one load after this frame,
    // while the section is still the one shown.
    readonly property bool wantsLoad: view.settings !== null && !view.settings.notificationsLoaded && !view.settings.notificationsLoading
    onWantsLoadChanged: if (view.wantsLoad) loadLater.restart()
    Component.onCompleted: if (view.wantsLoad) loadLater.restart()
    Timer { id: loadLater; interval: 0; onTriggered: view.loadIfShown() }
    function loadIfShown() {
        if (view.settings && view.visible && view.wantsLoad)
            view.settings.loadNotificationsFromView(false);
    }

    Connections {
        target: view.settings
        function onToastRequested(text) {
            // Both layouts may hold this section; the shown one answers.
            if (view.visible)
                AppToast.showText(view, text);
        }
    }

    component Message: Column {
        id: message
        property string icon
        property string text
        property string detail
        property bool strong: false
        property int strongWeight: Font.Black
        spacing: 8
        topPadding: 12
        bottomPadding: 12
        AppIcon { anchors.horizontalCenter: parent.horizontalCenter; name: message.icon; size: 30; color: AppColors.surfaceForegroundVariant }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr(message.text)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: message.strong ? AppColors.surfaceForeground : AppColors.surfaceForegroundVariant
            font.pixelSize: message.strong ? 15 : 14
            font.weight: message.strong ? message.strongWeight : Font.DemiBold
        }
        Text {
            width: parent.width
            visible: message.detail.length > 0
            horizontalAlignment: Text.AlignHCenter
            text: qsTr(message.detail)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: AppColors.surfaceForegroundVariant
            font.pixelSize: 13
        }
    }

    SettingsSectionGrid {
        id: grid
        readonly property SettingsScreenState s: view.settings
        width: view.width
        columns: grid.s.sectionGridColumns(grid.s.isCompactLayout(view.formCode, view.Window.width, view.Window.height),
                                           view.formCode, view.width)

        SettingsCard {
            objectName: "settings-push-card"
            icon: "notifications"
            title: qsTrId("notifications")
            subtitle: "Push-настройки применяются и когда приложение закрыто."
            SettingsGroupBox {
                SettingsSwitchRow {
                    switchName: "settings-pm-admin-only"
                    title: "Личные сообщения только от администрации"
                    subtitle: grid.s.signedIn ? "Обычные пользователи не будут присылать push в личку." : qsTrId("guest_login_hint")
                    checked: AppSettings.pmMuteExceptAdmin
                    enabled: grid.s.signedIn && !grid.s.adminOnlyMessagesSaving
                    onSwitched: function(value) { grid.s.setPmAdminOnlyFromView(value); }
                }
                SettingsSwitchRow {
                    switchName: "settings-quiet-hours"
                    title: "Не беспокоить ночью"
                    subtitle: "Не получать push-уведомления с 23:00 до 08:00."
                    checked: AppSettings.pushQuietHoursEnabled
                    enabled: !grid.s.quietHoursSaving
                    onSwitched: function(value) { grid.s.setQuietHoursFromView(value); }
                }
                Item {
                    visible: grid.s.quietHoursSaving
                    height: visible ? 10 : 0
                    ProgressBar { y: 8; width: parent.width; height: 2; indeterminate: true }
                }
            }
        }

        SettingsCard {
            objectName: "settings-subscriptions-card"
            icon: "notifications_active"
            title: "Подписки на выход серий"
            subtitle: "Аниме, по которым включён колокольчик."
            SettingsGroupBox {
                Message {
                    objectName: "settings-subscriptions-guest"
                    visible: !grid.s.signedIn
                    icon: "lock"
                    text: qsTrId("guest_login_hint")
                    strong: true
                    strongWeight: Font.ExtraBold
                }
                Item {
                    objectName: "settings-subscriptions-loading"
                    visible: grid.s.signedIn && grid.s.notificationsLoading && !grid.s.notificationsLoaded
                    height: visible ? 96 : 0
                    BusyIndicator { anchors.centerIn: parent; running: parent.visible }
                }
                Column {
                    objectName: "settings-subscriptions-error"
                    visible: grid.s.signedIn && !(grid.s.notificationsLoading && !grid.s.notificationsLoaded)
                             && grid.s.notificationsError.length > 0
                    spacing: 4
                    Message { width: parent.width; icon: "cloud_off"; text: grid.s.notificationsError }
                    Button {
                        objectName: "settings-subscriptions-retry"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: qsTr("Повторить")
                        icon.name: "refresh"
                        onClicked: grid.s.loadNotificationsFromView(true)
                    }
                }
                Column {
                    objectName: "settings-subscriptions-list"
                    visible: grid.s.signedIn && grid.s.notificationsError.length === 0 && grid.s.releaseSubscriptions.length > 0
                    spacing: 10
                    Repeater {
                        model: grid.s.releaseSubscriptions
                        delegate: Rectangle {
                            id: row
                            required property var modelData
                            required property int index
                            objectName: "settings-subscription-" + row.modelData.postId
                            width: parent ? parent.width : 0
                            height: 78 + 20
                            radius: 18
                            color: "transparent"
                            border.width: 1
                            border.color: AppColors.outlineVariant
                            Rectangle {
                                id: poster
                                x: 10
                                y: 10
                                width: 56
                                height: 78
                                radius: 10
                                clip: true
                                color: Qt.alpha(AppColors.primary, 0.14)
                                AppIcon { anchors.centerIn: parent; name: "movie"; size: 24; color: AppColors.primaryText }
                                RoundedClip {
                                    anchors.fill: parent
                                    radius: parent.radius
                                    AppImage {
                                        id: image
                                        anchors.fill: parent
                                        visible: row.modelData.posterUrl.length > 0
                                        source: row.modelData.posterUrl
                                        fillMode: Image.PreserveAspectCrop
                                        filterQuality: 0
                                    }
                                }
                            }
                            Column {
                                anchors { left: poster.right; leftMargin: 12; right: action.left; rightMargin: 8; verticalCenter: parent.verticalCenter }
                                spacing: 6
                                Text {
                                    width: parent.width
                                    text: row.modelData.title
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                    color: AppColors.surfaceForeground
                                    font.pixelSize: 15
                                    font.weight: Font.Black
                                }
                                Rectangle {
                                    width: Math.min(parent.width, pill.implicitWidth + 20)
                                    height: 24
                                    radius: 12
                                    color: Qt.alpha(AppColors.primary, 0.14)
                                    Text {
                                        id: pill
                                        objectName: "settings-subscription-episode-" + row.modelData.postId
                                        anchors { fill: parent; leftMargin: 10; rightMargin: 10 }
                                        verticalAlignment: Text.AlignVCenter
                                        text: row.modelData.episode
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        color: AppColors.primaryText
                                        font.pixelSize: 12
                                        font.weight: Font.Bold
                                    }
                                }
                            }
                            Item {
                                id: action
                                anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
                                width: 44
                                height: 44
                                ToolButton {
                                    objectName: "settings-subscription-off-" + row.modelData.postId
                                    anchors.fill: parent
                                    visible: !row.modelData.removing
                                    enabled: !row.modelData.removing
                                    ToolTip.visible: hovered
                                    ToolTip.text: qsTr("Отключить подписку")
                                    contentItem: AppIcon { name: "notifications_active"; size: 22; color: AppColors.primaryText }
                                    onClicked: grid.s.disableReleaseSubscriptionAt(row.index)
                                }
                                BusyIndicator { anchors.centerIn: parent; width: 18; height: 18; visible: row.modelData.removing; running: visible }
                            }
                        }
                    }
                    Item {
                        visible: grid.s.notificationsLoading
                        height: visible ? 16 : 0
                        ProgressBar {
                            objectName: "settings-subscriptions-reloading"
                            y: 12
                            width: parent.width
                            indeterminate: true
                        }
                    }
                }
                Message {
                    objectName: "settings-subscriptions-empty"
                    visible: grid.s.signedIn && !(grid.s.notificationsLoading && !grid.s.notificationsLoaded)
                             && grid.s.notificationsError.length === 0 && grid.s.releaseSubscriptions.length === 0
                    icon: "notifications_off"
                    text: "Подписок пока нет"
                    detail: "Открой страницу аниме-новинки и нажми на колокольчик — тайтл появится здесь."
                    strong: true
                }
            }
        }
    }
}
