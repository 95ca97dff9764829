#include "sync/device_sync_controller.h"

#include "core/boot/app_lifecycle.h"
#include "core/boot/boot_service_hooks.h"
#include "core/boot/cache_version_check.h"
#include "core/errors.h"
#include "core/net/connectivity_probe.h"
#include "core/prefs/preferences_store.h"
#include "core/progress/kodik_watch_progress_store.h"
#include "core/recent/recently_viewed_store.h"
#include "core/progress/scoped_progress_store.h"
#include "core/service_reset.h"
#include "core/session/user_session.h"
#include "core/startup/start_routines.h"
#include "sync/device_sync_legacy_migration.h"
#include "sync/device_sync_local_state.h"
#include "sync/device_sync_sources.h"
#include "sync/device_sync_values.h"

#include <QDebug>
#include <QVariantMap>

namespace quorvinel {
namespace {

const QString kZeroRevision = QStringLiteral("0");

const ServiceReset controllerReset([] { DeviceSyncController::resetForTesting(); });

const StartRoutineRegistration bootHookRoutine{{QStringLiteral("DeviceSyncController.registerBootHook"),
                                                StartPhase::BeforeFirstFrame, 0, [] {
                                                    BootServiceHooks::instance().deviceSyncStart = [] {
                                                        return DeviceSyncController::instance().ensureInitialized();
                                                    };
                                                    return Task<void>::ready();
                                                }}};

QString storedRevision(const PreferencesStore& prefs, const QString& key) {
    return normalizeSyncRevision(toJson(storedSyncText(prefs, key).value_or(QString())));
}

qint64 storedInt(const PreferencesStore& prefs, const QString& key) {
    const std::optional<PreferenceValue> value = prefs.get(key);
    return value && value->asInt() ? *value->asInt() : 0;
}

bool storedBool(const PreferencesStore& prefs, const QString& key) {
    const std::optional<PreferenceValue> value = prefs.get(key);
    return value && value->asBool() ? *value->asBool() : false;
}

Task<qint64> adoptGuest(Task<qint64> adoption, const char* failureText) {
    try {
        co_return co_await adoption;
    } catch (...) {
        qDebug().noquote() << QString::fromUtf8(failureText) + errorTextForm(std::current_exception());
        co_return 0;
    }
}

}  // namespace

DeviceSyncController& DeviceSyncController::instance() {
    static DeviceSyncController* controller = new DeviceSyncController();
    return *controller;
}

void DeviceSyncController::resetForTesting() {
    DeviceSyncController& self = instance();
    for (const QMetaObject::Connection& listener : self.listeners_) QObject::disconnect(listener);
    self.listeners_.clear();
    if (self.retainsConnectivity_) ConnectivityMonitor::instance().release();
    self.retainsConnectivity_ = false;
    self.started_ = false;
    self.applyingRemoteChanges_ = false;
    self.foreground_ = true;
    ++self.generation_;
    self.userId_ = 0;
    self.sessionKey_.clear();
    self.appVersion_.clear();
    self.resetValues();
    self.capturing_ = false;
    self.chain_ = SerialTaskQueue();
    self.operations_ = {};
    self.sessionCheckHook_ = nullptr;
}

QString DeviceSyncController::deviceSyncSessionKey() {
    const std::optional<UserAccount>& account = UserSession::instance().current();
    if (!account || account->id < 1) return {};
    return QString::number(account->id) + u':' + account->userHash.value_or(QString()).trimmed();
}

bool DeviceSyncController::_isSameSession(const DeviceSyncSession& session) const {
    if (sessionCheckHook_) sessionCheckHook_();
    return session.generation == generation_ && session.userId == userId_ && session.sessionKey == sessionKey_ &&
           session.sessionKey == deviceSyncSessionKey();
}

void DeviceSyncController::resetValues() {
    passTimer_.stop();
    periodicTimer_.stop();
    captureTimer_.stop();
    captureDirty_ = false;
    passManual_ = false;
    followUpPending_ = -1;
    followUpStreak_ = 0;
    activity_ = DeviceSyncActivity::Idle;
    enabled_ = false;
    autoSync_ = false;
    hasLegacyProgress_ = false;
    pendingCount_ = 0;
    lastSyncAtMs_ = 0;
    revision_ = kZeroRevision;
    cursor_ = kZeroRevision;
    confirmedSeq_ = 0;
    lastError_.clear();
    devices_.clear();
    latestRecoverySnapshot_.reset();
}

// ---- start and session binding

Task<void> DeviceSyncController::ensureInitialized() {
    if (started_) co_return;
    started_ = true;
    foreground_ = AppLifecycle::instance().state() != AppLifecycleState::Paused &&
                  AppLifecycle::instance().state() != AppLifecycleState::Detached;
    listeners_ << connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this,
                          &DeviceSyncController::onLifecycleChanged);
    listeners_ << connect(&UserSession::instance(), &UserSession::revisionChanged, this,
                          [this] { launch([this] { return onSessionChanged(false); }); });
    listeners_ << connect(&AppReachability::instance(), &AppReachability::statusChanged, this,
                          &DeviceSyncController::onConnectivityChanged);
    ConnectivityMonitor::instance().retain();
    retainsConnectivity_ = true;
    // Direct: the engine's own writes announce themselves while it still
    // holds applyingRemoteChanges; a queued delivery would count them as
    // local changes.
    listeners_ << connect(&RecentlyViewedStore::instance(), &ScopedProgressStore::changes, this,
                          &DeviceSyncController::onStoreChanged, Qt::DirectConnection);
    listeners_ << connect(&KodikWatchProgressStore::instance(), &ScopedProgressStore::changes, this,
                          &DeviceSyncController::onStoreChanged, Qt::DirectConnection);
    if (!operations_.runPass && !operations_.reloadState && !operations_.importLegacyProgress) {
        operations_ = engineOperations();
    }
    try {
        const AppVersionInfo version = AppVersionInfo::current();
        appVersion_ = (version.versionName + u'+' + version.buildNumber).trimmed();
    } catch (...) {
    }
    co_await onSessionChanged(true);
}

