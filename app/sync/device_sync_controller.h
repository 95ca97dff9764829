#pragma once

// The process-wide device sync engine: the signed-in user's sync state that
// the screens show, one serial chain for every sync operation, the timers
// that decide when the next pass runs, the capture of local progress changes
// and the application of the server's state to the local stores.
//
// Every operation takes a session snapshot when it is asked for and checks
// it after each wait (_isSameSession): once the user signed out or another
// one signed in, it stops without effect.
//
// The session key holds the user hash: it is never logged, shown or stored.
//
// UI thread only.

#include "core/async/one_shot_timer.h"
#include "core/async/serial_task_queue.h"
#include "core/async/task.h"
#include "core/enums/app_enums.h"
#include "core/json.h"
#include "core/net/connectivity_monitor.h"
#include "sync/device_sync_batch.h"
#include "sync/device_sync_preview.h"
#include "sync/device_sync_progress_item.h"
#include "sync/device_sync_recovery_snapshots.h"
#include "sync/device_sync_rollback_state.h"
#include "sync/device_sync_server_state.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace quorvinel {

class PreferencesStore;

// Who an operation works for: taken when it is asked for.
struct DeviceSyncSession {
    qint64 generation = 0;
    qint64 userId = 0;
    QString sessionKey;
};

// The pass and the state refresh the chain runs; unset, each completes with
// none (and the legacy import with false).
struct DeviceSyncOperations {
    std::function<Task<std::optional<DeviceSyncServerState>>(DeviceSyncSession, bool manual)> runPass;
    std::function<Task<std::optional<DeviceSyncServerState>>(DeviceSyncSession)> reloadState;
    std::function<Task<bool>(DeviceSyncSession)> importLegacyProgress;
};

class DeviceSyncController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool started READ started NOTIFY changed)
    Q_PROPERTY(bool applyingRemoteChanges READ applyingRemoteChanges NOTIFY changed)
    Q_PROPERTY(bool foreground READ foreground NOTIFY changed)
    Q_PROPERTY(qint64 generation READ generation NOTIFY changed)
    Q_PROPERTY(qint64 userId READ userId NOTIFY changed)
    Q_PROPERTY(quorvinel::enums::DeviceSyncActivity activity READ activity NOTIFY changed)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    Q_PROPERTY(bool autoSync READ autoSync NOTIFY changed)
    Q_PROPERTY(bool hasLegacyProgress READ hasLegacyProgress NOTIFY changed)
    Q_PROPERTY(qint64 pendingCount READ pendingCount NOTIFY changed)
    Q_PROPERTY(qint64 lastSyncAtMs READ lastSyncAtMs NOTIFY changed)
    Q_PROPERTY(QString revision READ revision NOTIFY changed)
    Q_PROPERTY(QString cursor READ cursor NOTIFY changed)
    Q_PROPERTY(qint64 confirmedSeq READ confirmedSeq NOTIFY changed)
    Q_PROPERTY(QString lastError READ lastError NOTIFY changed)
    Q_PROPERTY(QString appVersion READ appVersion NOTIFY changed)
    Q_PROPERTY(QVariantList devices READ qmlDevices NOTIFY changed)
    Q_PROPERTY(bool hasRecoverySnapshot READ hasRecoverySnapshot NOTIFY changed)
    Q_PROPERTY(qint64 recoverySnapshotCreatedAtMs READ recoverySnapshotCreatedAtMs NOTIFY changed)
    Q_PROPERTY(qint64 recoverySnapshotItemCount READ recoverySnapshotItemCount NOTIFY changed)

