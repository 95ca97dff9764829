#pragma once

#include "core/progress/desktop_sidebar_refresh_bus.h"
#include "core/session/session_test_support.h"
#include "support/fake_clock.h"

#include <QObject>

#include <memory>

namespace quorvinel::test {

// A guest session over a fake preferences platform, a fake clock, a fresh
// per-scope progress store, and counters of its change events and of the
// dashboard's refresh requests.
template <class Store>
class ScopedStoreTestBase : public SessionTestBase {
protected:
    void SetUp() override {
        SessionTestBase::SetUp();
        Store::resetForTesting();
        listener = std::make_unique<QObject>();
        QObject::connect(&store(), &Store::changes, listener.get(), [this] { ++changeEvents; });
        QObject::connect(&DesktopSidebarRefreshBus::instance(), &DesktopSidebarRefreshBus::requested, listener.get(),
                         [this](DesktopSidebarRefreshRequest request) {
                             if (request.target == DesktopSidebarRefreshTarget::RecentWatching) ++refreshRequests;
                         });
    }
    void TearDown() override {
        listener.reset();
        runTask(store().whenIdle());
        SessionTestBase::TearDown();
    }

    Store& store() { return Store::instance(); }
    std::shared_ptr<PreferencesStore> prefs() { return runTask(PreferencesStore::instance()); }

    void signIn(qint64 id) {
        const QString text = QStringLiteral(R"({"user_id": %1, "name": "n", "hash": "h"})").arg(id);
        ASSERT_TRUE(runTask(session().save(UserAccount::fromJson(parseJson(text)))));
    }

    // Writes through the preferences store, visible at once.
    void put(const QString& key, const PreferenceValue& value) { runTask(prefs()->setValue(value.type(), key, value)); }
    std::optional<PreferenceValue> value(const QString& key) { return prefs()->get(key); }
    QString text(const QString& key) {
        const std::optional<PreferenceValue> stored = value(key);
        return stored && stored->asString() ? *stored->asString() : QString();
    }
    // Every key with its value, for checking that nothing changed.
    PreferenceMap snapshotOfKeys() {
        PreferenceMap values;
        for (const QString& key : prefs()->getKeys()) values.emplace(key, *prefs()->get(key));
        return values;
    }

    FakeClock clock;
    std::unique_ptr<QObject> listener;
    int changeEvents = 0;
    int refreshRequests = 0;
};

}  // namespace quorvinel::test