Task<void> DeviceSyncController::onSessionChanged(bool force) {
    const QString key = deviceSyncSessionKey();
    if (!force && key == sessionKey_) co_return;
    ++generation_;
    sessionKey_ = key;
    userId_ = UserSession::instance().currentUserId();
    resetValues();
    notify();
    if (userId_ < 1 || sessionKey_.isEmpty()) co_return;

    const DeviceSyncSession session = sessionSnapshot();
    const qint64 userId = userId_;
    const std::shared_ptr<PreferencesStore> prefs = co_await PreferencesStore::instance();
    if (!_isSameSession(session)) co_return;
    revision_ = storedRevision(*prefs, deviceSyncStateKey(u"revision", userId));
    const QString cursorKey = deviceSyncStateKey(u"cursor", userId);
    cursor_ = prefs->containsKey(cursorKey) ? storedRevision(*prefs, cursorKey) : revision_;
    confirmedSeq_ = std::max<qint64>(0, storedInt(*prefs, deviceSyncStateKey(u"confirmed_seq", userId)));
    enabled_ = storedBool(*prefs, deviceSyncStateKey(u"enabled", userId));
    autoSync_ = enabled_ && storedBool(*prefs, deviceSyncStateKey(u"auto", userId));
    lastSyncAtMs_ = storedInt(*prefs, deviceSyncStateKey(u"last_sync", userId));

    co_await scheduleLegacyMigration(userId);
    if (!_isSameSession(session)) co_return;
    qint64 merged = co_await adoptGuest(RecentlyViewedStore::instance().adoptGuestProgress(userId),
                                        "Unable to merge guest recent progress: ");
    merged += co_await adoptGuest(KodikWatchProgressStore::instance().adoptGuestProgress(userId),
                                  "Unable to merge guest Kodik progress: ");
    if (!_isSameSession(session)) co_return;

    hasLegacyProgress_ = legacyImportAvailable(userId, *prefs);
    latestRecoverySnapshot_ = latestSnapshotSummary(*prefs, userId);
    launch([this, userId, session]() -> Task<void> {
        try {
            co_await captureRecoverySnapshot(userId, QStringLiteral("startup"), true, kStartupSnapshotInterval);
        } catch (...) {
            if (_isSameSession(session)) {
                qDebug().noquote() << QStringLiteral("Unable to capture the startup recovery snapshot: ") +
                                          withoutUserHash(errorTextForm(std::current_exception()));
            }
        }
    });
    co_await recountPending(userId, *prefs);
    if (!_isSameSession(session)) co_return;
    if (merged > 0) {
        captureDirty_ = true;
        _scheduleLocalCapture();
    }
    restartPeriodicSync();
    notify();
    launch([this] { return reloadState(); });
}