public:
    static constexpr std::chrono::milliseconds kImmediateSyncDelay{250};
    static constexpr std::chrono::seconds kSyncDelay{8};
    static constexpr std::chrono::seconds kPeriodicSyncInterval{75};
    static constexpr std::chrono::milliseconds kLocalCaptureDelay{450};
    static constexpr qsizetype kMaxErrorLength = 300;
    static constexpr std::chrono::hours kStartupSnapshotInterval{12};
    static constexpr std::chrono::seconds kRemoteApplySnapshotInterval{600};

    static DeviceSyncController& instance();
    // Test seam: back to the initial values, listeners and timers gone, the
    // operations unset; operations still running see a new session.
    static void resetForTesting();

    // The signed-in user's id, ":" and the trimmed hash; empty for a guest.
    static QString deviceSyncSessionKey();

    bool started() const { return started_; }
    bool applyingRemoteChanges() const { return applyingRemoteChanges_; }
    bool foreground() const { return foreground_; }
    qint64 generation() const { return generation_; }
    qint64 userId() const { return userId_; }
    DeviceSyncActivity activity() const { return activity_; }
    bool enabled() const { return enabled_; }
    bool autoSync() const { return autoSync_; }
    bool hasLegacyProgress() const { return hasLegacyProgress_; }
    qint64 pendingCount() const { return pendingCount_; }
    qint64 lastSyncAtMs() const { return lastSyncAtMs_; }
    const QString& revision() const { return revision_; }
    const QString& cursor() const { return cursor_; }
    qint64 confirmedSeq() const { return confirmedSeq_; }
    // Empty: none.
    const QString& lastError() const { return lastError_; }
    const QString& appVersion() const { return appVersion_; }
    const std::vector<DeviceSyncDevice>& devices() const { return devices_; }
    // The newest local recovery snapshot of the bound user.
    const std::optional<DeviceSyncSnapshotSummary>& latestRecoverySnapshot() const { return latestRecoverySnapshot_; }
    bool hasRecoverySnapshot() const { return latestRecoverySnapshot_.has_value(); }
    qint64 recoverySnapshotCreatedAtMs() const { return latestRecoverySnapshot_ ? latestRecoverySnapshot_->createdAtMs : 0; }
    qint64 recoverySnapshotItemCount() const { return latestRecoverySnapshot_ ? latestRecoverySnapshot_->itemCount : 0; }

    bool isPassTimerActive() const { return passTimer_.isActive(); }
    bool isPassManual() const { return passManual_; }
    std::chrono::milliseconds passTimerInterval() const { return passTimer_.interval(); }
    bool isPeriodicTimerActive() const { return periodicTimer_.isActive(); }
    bool isCaptureTimerActive() const { return captureTimer_.isActive(); }
    // Nothing runs or waits to run: no operation on the chain, no pass or
    // capture of local changes waiting for its timer.
    bool isQuiet() const {
        return chain_.isIdle() && !passTimer_.isActive() && !captureTimer_.isActive() && !capturing_ &&
               activity_ == DeviceSyncActivity::Idle;
    }

    void setOperations(DeviceSyncOperations operations) { operations_ = std::move(operations); }
    // The engine's own pass, state refresh and legacy import, bound to this
    // controller; installed by ensureInitialized when none are set.
    DeviceSyncOperations engineOperations();

    // Once per process: the lifecycle, session, connectivity and store
    // listeners, the connectivity watch and the app version; then the
    // session's binding. Later calls return at once.
    Task<void> ensureInitialized();
    // Rebinds to the signed-in session when its key changed, or when forced.
    Task<void> onSessionChanged(bool force = false);

    DeviceSyncSession sessionSnapshot() const { return {generation_, userId_, sessionKey_}; }
    bool _isSameSession(const DeviceSyncSession& session) const;

    // Chain entries; none (false) when the session is gone.
    Task<std::optional<DeviceSyncServerState>> syncNow(bool manual);
    Task<bool> importLegacyProgress();
    Task<std::optional<DeviceSyncServerState>> reloadState();
    void finishLegacyImport(DeviceSyncSession session);

    // Appends `operation` to the chain: it starts when every earlier one has
    // finished, whatever their outcome, and its own outcome never breaks it.
    template <class F>
    auto _runSerialized(F&& operation) {
        return chain_.run(std::forward<F>(operation));
    }

    void _scheduleSync(bool manual = false, bool immediate = false);
    // The pass that follows one that left changes pending: 8 s, doubled
    // (up to the periodic interval) while the pending count does not fall,
    // so a record that never settles does not re-read the state every 8 s.
    void scheduleFollowUpSync(bool manual);
    void restartPeriodicSync();
    void _scheduleLocalCapture();

    // An operation's failure, for the session it ran for: the last error and
    // the error activity. A session that has gone meanwhile sees nothing.
    void failOperation(const DeviceSyncSession& session, std::exception_ptr error);
    // Whether the service answers the probe, for a session still current;
    // an unanswered probe shows as the offline activity.
    Task<bool> reachableFor(DeviceSyncSession session);

    // The failure's text without its first "Exception: ", trimmed, at most
    // 300 characters, and never with the user hash in it.
    static QString describeError(std::exception_ptr error);
    // `text` with the signed-in user's hash masked.
    static QString withoutUserHash(QString text);

    // One capture of local changes: tombstones from the baseline, the
    // pending count, and a pass 8 s later with sync and auto sync on.
    Task<void> captureLocalChanges();
    // The stored tombstones plus the local records whose fingerprint differs
    // from the stored one.
    Task<void> recountPending(qint64 userId, PreferencesStore& prefs,
                              std::optional<std::vector<DeviceSyncProgressItem>> local = std::nullopt);
    // Stamps the baseline keys missing from `current`. A store that reads
    // empty against a non-empty baseline is taken as a failed read (damage
    // must not delete the account's progress on every device): nothing is
    // stamped, an error is logged, and false is returned.
    Task<bool> updateTombstonesFromBaseline(qint64 userId, PreferencesStore& prefs,
                                            std::vector<DeviceSyncProgressItem> current);
    // Before a batch: the rollback's deletions into the tombstones, its ready
    // upserts re-stamped.
    Task<void> prepareRollback(qint64 userId, PreferencesStore& prefs);
    // Re-stamps the local records of the ready upserts, writes them with
    // their keys forced, saves the state and gives the records read anew.
    Task<std::vector<DeviceSyncProgressItem>> activateReadyUpserts(
        qint64 userId, DeviceSyncRollbackState& state,
        std::optional<std::vector<DeviceSyncProgressItem>> local = std::nullopt);

    // The two server calls; their arguments are checked before anything is
    // sent, and their failures are passed on.
    static Task<Json> sendBatchRequest(QString appVersion, QString baseRevision, QString batchId, qint64 clientSeq,
                                       qint64 clientTimeMs, Json deletedItems, Json items, bool manual, qint64 userId);
    static Task<Json> fetchStateRequest(QString sinceRevision, qint64 userId, QString appVersion = {},
                                        bool preview = false);

    // One sync pass on the chain: batches up, replies applied, until nothing
    // is left or the cycle limit is reached. Never fails: a failure ends in
    // the error activity.
    Task<std::optional<DeviceSyncServerState>> runPass(DeviceSyncSession session, bool manual);
    // Sends one batch and applies the reply; none for a stale reply or a
    // changed session. Fails when the reply does not confirm the sequence.
    Task<std::optional<DeviceSyncServerState>> uploadBatch(DeviceSyncBatch batch, DeviceSyncSession session);
    // The batch to send next, stored as "inflight" before it is returned;
    // none when nothing is to be sent. `items`: the explicit records of a
    // legacy import.
    Task<std::optional<DeviceSyncBatch>> nextBatch(qint64 userId, bool manual,
                                                   std::optional<std::vector<DeviceSyncProgressItem>> items = std::nullopt,
                                                   bool legacyImport = false);
    // Reads the server state from the cursor, page by page (at most 24),
    // applying each; the last page applied.
    Task<std::optional<DeviceSyncServerState>> reloadStatePages(DeviceSyncSession session);
    // The body reloadState runs on the chain: loading, probe, pages, idle and
    // the scheduling. Never fails. Call this, not reloadState, from work that
    // already runs on the chain.
    Task<std::optional<DeviceSyncServerState>> reloadStateBody(DeviceSyncSession session);

    // The body importLegacyProgress runs on the chain: the old unscoped
    // progress uploaded in legacy batches, then claimed for the account.
    // Never fails: false, with the error activity on a failure.
    Task<bool> importLegacyBody(DeviceSyncSession session);
    // Whether the user may import old unscoped progress: not yet claimed,
    // the old keys not owned by another user, and some old progress exists.
    static bool legacyImportAvailable(qint64 userId, const PreferencesStore& prefs);

    static constexpr int kManualPassCycles = 256;
    static constexpr int kAutoPassCycles = 8;
    static constexpr int kMaxStatePages = 24;

    // Adopts one server reply: switches, devices, records and deletions, and
    // the bookkeeping. `batch`: the upload it answers, or the stored one a
    // state page confirms.
    Task<void> applyServerState(DeviceSyncServerState state, DeviceSyncSession session,
                                std::optional<DeviceSyncBatch> batch = std::nullopt, bool markLastSync = false);

    // The sync section's operations, each on the chain; none when the
    // session is gone or on a failure (then the last error and the error
    // activity). setSyncPreferences sends "auto_sync" 0 whenever sync goes
    // off, rewinds the cursor to "0" when it comes on, and then starts a
    // manual pass (started, not awaited: the pass queues behind it).
    Task<std::optional<DeviceSyncServerState>> setSyncPreferences(bool autoSync, bool enabled);
    Task<std::optional<std::vector<DeviceSyncPreviewChange>>> previewSync();
    Task<std::optional<DeviceSyncServerState>> setSyncPreferencesBody(DeviceSyncSession session, bool autoSync,
                                                                       bool enabled);
    Task<std::optional<std::vector<DeviceSyncPreviewChange>>> previewSyncBody(DeviceSyncSession session);
    // The newest recovery snapshot put back; the number of changes, 0 when
    // nothing changed, on a failure (then the last error) or for an old
    // session. What was here before is kept as a snapshot first and put back
    // when the restore fails halfway.
    Task<qint64> restoreFromBackup();
    Task<qint64> restoreFromBackupBody(DeviceSyncSession session);
    static Task<Json> setPreferencesRequest(QString appVersion, bool autoSync, QString cursor, bool enabled,
                                            qint64 userId);

    // A recovery snapshot of the user's progress; a summary it returns
    // becomes the newest one shown. A refused write throws.
    Task<std::optional<DeviceSyncSnapshotSummary>> captureRecoverySnapshot(
        qint64 userId, QString reason, bool keepLarger = false,
        std::chrono::milliseconds minInterval = std::chrono::milliseconds(0),
        std::optional<std::vector<DeviceSyncProgressItem>> items = std::nullopt);

    // Test seam: runs before every session check.
    void setSessionCheckHookForTesting(std::function<void()> hook) { sessionCheckHook_ = std::move(hook); }
    // Test seam: in the background no timer starts a pass (a refresh in
    // front queues one 250 ms later), without the app's listeners.
    void setForegroundForTesting(bool foreground) {
        foreground_ = foreground;
        if (!foreground) periodicTimer_.stop();
    }
    // Test seam: what a new session does to the operations in flight.
    void bumpGenerationForTesting() { ++generation_; }

