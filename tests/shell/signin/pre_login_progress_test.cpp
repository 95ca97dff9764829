#include "core/progress/kodik_watch_progress_store.h"
#include "core/recent/recently_viewed_store.h"
#include "core/session/progress_scope.h"
#include "core/session/session_test_support.h"
#include "shell/signin/pre_login_progress.h"

using quorvinel::capturePreLoginProgress;
using quorvinel::KodikWatchProgressStore;
using quorvinel::MessageException;
using quorvinel::PreferenceMap;
using quorvinel::PreferencesStore;
using quorvinel::PreferenceValue;
using quorvinel::RecentlyViewedStore;
using quorvinel::registerGuestProgressAdoption;
using quorvinel::setPreLoginProgressHooks;
using quorvinel::Task;
using quorvinel::test::runTask;
using quorvinel::test::StderrCapture;

namespace {

const QString kOwnerKey = QString::fromLatin1(quorvinel::kGuestProjectionOwnerKey);

class PreLoginProgress : public quorvinel::test::SessionTestBase {
protected:
    // Made here: the stores' key prefixes are statics of another file.
    const QString kRecentGuestList = RecentlyViewedStore::animeListKey(u"guest");
    const QString kKodikGuestEntry = KodikWatchProgressStore::entryKey(42, u"guest");

    void SetUp() override {
        SessionTestBase::SetUp();
        RecentlyViewedStore::resetForTesting();
        KodikWatchProgressStore::resetForTesting();
        setPreLoginProgressHooks({});
        registerGuestProgressAdoption();
        // What a guest watched in both players.
        put(kRecentGuestList, R"([{"post_id":7,"title":"Альфа","updated_at":5,"position_seconds":30}])");
        put("last_position_scope_guest_7_1", 30);
        put(kKodikGuestEntry, R"({"animeId":42,"episode":1,"positionSeconds":100})");
    }
    void TearDown() override {
        runTask(RecentlyViewedStore::instance().whenIdle());
        runTask(KodikWatchProgressStore::instance().whenIdle());
        setPreLoginProgressHooks({});
        SessionTestBase::TearDown();
    }
    std::shared_ptr<PreferencesStore> prefs() { return runTask(PreferencesStore::instance()); }
    void put(const QString& key, const PreferenceValue& value) { runTask(prefs()->setValue(value.type(), key, value)); }
    std::optional<PreferenceValue> value(const QString& key) { return prefs()->get(key); }
    PreferenceMap snapshotOfKeys() {
        PreferenceMap values;
        for (const QString& key : prefs()->getKeys()) values.emplace(key, *prefs()->get(key));
        return values;
    }
};

TEST_F(PreLoginProgress, SigningInAfterGuestViewingMovesBothStoresIntoTheUser) {
    runTask(capturePreLoginProgress(nullptr, 5));
    const auto entries = RecentlyViewedStore::readEntries(*prefs(), "none", RecentlyViewedStore::animeListKey(u"u5"));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].postId, 7);
    EXPECT_EQ(entries[0].positionSeconds, 30);
    EXPECT_EQ(value("last_position_scope_u5_7_1"), PreferenceValue(30));
    ASSERT_TRUE(KodikWatchProgressStore::readEntry(*prefs(), 42, u"u5"));
    EXPECT_EQ(KodikWatchProgressStore::readEntry(*prefs(), 42, u"u5")->positionSeconds, 100);
    EXPECT_EQ(value(kOwnerKey), PreferenceValue(5));
    // Taken over, the guest's copy goes: no later sign-in takes it again.
    EXPECT_FALSE(value(kRecentGuestList));
    EXPECT_FALSE(value(kKodikGuestEntry));
}

TEST_F(PreLoginProgress, GuestCopyOfAnotherUserStaysWhereItIs) {
    put(kOwnerKey, 7);
    const PreferenceMap before = snapshotOfKeys();
    runTask(capturePreLoginProgress(nullptr, 5));
    runTask(capturePreLoginProgress(nullptr, 0));
    EXPECT_EQ(snapshotOfKeys(), before);
}

TEST_F(PreLoginProgress, AFailingStepIsLoggedAndTheNextOneRuns) {
    auto hooks = quorvinel::preLoginProgressHooks();
    hooks.adoptGuestRecentProgress = [](qint64) -> Task<void> { throw MessageException("recent broke"); };
    setPreLoginProgressHooks(hooks);
    StderrCapture log;
    runTask(capturePreLoginProgress(nullptr, 5));
    const QString text = log.text();
    log.restore();
    EXPECT_TRUE(text.contains("Unable to adopt guest recent progress before login: Exception: recent broke"))
        << text.toStdString();
    EXPECT_FALSE(value(RecentlyViewedStore::animeListKey(u"u5")));
    EXPECT_TRUE(KodikWatchProgressStore::readEntry(*prefs(), 42, u"u5"));
}

}  // namespace