// ---- the chain

Task<std::optional<DeviceSyncServerState>> DeviceSyncController::syncNow(bool manual) {
    const DeviceSyncSession session = sessionSnapshot();
    return _runSerialized([this, session, manual]() -> Task<std::optional<DeviceSyncServerState>> {
        if (session.userId < 1 || session.sessionKey.isEmpty() || !_isSameSession(session)) co_return std::nullopt;
        if (!operations_.runPass) co_return std::nullopt;
        // Copied: the operations may be replaced while the pass runs.
        const auto runPass = operations_.runPass;
        co_return co_await runPass(session, manual);
    });
}

Task<bool> DeviceSyncController::importLegacyProgress() {
    const DeviceSyncSession session = sessionSnapshot();
    return _runSerialized([this, session]() -> Task<bool> {
        if (session.userId < 1 || session.sessionKey.isEmpty() || !_isSameSession(session)) co_return false;
        if (!operations_.importLegacyProgress) co_return false;
        const auto run = operations_.importLegacyProgress;
        co_return co_await run(session);
    });
}

Task<std::optional<DeviceSyncServerState>> DeviceSyncController::reloadState() {
    const DeviceSyncSession session = sessionSnapshot();
    return _runSerialized([this, session]() -> Task<std::optional<DeviceSyncServerState>> {
        if (session.userId < 1 || session.sessionKey.isEmpty() || !_isSameSession(session)) co_return std::nullopt;
        if (!operations_.reloadState) co_return std::nullopt;
        const auto reload = operations_.reloadState;
        co_return co_await reload(session);
    });
}

void DeviceSyncController::finishLegacyImport(DeviceSyncSession session) {
    if (!_isSameSession(session)) return;
    activity_ = DeviceSyncActivity::Idle;
    restartPeriodicSync();
    notify();
}

// ---- timers

void DeviceSyncController::_scheduleSync(bool manual, bool immediate) {
    startPassTimer(manual, immediate ? kImmediateSyncDelay : std::chrono::milliseconds(kSyncDelay));
}

void DeviceSyncController::startPassTimer(bool manual, std::chrono::milliseconds delay) {
    passManual_ = manual;
    passTimer_.start(delay, [this, manual] { launch([this, manual]() -> Task<void> { co_await syncNow(manual); }); });
}

void DeviceSyncController::scheduleFollowUpSync(bool manual) {
    if (followUpPending_ >= 0 && pendingCount_ >= followUpPending_) {
        ++followUpStreak_;
    } else {
        followUpStreak_ = 0;
    }
    followUpPending_ = pendingCount_;
    std::chrono::milliseconds delay = kSyncDelay;
    for (int i = 0; i < followUpStreak_ && delay < kPeriodicSyncInterval; ++i) delay *= 2;
    startPassTimer(manual, std::min<std::chrono::milliseconds>(delay, kPeriodicSyncInterval));
}

void DeviceSyncController::restartPeriodicSync() {
    periodicTimer_.stop();
    if (!foreground_ || userId_ < 1) return;
    periodicTimer_.start(kPeriodicSyncInterval, [this] {
        if (!enabled_ || !autoSync_) return;
        launch([this]() -> Task<void> { co_await syncNow(false); });
    });
}

void DeviceSyncController::_scheduleLocalCapture() {
    if (captureTimer_.isActive() || capturing_) return;
    captureTimer_.start(kLocalCaptureDelay, [this] { launch([this] { return runCaptureTimer(); }); });
}