signals:
    void changed();

private:
    DeviceSyncController() = default;

    void notify() { emit changed(); }
    void startPassTimer(bool manual, std::chrono::milliseconds delay);
    void resetValues();
    void onLifecycleChanged(AppLifecycleState state);
    void onConnectivityChanged(AppReachabilityStatus status);
    void onStoreChanged();
    Task<void> runCaptureTimer();
    QVariantList qmlDevices() const;

    bool started_ = false;
    bool applyingRemoteChanges_ = false;
    bool foreground_ = true;
    qint64 generation_ = 0;
    qint64 userId_ = 0;
    QString sessionKey_;
    DeviceSyncActivity activity_ = DeviceSyncActivity::Idle;
    bool enabled_ = false;
    bool autoSync_ = false;
    bool hasLegacyProgress_ = false;
    qint64 pendingCount_ = 0;
    qint64 lastSyncAtMs_ = 0;
    QString revision_ = QStringLiteral("0");
    QString cursor_ = QStringLiteral("0");
    qint64 confirmedSeq_ = 0;
    QString lastError_;
    QString appVersion_;
    std::vector<DeviceSyncDevice> devices_;
    std::optional<DeviceSyncSnapshotSummary> latestRecoverySnapshot_;
    bool captureDirty_ = false;
    bool capturing_ = false;
    bool passManual_ = false;
    qint64 followUpPending_ = -1;
    int followUpStreak_ = 0;

    OneShotTimer passTimer_;
    PeriodicTimer periodicTimer_;
    OneShotTimer captureTimer_;
    SerialTaskQueue chain_;
    DeviceSyncOperations operations_;
    QList<QMetaObject::Connection> listeners_;
    bool retainsConnectivity_ = false;
    std::function<void()> sessionCheckHook_;

    friend class DeviceSyncApplyingGuard;
};

