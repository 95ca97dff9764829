#include "sync/device_sync_pre_login.h"

#include "core/errors.h"
#include "core/prefs/preferences_store.h"
#include "core/progress/kodik_watch_progress_store.h"
#include "core/progress/scoped_progress_store.h"
#include "core/recent/recently_viewed_store.h"
#include "core/session/progress_scope.h"
#include "core/startup/start_routines.h"
#include "shell/signin/pre_login_progress.h"
#include "sync/device_sync_controller.h"
#include "sync/device_sync_sources.h"
#include "sync/device_sync_values.h"

#include <QDebug>
#include <QSet>

#include <map>

namespace quorvinel {
namespace {

Task<void> captureRecoveryStep(qint64 userId) { co_await capturePreLoginRecovery(userId); }

const StartRoutineRegistration preLoginRecoveryRoutine{{QStringLiteral("registerPreLoginRecovery"),
                                                        StartPhase::BeforeFirstFrame, 0, [] {
                                                            registerPreLoginRecovery();
                                                            return Task<void>::ready();
                                                        }}};

// Whether the guest projection belongs to nobody or to this user.
bool guestProjectionIsFor(const PreferencesStore& prefs, qint64 userId) {
    const qint64 owner = readGuestProjectionOwner(prefs);
    return owner < 1 || owner == userId;
}

}  // namespace

void registerPreLoginRecovery() {
    PreLoginProgressHooks hooks = preLoginProgressHooks();
    hooks.captureRecovery = captureRecoveryStep;
    setPreLoginProgressHooks(std::move(hooks));
}

Task<DeviceSyncServerSnapshot> readDeviceSyncPreview(std::function<Task<DeviceSyncServerState>(QString cursor)> fetchPage) {
    std::map<QString, DeviceSyncProgressItem> byKey;
    std::vector<QString> order;  // first appearance of each key
    QSet<QString> ordered;
    SyncIntMap deletions;
    QString cursor = QStringLiteral("0");
    QSet<QString> seen{cursor};
    DeviceSyncServerSnapshot preview;
    for (int page = 0;; ++page) {
        if (page >= kMaxPreviewPages) throw StateException(QStringLiteral("Device sync preview is too large"));
        DeviceSyncServerState state = co_await fetchPage(cursor);
        for (const DeviceSyncProgressItem& item : state.items) {
            const QString key = item.syncKey();
            if (!ordered.contains(key)) {
                ordered.insert(key);
                order.push_back(key);
            }
            byKey.insert_or_assign(key, item);
            deletions.remove(key);
        }
        const qint64 fallbackTime = state.serverTimeMs >= 1 ? state.serverTimeMs : 1;
        for (const QString& key : state.deletedKeys.values()) {
            byKey.erase(key);
            deletions.insert(key, state.deletionTimes.value(key).value_or(fallbackTime));
        }
        const bool more = state.hasMore;
        const QString next = normalizeSyncRevision(toJson(state.nextCursor));
        preview.lastState = std::move(state);
        if (!more) break;
        if (next == cursor || seen.contains(next)) {
            throw StateException(QStringLiteral("Device sync preview cursor did not advance"));
        }
        seen.insert(next);
        cursor = next;
    }
    for (const QString& key : order) {
        if (const auto it = byKey.find(key); it != byKey.end()) preview.items.push_back(it->second);
    }
    preview.deletions = std::move(deletions);
    co_return preview;
}

Task<bool> hasGuestRecentlyViewedFor(qint64 userId) {
    if (userId < 1) co_return false;
    co_await RecentlyViewedStore::instance().whenIdle();
    const std::shared_ptr<PreferencesStore> prefs = co_await PreferencesStore::instance();
    co_return guestProjectionIsFor(*prefs, userId) &&
        !guestCopyAdoptedBy(*prefs, RecentlyViewedStore::guestAdoptedKey(), userId) &&
        RecentlyViewedStore::hasGuestRecentlyViewed(*prefs);
}

Task<bool> hasGuestKodikProgressFor(qint64 userId) {
    if (userId < 1) co_return false;
    co_await KodikWatchProgressStore::instance().whenIdle();
    const std::shared_ptr<PreferencesStore> prefs = co_await PreferencesStore::instance();
    co_return guestProjectionIsFor(*prefs, userId) &&
        !guestCopyAdoptedBy(*prefs, KodikWatchProgressStore::guestAdoptedKey(), userId) &&
        KodikWatchProgressStore::hasGuestKodikProgress(*prefs);
}

Task<std::optional<DeviceSyncSnapshotSummary>> capturePreLoginRecovery(qint64 userId) {
    if (userId < 1) co_return std::nullopt;
    // Started together, awaited together.
    Task<bool> recent = hasGuestRecentlyViewedFor(userId);
    Task<bool> kodik = hasGuestKodikProgressFor(userId);
    const bool hasRecent = co_await recent;
    const bool hasKodik = co_await kodik;
    if (!hasRecent && !hasKodik) co_return std::nullopt;

    const std::vector<DeviceSyncProgressItem> local = co_await collectLocalSyncItems(progressScopeOfUser(userId));
    bool previewRead = false;
    DeviceSyncServerSnapshot preview;
    try {
        preview = co_await readDeviceSyncPreview([userId](QString cursor) -> Task<DeviceSyncServerState> {
            const Json reply = co_await DeviceSyncController::fetchStateRequest(cursor, userId, QString(), true);
            co_return DeviceSyncServerState::fromJson(reply);
        });
        previewRead = true;
    } catch (...) {
        qDebug().noquote() << QStringLiteral("Unable to capture server progress before guest merge: ") +
                                  DeviceSyncController::withoutUserHash(errorTextForm(std::current_exception()));
    }
    if (!previewRead && local.empty()) co_return std::nullopt;
    std::vector<DeviceSyncProgressItem> merged = mergeDeviceSyncItems(
        local, previewRead, previewRead ? preview.deletions : SyncIntMap(), previewRead ? preview.items
                                                                                         : std::vector<DeviceSyncProgressItem>());
    RecoverySnapshotOptions options;
    options.items = std::move(merged);
    // Not signed in yet: the session is saved after these steps.
    options.anyUser = true;
    // An account read as empty is kept too.
    options.force = previewRead;
    co_return co_await captureRecoverySnapshot(QStringLiteral("before_guest_import"), userId, std::move(options));
}

}  // namespace quorvinel