Task<void> DeviceSyncController::runCaptureTimer() {
    if (capturing_ || !captureDirty_) co_return;
    if (isLegacyMigrationRunning(userId_)) {
        // The migration's own writes are captured once it is done.
        _scheduleLocalCapture();
        co_return;
    }
    capturing_ = true;
    const qint64 generation = generation_;
    while (true) {
        captureDirty_ = false;
        try {
            co_await captureLocalChanges();
        } catch (...) {
            qDebug().noquote() << QStringLiteral("Unable to capture local device-sync changes: ") +
                                      withoutUserHash(errorTextForm(std::current_exception()));
            break;
        }
        if (!captureDirty_ || generation != generation_ || isLegacyMigrationRunning(userId_)) break;
    }
    capturing_ = false;
    if (captureDirty_) _scheduleLocalCapture();
}

// ---- listeners

void DeviceSyncController::onLifecycleChanged(AppLifecycleState state) {
    switch (state) {
    case AppLifecycleState::Resumed:
        foreground_ = true;
        restartPeriodicSync();
        if (enabled_ && autoSync_) _scheduleSync(false, true);
        break;
    case AppLifecycleState::Inactive:
    case AppLifecycleState::Hidden:
        foreground_ = true;
        break;
    case AppLifecycleState::Paused:
    case AppLifecycleState::Detached:
        foreground_ = false;
        periodicTimer_.stop();
        break;
    }
}

void DeviceSyncController::onConnectivityChanged(AppReachabilityStatus status) {
    if (userId_ < 1 || !foreground_) return;
    if (status == AppReachabilityStatus::Offline) {
        if (activity_ == DeviceSyncActivity::Syncing) return;
        activity_ = DeviceSyncActivity::Offline;
        notify();
    } else if (status == AppReachabilityStatus::Online && enabled_ && autoSync_) {
        _scheduleSync(false, true);
    }
}

void DeviceSyncController::onStoreChanged() {
    if (applyingRemoteChanges_ || userId_ < 1) return;
    captureDirty_ = true;
    _scheduleLocalCapture();
}

// ---- capture and pending count

Task<void> DeviceSyncController::captureLocalChanges() {
    const DeviceSyncSession session = sessionSnapshot();
    if (session.userId < 1 || session.sessionKey.isEmpty()) co_return;
    const std::shared_ptr<PreferencesStore> prefs = co_await PreferencesStore::instance();
    if (!_isSameSession(session)) co_return;
    co_await mirrorLegacyProgressKeys(session.userId);
    if (!_isSameSession(session)) co_return;
    std::vector<DeviceSyncProgressItem> local = co_await collectLocalSyncItems(progressScopeOfUser(session.userId));
    if (!_isSameSession(session)) co_return;
    if (!applyingRemoteChanges_) {
        co_await updateTombstonesFromBaseline(session.userId, *prefs, local);
        if (!_isSameSession(session)) co_return;
        co_await recountPending(session.userId, *prefs, std::move(local));
        if (!_isSameSession(session)) co_return;
    }
    notify();
    if (enabled_ && autoSync_ && foreground_) _scheduleSync(false, false);
}

Task<void> DeviceSyncController::recountPending(qint64 userId, PreferencesStore& prefs,
                                                std::optional<std::vector<DeviceSyncProgressItem>> local) {
    const DeviceSyncSession session = sessionSnapshot();
    if (!local) {
        local = co_await collectLocalSyncItems(progressScopeOfUser(userId));
        if (!_isSameSession(session)) co_return;
    }
    const SyncTextMap fingerprints = readSyncTextMap(storedSyncText(prefs, deviceSyncStateKey(u"fingerprints", userId)));
    qint64 count = readSyncIntMap(storedSyncText(prefs, deviceSyncStateKey(u"tombstones", userId))).size();
    for (const DeviceSyncProgressItem& item : *local) {
        if (fingerprints.value(item.syncKey()) != item.fingerprint()) ++count;
    }
    pendingCount_ = count;
}

