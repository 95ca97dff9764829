#pragma once

// The settings' sync section: what the device sync view shows, read from
// the sync engine and the session on every change, and the section's eight
// actions. The view itself holds no state.

#include "core/enums/app_enums.h"
#include "settings/settings_screen_state.h"
#include "sync/device_sync_server_state.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <vector>

namespace quorvinel {


// The current device first, then online, then with an active session, then
// the most recently seen.
bool compareDeviceSyncDevices(const DeviceSyncDevice& a, const DeviceSyncDevice& b);
QString deviceSyncDeviceIcon(const DeviceSyncDevice& device);
QString deviceSyncDeviceTitle(const DeviceSyncDevice& device);
QString describeLastSeen(qint64 lastSeenAtMs);
// {text, tone}: tone "error", "online", "pending" or "muted".
std::pair<QString, QString> deviceSyncDeviceStatus(const DeviceSyncDevice& device);
// {label, icon, tone}: tone "online", "muted", "primary", "pending" or "error".
struct DeviceSyncChip {
    QString label;
    QString icon;
    QString tone;
};
DeviceSyncChip deviceSyncStatusChip(DeviceSyncActivity activity, bool enabled);

class DeviceSyncSectionState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Set by the view: the screen whose section this is.
    Q_PROPERTY(quorvinel::SettingsScreenState* screen READ screen WRITE setScreen NOTIFY changed)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    Q_PROPERTY(bool autoSync READ autoSync NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool syncing READ syncing NOTIFY changed)
    Q_PROPERTY(QString chipLabel READ chipLabel NOTIFY changed)
    Q_PROPERTY(QString chipIcon READ chipIcon NOTIFY changed)
    Q_PROPERTY(QString chipTone READ chipTone NOTIFY changed)
    Q_PROPERTY(QString lastSyncText READ lastSyncText NOTIFY changed)
    Q_PROPERTY(QString pendingText READ pendingText NOTIFY changed)
    Q_PROPERTY(bool syncButtonEnabled READ syncButtonEnabled NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool autoSwitchInteractive READ autoSwitchInteractive NOTIFY changed)
    Q_PROPERTY(QVariantList devices READ devices NOTIFY changed)
    Q_PROPERTY(bool hasLegacyProgress READ hasLegacyProgress NOTIFY changed)
    Q_PROPERTY(QString legacyText READ legacyText NOTIFY changed)
    Q_PROPERTY(bool importEnabled READ importEnabled NOTIFY changed)
    Q_PROPERTY(bool hasBackup READ hasBackup NOTIFY changed)
    Q_PROPERTY(QString recoveryText READ recoveryText NOTIFY changed)

public:
    explicit DeviceSyncSectionState(QObject* parent = nullptr);
    ~DeviceSyncSectionState() override;

    SettingsScreenState* screen() const { return screen_; }
    void setScreen(SettingsScreenState* screen);

    bool signedIn() const;
    bool enabled() const;
    bool autoSync() const;
    bool busy() const;
    bool syncing() const;
    QString chipLabel() const { return chip().label; }
    QString chipIcon() const { return chip().icon; }
    QString chipTone() const { return chip().tone; }
    QString lastSyncText() const;
    QString pendingText() const;
    bool syncButtonEnabled() const;
    QString errorText() const;
    bool autoSwitchInteractive() const { return enabled() && !busy(); }
    QVariantList devices() const;
    bool hasLegacyProgress() const;
    QString legacyText() const;
    bool importEnabled() const { return enabled() && !busy(); }
    bool hasBackup() const;
    QString recoveryText() const;

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void setSyncEnabled(bool value);
    Q_INVOKABLE void setSyncAuto(bool value);
    // The preview before a manual sync: previewReady with its rows, or nothing.
    Q_INVOKABLE void requestPreview();
    Q_INVOKABLE void syncNow();
    Q_INVOKABLE void importLegacyProgress();
    Q_INVOKABLE void restoreBackup();
    // After a sign-in from the section's sheet: the section starts again.
    Q_INVOKABLE void signedInFromSheet();

signals:
    void changed();
    // [{title, account, after, caption, kept}] and whether there are changes.
    void previewReady(const QVariantList& rows);

private:
    DeviceSyncChip chip() const;

    QPointer<SettingsScreenState> screen_;
    QList<QMetaObject::Connection> listeners_;
};

}  // namespace quorvinel
