#include "core/recent/clear_watch_progress.h"

#include "core/errors.h"
#include "core/progress/voice_player_reset.h"
#include "recent_test_support.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace quorvinel::test {
namespace {

TEST(ClearWatchProgressTest, KeyFilterKeepsOtherTitlesAndScopes) {
    struct Case {
        const char* key;
        bool title1InU5;
    };
    const Case cases[] = {
        {"last_episode_scope_u5_1", true},
        {"last_episode_scope_u5_1_continue", true},
        {"last_episode_scope_u5_12", false},
        {"last_episode_scope_u5_1_other", false},
        {"last_position_scope_u5_1_0", true},
        {"last_position_scope_u5_12_0", false},
        {"last_position_scope_u5_123_4", false},
        {"episode_completed_scope_u5_1_3", true},
        {"episode_completed_scope_u5_12_3", false},
        {"last_position_scope_guest_1_0", false},
        {"last_position_scope_u51_1_0", false},
        {"offline_last_episode_1", true},
        {"offline_last_episode_1_continue", true},
        {"offline_last_episode_12", false},
        {"offline_last_position_1_2", true},
        {"offline_last_position_12_2", false},
        {"offline_episode_completed_1_0", true},
        {"offline_episode_completed_123_0", false},
        {"last_position_1_0", false},  // an old unscoped key is masked, not removed
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clearWatchProgressKeyFilter(QString::fromLatin1(c.key), 1, QStringLiteral("u5")), c.title1InU5)
            << c.key;
    }
    EXPECT_TRUE(clearWatchProgressKeyFilter(QStringLiteral("last_episode_scope_guest_12"), 12, QStringLiteral("guest")));
}

class ClearWatchProgressStoreTest : public RecentStoreTest {
protected:
    void TearDown() override {
        ClearWatchProgressSources::setForTesting(std::nullopt);
        RecentStoreTest::TearDown();
    }

    // Progress of titles 1, 12 and 123 in the scopes u5 and guest.
    void putTitles() {
        for (const char* scope : {"u5", "guest"}) {
            for (const int id : {1, 12, 123}) {
                const QString inner = QStringLiteral("scope_%1_").arg(QLatin1String(scope));
                put(QStringLiteral("last_episode_%1%2").arg(inner).arg(id), PreferenceValue(qint64(2)));
                put(QStringLiteral("last_episode_%1%2_continue").arg(inner).arg(id), PreferenceValue(qint64(2)));
                for (const int episode : {0, 1, 2}) {
                    put(QStringLiteral("last_position_%1%2_%3").arg(inner).arg(id).arg(episode),
                        PreferenceValue(qint64(300)));
                }
                put(QStringLiteral("episode_completed_%1%2_0").arg(inner).arg(id), PreferenceValue(true));
            }
        }
        put(QStringLiteral("offline_last_position_1_0"), PreferenceValue(qint64(40)));
        put(QStringLiteral("offline_last_position_12_0"), PreferenceValue(qint64(40)));
    }

    bool has(const QString& key) { return prefs()->containsKey(key); }

    QList<std::pair<qint64, qint64>> removedOffline;
    QList<qint64> recentCleared;

    // Offline sources as given; the recently viewed store recorded.
    void useSources(std::function<Task<QSet<qint64>>(qint64)> downloaded,
                    std::function<Task<QList<qint64>>(qint64)> offline, qint64 failingIndex = -1) {
        ClearWatchProgressSources s;
        s.clearRecentTitle = [this](qint64 id) -> Task<void> {
            recentCleared << id;
            co_return;
        };
        s.downloadedEpisodeIndexes = std::move(downloaded);
        s.offlineProgressIndexes = std::move(offline);
        s.removeOfflineEpisodeProgress = [this, failingIndex](qint64 id, qint64 index) -> Task<void> {
            removedOffline << std::pair(id, index);
            if (index == failingIndex) throw StateException(QStringLiteral("disk"));
            co_return;
        };
        ClearWatchProgressSources::setForTesting(s);
    }
};