Task<bool> DeviceSyncController::updateTombstonesFromBaseline(qint64 userId, PreferencesStore& prefs,
                                                              std::vector<DeviceSyncProgressItem> current) {
    const QString baselineKey = deviceSyncStateKey(u"baseline", userId);
    const std::optional<PreferenceValue> baseline = prefs.get(baselineKey);
    if (!baseline || !baseline->asStringList()) co_return true;
    const QStringList baselineKeys = *baseline->asStringList();
    if (current.empty() && !baselineKeys.isEmpty()) {
        qWarning().noquote() << QStringLiteral(
                                    "Device sync: local progress of user %1 reads empty against %2 synced records; "
                                    "no deletion is recorded")
                                    .arg(userId)
                                    .arg(baselineKeys.size());
        co_return false;
    }
    QStringList currentKeys;
    for (const DeviceSyncProgressItem& item : current) currentKeys << item.syncKey();
    const QString tombstonesKey = deviceSyncStateKey(u"tombstones", userId);
    const SyncIntMap tombstones = readSyncIntMap(storedSyncText(prefs, tombstonesKey));
    co_await writeSyncIntMap(prefs, tombstonesKey,
                             tombstonesForRemovedKeys(baselineKeys, currentKeys, deviceSyncNowMs(), tombstones));
    co_return true;
}

// ---- recovery snapshots

Task<std::optional<DeviceSyncSnapshotSummary>> DeviceSyncController::captureRecoverySnapshot(
    qint64 userId, QString reason, bool keepLarger, std::chrono::milliseconds minInterval,
    std::optional<std::vector<DeviceSyncProgressItem>> items) {
    const DeviceSyncSession session = sessionSnapshot();
    // Too soon after the newest one: reused without reading the store (the
    // payload check is the costly part of every apply).
    if (minInterval.count() > 0 && latestRecoverySnapshot_ && userId == userId_ &&
        deviceSyncNowMs() - latestRecoverySnapshot_->createdAtMs < minInterval.count()) {
        co_return latestRecoverySnapshot_;
    }
    RecoverySnapshotOptions options;
    options.keepLarger = keepLarger;
    options.minIntervalMs = minInterval.count();
    options.items = std::move(items);
    std::optional<DeviceSyncSnapshotSummary> summary =
        co_await quorvinel::captureRecoverySnapshot(std::move(reason), userId, std::move(options));
    if (summary && _isSameSession(session) && userId == userId_) {
        latestRecoverySnapshot_ = summary;
        notify();
    }
    co_return summary;
}

// ---- errors and the view

void DeviceSyncController::failOperation(const DeviceSyncSession& session, std::exception_ptr error) {
    if (!_isSameSession(session)) return;
    lastError_ = describeError(error);
    activity_ = DeviceSyncActivity::Error;
    notify();
}

Task<bool> DeviceSyncController::reachableFor(DeviceSyncSession session) {
    const bool reachable = co_await ConnectivityProbe::instance().check();
    if (!_isSameSession(session)) co_return false;
    if (!reachable) {
        activity_ = DeviceSyncActivity::Offline;
        notify();
    }
    co_return reachable;
}

QString DeviceSyncController::describeError(std::exception_ptr error) {
    return withoutUserHash(stripExceptionPrefix(errorTextForm(error)).trimmed()).left(kMaxErrorLength);
}

QString DeviceSyncController::withoutUserHash(QString text) {
    // A server or transport text that echoes the request must not show the hash.
    const std::optional<UserAccount>& account = UserSession::instance().current();
    const QString hash = account ? account->userHash.value_or(QString()).trimmed() : QString();
    if (!hash.isEmpty()) text.replace(hash, QStringLiteral("***"));
    return text;
}

QVariantList DeviceSyncController::qmlDevices() const {
    QVariantList out;
    for (const DeviceSyncDevice& device : devices_) {
        out << QVariantMap{{QStringLiteral("id"), device.id},
                           {QStringLiteral("platform"), device.platform},
                           {QStringLiteral("deviceType"), device.deviceType},
                           {QStringLiteral("deviceName"), device.deviceName},
                           {QStringLiteral("isCurrent"), device.isCurrent},
                           {QStringLiteral("isOnline"), device.isOnline},
                           {QStringLiteral("sessionActive"), device.sessionActive},
                           {QStringLiteral("willReceiveOnNextConnection"), device.willReceiveOnNextConnection},
                           {QStringLiteral("lastSeenAtMs"), device.lastSeenAtMs}};
    }
    return out;
}

}  // namespace quorvinel

#include "moc_device_sync_controller.cpp"
