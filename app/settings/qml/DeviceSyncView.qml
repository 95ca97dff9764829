pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvinel.Core
import Quorvinel.Core.Ui
import Quorvinel.Settings
import Quorvinel.Shell.SignIn

// The sync section: the signed-out card, or the account's sync state with
// the switches, the devices, the old progress import and the rollback.
Item {
    id: view
    property SettingsScreenState settings: null
    implicitHeight: sync.signedIn ? readyLoader.implicitHeight : signedOut.height

    DeviceSyncSectionState {
        id: sync
        screen: view.settings
        onPreviewReady: function(rows) {
            const dialog = previewDialog.createObject(view.Window.window ? view.Window.window.contentItem : view, { rows: rows }) as DeviceSyncPreviewDialog;
            if (!dialog)
                return;
            dialog.confirmed.connect(function() { sync.syncNow(); });
            dialog.closed.connect(function() { dialog.destroy(); });
            dialog.open();
        }
    }
    Component { id: previewDialog; DeviceSyncPreviewDialog {} }
    Component { id: confirmDialog; DeviceSyncConfirmDialog {} }

    function confirm(title, text, confirmText, confirmIcon, key, action) {
        const dialog = confirmDialog.createObject(view.Window.window ? view.Window.window.contentItem : view,
                                                  { title: title, text: text, confirmText: confirmText, confirmIcon: confirmIcon,
                                                    confirmKey: key }) as DeviceSyncConfirmDialog;
        if (!dialog)
            return;
        dialog.confirmed.connect(action);
        dialog.closed.connect(function() { dialog.destroy(); });
        dialog.open();
    }

    function cardTint(tinted, accent) {
        return tinted ? Qt.tint(AppColors.surface, Qt.alpha(accent, AppColors.dark ? 0.16 : 0.10)) : AppColors.surface;
    }

    function toneColor(tone) {
        switch (tone) {
        case "online": return "#39C987";
        case "pending": return "#FFA62B";
        case "error": return AppColors.error;
        case "primary": return AppColors.primary;
        }
        return AppColors.surfaceForegroundVariant;
    }

    // A guest: one card with the way in.
    Rectangle {
        id: signedOut
        objectName: "device-sync-signed-out"
        visible: !sync.signedIn
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 560)
        height: Math.max(360, signedOutColumn.implicitHeight + 48)
        radius: 28
        border.color: AppColors.outlineVariant
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: view.cardTint(true, "#6C8CFF") }
            GradientStop { position: 1; color: AppColors.surface }
        }
        Column {
            id: signedOutColumn
            anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 24 }
            spacing: 12
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 64
                height: 64
                radius: 22
                color: Qt.alpha("#6C8CFF", 0.16)
                AppIcon { anchors.centerIn: parent; name: "login"; size: 32; color: "#6C8CFF" }
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Аккаунт не подключён").toUpperCase()
                textFormat: Text.PlainText
                color: "#6C8CFF"
                font.pixelSize: 12
                font.weight: Font.Black
                font.letterSpacing: 1
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("Войдите, чтобы синхронизировать просмотр")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppColors.surfaceForeground
                font.pixelSize: 20
                font.weight: Font.Black
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("История и прогресс привязываются к аккаунту и не смешиваются между разными пользователями этого компьютера.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: AppColors.surfaceForegroundVariant
                font.pixelSize: 14
            }
            Button {
                objectName: "device-sync-sign-in"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Войти в аккаунт")
                icon.name: "login"
                highlighted: true
                onClicked: {
                    const host = view.Window.window ? view.Window.window.contentItem : view;
                    const sheet = SignInSheet.open(host, false, function() { sync.signedInFromSheet(); });
                    if (sheet)
                        sheet.closed.connect(function() { sheet.destroy(); });
                }
            }
        }
    }

    // Built only for a signed-in account; a guest gets none of these cards.
    // The cards take the section's state before their bindings first run.
    Loader {
        id: readyLoader
        readonly property bool wanted: sync.signedIn
        width: parent.width
        onWantedChanged: readyLoader.build()
        Component.onCompleted: readyLoader.build()
        function build() {
            if (readyLoader.wanted)
                readyLoader.setSource(Qt.resolvedUrl("DeviceSyncReadyCards.qml"), { sync: sync, host: view });
            else
                readyLoader.source = "";
        }
    }
}
