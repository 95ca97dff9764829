#pragma once

#include "core/progress/desktop_sidebar_refresh_bus.h"
#include "core/recent/recently_viewed_entry.h"
#include "core/recent/recently_viewed_store.h"
#include "core/session/progress_scope.h"
#include "core/session/session_test_support.h"
#include "support/fake_clock.h"

#include <QObject>

#include <memory>

namespace quorvinel::test {

inline Json json(const char* text) { return parseJson(QString::fromUtf8(text)); }

inline RecentlyViewedEntry entry(const char* text) { return RecentlyViewedEntry::fromJson(json(text)); }

// A title record with the given episode titles (each with a link).
inline AnimeDetails anime(qint64 id, const QString& title, const QStringList& episodes = {},
                          const QString& poster = {}) {
    AnimeDetails::Fields f;
    f.id = id;
    f.title = title;
    if (!poster.isEmpty()) f.poster = poster;
    for (int i = 0; i < episodes.size(); ++i) {
        f.episodes.append(AnimeEpisodeLink{episodes[i], QStringLiteral("https://cdn.example.invalid/%1.m3u8").arg(i)});
    }
    return AnimeDetails(std::move(f));
}

// A guest session over a fake preferences platform, a fake clock, a fresh
// recently viewed store, and counters of its change events and of the
// dashboard's refresh requests.
class RecentStoreTest : public SessionTestBase {
protected:
    void SetUp() override {
        SessionTestBase::SetUp();
        RecentlyViewedStore::resetForTesting();
        listener = std::make_unique<QObject>();
        QObject::connect(&recent(), &RecentlyViewedStore::changes, listener.get(), [this] { ++changeEvents; });
        QObject::connect(&DesktopSidebarRefreshBus::instance(), &DesktopSidebarRefreshBus::requested, listener.get(),
                         [this](DesktopSidebarRefreshRequest request) {
                             if (request.target == DesktopSidebarRefreshTarget::RecentWatching) ++refreshRequests;
                         });
    }
    void TearDown() override {
        listener.reset();
        runTask(recent().whenIdle());
        SessionTestBase::TearDown();
    }

    RecentlyViewedStore& recent() { return RecentlyViewedStore::instance(); }
    std::shared_ptr<PreferencesStore> prefs() { return runTask(PreferencesStore::instance()); }

    void signIn(qint64 id) {
        const QString text = QStringLiteral(R"({"user_id": %1, "name": "n", "hash": "h"})").arg(id);
        ASSERT_TRUE(runTask(session().save(UserAccount::fromJson(parseJson(text)))));
    }

    void put(const QString& key, const PreferenceValue& value) { runTask(prefs()->setValue(value.type(), key, value)); }
    std::optional<PreferenceValue> value(const QString& key) { return prefs()->get(key); }
    QString text(const QString& key) {
        const std::optional<PreferenceValue> stored = value(key);
        return stored && stored->asString() ? *stored->asString() : QString();
    }
    Json jsonAt(const QString& key) { return parseJson(text(key)); }
    PreferenceMap snapshotOfKeys() {
        PreferenceMap values;
        for (const QString& key : prefs()->getKeys()) values.emplace(key, *prefs()->get(key));
        return values;
    }
    qint64 nowMs() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(clock.now().time_since_epoch()).count();
    }

    FakeClock clock;
    std::unique_ptr<QObject> listener;
    int changeEvents = 0;
    int refreshRequests = 0;
};

}  // namespace quorvinel::test
