#pragma once

// A signed-in user 42 over fake preferences and a fake clock, with the real
// progress stores and a controller bound to the session.

#include "core/progress/kodik_watch_progress_store.h"
#include "core/recent/recently_viewed_store.h"
#include "core/session/session_test_support.h"
#include "core/users/user_account.h"
#include "support/fake_clock.h"
#include "sync/device_sync_controller.h"
#include "sync/device_sync_local_state.h"
#include "sync/device_sync_sources.h"
#include "sync_test_support.h"

#include <memory>

namespace quorvinel::test {

inline constexpr qint64 kUser = 42;
inline constexpr char kUserHash[] = "hash-of-user-42-secret";

class DeviceSyncFixture : public SessionTestBase {
protected:
    void SetUp() override {
        SessionTestBase::SetUp();
        clock = std::make_unique<FakeClock>(QDateTime::fromMSecsSinceEpoch(kAt + 60'000));
        RecentlyViewedStore::resetForTesting();
        KodikWatchProgressStore::resetForTesting();
        DeviceSyncController::resetForTesting();
        signIn(kUser, kUserHash);
        runTask(controller().onSessionChanged(true));
    }
    void TearDown() override {
        runTask(RecentlyViewedStore::instance().whenIdle());
        runTask(KodikWatchProgressStore::instance().whenIdle());
        DeviceSyncController::resetForTesting();
        clock.reset();
        SessionTestBase::TearDown();
    }

    static DeviceSyncController& controller() { return DeviceSyncController::instance(); }
    std::shared_ptr<PreferencesStore> prefs() { return runTask(PreferencesStore::instance()); }

    void signIn(qint64 userId, const QString& hash) {
        Json map = Json::object();
        map["user_id"] = userId;
        map["name"] = "user" + std::to_string(userId);
        map["hash"] = hash.toStdString();
        ASSERT_TRUE(runTask(session().save(UserAccount::fromJson(map))));
    }

    static QString stateKey(QStringView part, qint64 userId = kUser) { return deviceSyncStateKey(part, userId); }
    // The stored text of a state part; none when absent.
    std::optional<QString> text(QStringView part, qint64 userId = kUser) {
        const std::optional<PreferenceValue> value = prefs()->get(stateKey(part, userId));
        if (!value) return std::nullopt;
        if (value->asString()) return *value->asString();
        if (value->asStringList()) return value->asStringList()->join(u',');
        return value->debugText();
    }
    void put(const QString& key, const PreferenceValue& value) { runTask(prefs()->setValue(value.type(), key, value)); }

    static DeviceSyncServerState serverState(const QString& jsonText) {
        return DeviceSyncServerState::fromJson(parseJson(jsonText));
    }
    void apply(const DeviceSyncServerState& state, std::optional<DeviceSyncBatch> batch = std::nullopt,
               bool markLastSync = false) {
        runTask(controller().applyServerState(state, controller().sessionSnapshot(), std::move(batch), markLastSync));
    }
    std::vector<DeviceSyncProgressItem> local() { return runTask(collectLocalSyncItems(progressScopeOfUser(kUser))); }
    QStringList localKeys() {
        QStringList keys;
        for (const DeviceSyncProgressItem& item : local()) keys << item.syncKey();
        keys.sort();
        return keys;
    }
    // Every stored key and value, for "nothing changed" checks.
    PreferenceMap everything() {
        PreferenceMap values;
        for (const QString& key : prefs()->getKeys()) values.emplace(key, *prefs()->get(key));
        return values;
    }

    std::unique_ptr<FakeClock> clock;
};

// How often a signal was emitted while it lives.
class SignalCount {
public:
    template <class Sender, class Signal>
    SignalCount(Sender* sender, Signal signal) : connection_(QObject::connect(sender, signal, [this] { ++count_; })) {}
    ~SignalCount() { QObject::disconnect(connection_); }
    SignalCount(const SignalCount&) = delete;
    SignalCount& operator=(const SignalCount&) = delete;
    int count() const { return count_; }

private:
    int count_ = 0;
    QMetaObject::Connection connection_;
};

// A server record map of the recently viewed kind.
inline QString recentRecordJson(qint64 animeId, qint64 episode, qint64 position, qint64 at, const char* extra = "") {
    return QStringLiteral(R"({"kind":"recent","anime_id":%1,"title":"Title %1","episode":%2,"position_seconds":%3,"updated_at_ms":%4%5})")
        .arg(animeId)
        .arg(episode)
        .arg(position)
        .arg(at)
        .arg(QString::fromUtf8(extra));
}

inline QString kodikRecordJson(qint64 animeId, qint64 season, qint64 episode, qint64 position, qint64 at,
                               const char* extra = "") {
    return QStringLiteral(R"({"kind":"kodik","anime_id":%1,"title":"Kodik %1","season":%2,"episode":%3,"translation_id":610,"translation_title":"AniDub","position_seconds":%4,"duration_seconds":1400,"updated_at_ms":%5%6})")
        .arg(animeId)
        .arg(season)
        .arg(episode)
        .arg(position)
        .arg(at)
        .arg(QString::fromUtf8(extra));
}

}  // namespace quorvinel::test