TEST_F(ClearWatchProgressStoreTest, ClearsTheUserAndAMirroringGuestOnly) {
    struct Case {
        qint64 guestOwner;
        bool guestCleared;
    };
    for (const Case c : {Case{5, true}, Case{7, false}}) {
        SCOPED_TRACE(c.guestOwner);
        signIn(5);
        putTitles();
        put(QString::fromLatin1(kGuestProjectionOwnerKey), PreferenceValue(c.guestOwner));
        useSources([](qint64) -> Task<QSet<qint64>> { co_return QSet<qint64>{}; },
                   [](qint64) -> Task<QList<qint64>> { co_return QList<qint64>{}; });

        runTask(clearWatchProgressForAnime(1, 0));

        for (const char* key : {"last_episode_scope_u5_1", "last_episode_scope_u5_1_continue", "last_position_scope_u5_1_2",
                                "episode_completed_scope_u5_1_0", "offline_last_position_1_0"}) {
            EXPECT_FALSE(has(QString::fromLatin1(key))) << key;
        }
        EXPECT_EQ(has(QStringLiteral("last_position_scope_guest_1_0")), !c.guestCleared);
        EXPECT_EQ(has(QStringLiteral("last_episode_scope_guest_1_continue")), !c.guestCleared);
        // Titles whose id starts with the cleared one keep everything.
        for (const char* key : {"last_episode_scope_u5_12", "last_position_scope_u5_12_0", "last_position_scope_u5_123_2",
                                "episode_completed_scope_guest_12_0", "offline_last_position_12_0"}) {
            EXPECT_TRUE(has(QString::fromLatin1(key))) << key;
        }
        EXPECT_EQ(prefs()->getBool(voicePlayerResetKey(1)), true);
        EXPECT_EQ(recentCleared, QList<qint64>{1});
        recentCleared.clear();
    }
}

TEST_F(ClearWatchProgressStoreTest, LegacyKeysOfAnOwnerAreMaskedByZeroTwins) {
    signIn(5);
    put(QStringLiteral("last_position_1_2"), PreferenceValue(qint64(610)));
    put(QStringLiteral("last_episode_1_continue"), PreferenceValue(qint64(2)));
    put(QStringLiteral("episode_completed_1_2"), PreferenceValue(true));
    put(QStringLiteral("last_position_12_2"), PreferenceValue(qint64(99)));
    useSources([](qint64) -> Task<QSet<qint64>> { co_return QSet<qint64>{}; },
               [](qint64) -> Task<QList<qint64>> { co_return QList<qint64>{}; });

    runTask(clearWatchProgressForAnime(1, 0));

    EXPECT_EQ(prefs()->getInt(QStringLiteral("last_position_1_2")), 610);  // the old key stays
    EXPECT_EQ(prefs()->getInt(QStringLiteral("last_position_scope_u5_1_2")), 0);
    EXPECT_EQ(prefs()->getInt(QStringLiteral("last_episode_scope_u5_1_continue")), 0);
    EXPECT_EQ(prefs()->getBool(QStringLiteral("episode_completed_scope_u5_1_2")), false);
    EXPECT_FALSE(has(QStringLiteral("last_position_scope_u5_12_2")));

    // Once device sync migrated the old keys, they are no longer the user's to mask.
    put(QStringLiteral("device_sync_legacy_local_migration_v2_u5"), PreferenceValue(true));
    runTask(prefs()->remove(QStringLiteral("last_position_scope_u5_1_2")));
    runTask(clearWatchProgressForAnime(1, 0));
    EXPECT_FALSE(has(QStringLiteral("last_position_scope_u5_1_2")));
}

TEST_F(ClearWatchProgressStoreTest, OfflineProgressComesFromEverySourceAndToleratesFailures) {
    // Episode count 2, downloads 1 and 5, offline entries 5 and 7; the
    // removal of episode 1 fails and the rest still go.
    useSources([](qint64) -> Task<QSet<qint64>> { co_return QSet<qint64>{5, 1}; },
               [](qint64) -> Task<QList<qint64>> { co_return QList<qint64>{5, 7}; }, 1);
    runTask(clearWatchProgressForAnime(42, 2));
    const QList<std::pair<qint64, qint64>> expected{{42, 0}, {42, 1}, {42, 5}, {42, 7}};
    EXPECT_EQ(removedOffline, expected);
    EXPECT_EQ(prefs()->getBool(voicePlayerResetKey(42)), true);

    // Both sources failing: the title is still cleared and marked.
    removedOffline.clear();
    useSources([](qint64) -> Task<QSet<qint64>> { throw StateException(QStringLiteral("registry")); },
               [](qint64) -> Task<QList<qint64>> { throw StateException(QStringLiteral("progress")); });
    runTask(clearWatchProgressForAnime(43, 0));
    EXPECT_TRUE(removedOffline.isEmpty());
    EXPECT_EQ(prefs()->getBool(voicePlayerResetKey(43)), true);

    // An id below 1 touches nothing.
    recentCleared.clear();
    runTask(clearWatchProgressForAnime(0, 3));
    EXPECT_TRUE(recentCleared == QList<qint64>{} && removedOffline.isEmpty());
    EXPECT_FALSE(has(voicePlayerResetKey(0)));
}

}  // namespace
}  // namespace quorvinel::test