// Whether the server state has not yet echoed a record or deletion of
// `batch`: one of its keys is still among the stored awaiting upserts or
// deletes.
// The first 100 candidates, in their order, whose key is not a tombstone
// key; for a legacy import every candidate counts.
std::vector<DeviceSyncProgressItem> selectBatchRecords(const std::vector<DeviceSyncProgressItem>& candidates,
                                                       bool legacyImport, const SyncKeySet& tombstoneKeys);

bool batchAwaitsConfirmation(qint64 userId, const PreferencesStore& prefs, const DeviceSyncBatch& batch);
// Adds the records' keys to the user's "legacy_uploaded" list, each once.
Task<void> markLegacyUploaded(qint64 userId, PreferencesStore& prefs, std::vector<DeviceSyncProgressItem> records);

// Sets applyingRemoteChanges for its lifetime, so a failed write cannot
// leave it set.
class DeviceSyncApplyingGuard {
public:
    explicit DeviceSyncApplyingGuard(DeviceSyncController& controller) : controller_(controller) {
        controller_.applyingRemoteChanges_ = true;
    }
    ~DeviceSyncApplyingGuard() { controller_.applyingRemoteChanges_ = false; }
    DeviceSyncApplyingGuard(const DeviceSyncApplyingGuard&) = delete;
    DeviceSyncApplyingGuard& operator=(const DeviceSyncApplyingGuard&) = delete;

private:
    DeviceSyncController& controller_;
};

}  // namespace quorvinel
