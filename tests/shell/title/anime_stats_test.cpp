#include "core/errors.h"
#include "core/service_reset.h"
#include "core/prefs/preferences_store.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/secure_store.h"
#include "core/session/user_session.h"
#include "support/fresh_services.h"
#include "support/temp_app_data.h"
#include "shell/title/anime_stats.h"
#include "shell/title/anime_stats_screen_state.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <limits>

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;

TEST(AnimeStatsRecordsTest, KeyAlternativesAndBadValues) {
    const Json result = Json::parse(R"({
        "views": null, "news_read": "1200", "comments": 0, "comm_num": 9,
        "lists_total": "7.6", "favorites": "abc", "watchers": -9223372036854775808,
        "lists": [{"list_type": "7", "cnt": 2}, 5, {"type": 1, "label": "  ", "count": "3"}],
        "top": [{"anime": {"id": 42, "title": "Сорок два"}, "count": 3},
                {"post_id": 42, "watchers": 0}, {"id": "43", "count": 1}, {"count": 4}],
        "best_comments": [{"autor": "  ", "date": 1709640000, "rating": -3}],
        "worst_comments": {"not": "a list"},
        "trend": {"views": [5, -1, "7"], "comments": [], "x": 3}
    })");
    const AnimeStats s = AnimeStats::fromJson(result);
    EXPECT_EQ(s.views, 1200);       // null gives way to the second key
    EXPECT_EQ(s.comments, 0);       // 0 is present: the second key is not read
    EXPECT_EQ(s.totalInLists, 8);   // a decimal text, rounded
    EXPECT_EQ(s.favorites, 0);
    EXPECT_EQ(s.currentWatchers, std::numeric_limits<qint64>::min());
    ASSERT_EQ(s.listEntries.size(), 2);
    EXPECT_EQ(s.listEntries[0].listType, 7);
    EXPECT_EQ(s.listEntries[1].label, "Список");
    ASSERT_EQ(s.watchingTop.size(), 2);
    EXPECT_EQ(s.watchingTop[0].postId, 42);  // from the record
    EXPECT_EQ(s.watchingTop[0].title, "Сорок два");
    EXPECT_EQ(s.watchingTop[1].title, "Тайтл #43");
    ASSERT_EQ(s.bestComments.size(), 1);
    EXPECT_EQ(s.bestComments[0].author, "Гость");
    EXPECT_EQ(s.bestComments[0].rating, -3);
    EXPECT_EQ(formatCommentDate(s.bestComments[0].date),
              QDateTime::fromSecsSinceEpoch(1709640000).toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_TRUE(s.worstComments.isEmpty());
    EXPECT_EQ(s.trends, (QMap<QString, QList<qint64>>{{"views", {5, 7}}}));

    // Milliseconds read as milliseconds, not as a year far ahead.
    const AnimeStatsComment ms = AnimeStatsComment::fromJson(Json::parse(R"({"date": 1709640000000})"));
    ASSERT_TRUE(ms.date);
    EXPECT_EQ(ms.date->date().year(), 2024);
    EXPECT_FALSE(AnimeStatsComment::fromJson(Json::parse(R"({"date": "не дата"})")).date);

    for (const char* reply : {R"({"status":"success","result":[]})", R"({"status":"success"})",
                              R"({"status":"success","result":"x"})"}) {
        EXPECT_THROW(animeStatsFromReply(Json::parse(reply)), MessageException) << reply;
    }
    EXPECT_EQ(dumpJson(animeStatsRequest(5, 0, {})), R"({"method":"getAnimeStats","post_id":"5"})");
    EXPECT_EQ(dumpJson(animeStatsRequest(5, 3, "h")),
              R"({"method":"getAnimeStats","post_id":"5","user_id":"3","user_hash":"h"})");
}

TEST(AnimeStatsFormatTest, CountsPercentsDatesAndSeries) {
    const std::pair<qint64, const char*> counts[] = {{999, "999"},         {1000, "1.0K"},     {1500, "1.5K"},
                                                     {12345, "12K"},       {999999, "1000K"},  {1000000, "1.0M"},
                                                     {1500000, "1.5M"},    {12345678, "12M"},  {-5, "-5"},
                                                     {std::numeric_limits<qint64>::min(), "-9223372036854775808"}};
    for (const auto& [n, text] : counts) EXPECT_EQ(statsCompactCount(n), text) << n;
    EXPECT_EQ(formatStatsPercent(1, 3), "33,3%");
    EXPECT_EQ(formatStatsPercent(0, 10), "0,0%");
    EXPECT_EQ(formatStatsPercent(5, 0), "0%");
    EXPECT_EQ(formatCommentDate(QDateTime(QDate(2024, 3, 5), QTime(10, 0))), "05.03.2024");
    EXPECT_EQ(formatCommentDate(std::nullopt), "");

    AnimeStats stats;
    stats.trends = {{"one", {5}}, {"three", {1, 2, 3}}};
    EXPECT_EQ(statsMetricSeries(stats, "none", 7), QList<double>(12, 7.0));
    EXPECT_EQ(statsMetricSeries(stats, "none", -3), QList<double>(12, 0.0));
    EXPECT_EQ(statsMetricSeries(stats, "one", 9), QList<double>(12, 5.0));
    EXPECT_EQ(statsMetricSeries(stats, "three", 9), (QList<double>{1, 2, 3}));
}

class AnimeStatsStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        AnimeStatsServices& s = AnimeStatsServices::instance();
        s.fetchStats = [this](qint64 postId) {
            asked << postId;
            loads.emplace_back();
            return loads.back().task();
        };
        s.fetchAnime = [this](qint64 id) {
            fetched << id;
            lookup = Completer<std::optional<AnimeDetails>>();
            return lookup.task();
        };
        s.showToast = [this](QQuickItem*, QString text) { toasts << text; };
        s.showProgress = [this](QQuickItem*) {
            ++dialogsOpen;
            return std::function<void()>([this] { --dialogsOpen; });
        };
        s.openTitle = [this](QQuickItem*, AnimeDetails title) { opened << title.id(); };
        s.readBool = [this](QString key) {
            readKeys << key;
            return Task<std::optional<bool>>::fromValue(storedRail);
        };
        s.storeBool = [this](QString key, bool value) {
            stored << QStringLiteral("%1=%2").arg(key).arg(value);
            return Task<bool>::fromValue(false);  // a failed store changes nothing
        };
    }
    void TearDown() override {
        AnimeStatsServices::resetForTesting();
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }

    AnimeStats statsWithViews(qint64 views) {
        AnimeStats s;
        s.views = views;
        return s;
    }
    void finish(size_t index, qint64 views) {
        loads.at(index).complete(statsWithViews(views));
        spinUntil([] { return true; });
    }
    void fail(size_t index) {
        loads.at(index).completeError(MessageException(QStringLiteral("Сбой")));
        spinUntil([] { return true; });
    }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    test::FakeClock clock;
    std::deque<Completer<AnimeStats>> loads;
    QList<qint64> asked;
    QList<qint64> fetched;
    QStringList toasts;
    QStringList stored;
    QStringList readKeys;
    QList<qint64> opened;
    int dialogsOpen = 0;
    std::optional<bool> storedRail = false;
    Completer<std::optional<AnimeDetails>> lookup;
};

TEST_F(AnimeStatsStateTest, LiveTicksKeepOldStatsAndDoNotWaitForALoad) {
    AnimeStatsScreenState state;
    state.setPostId(9105);
    state.start();
    EXPECT_TRUE(state.loading());  // before the first frame
    EXPECT_TRUE(state.liveRefreshRunning());
    ASSERT_EQ(loads.size(), 1u);
    clock.advance(std::chrono::seconds(20));  // the first load still runs: the tick loads all the same
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_TRUE(state.loading());
    finish(0, 100);
    EXPECT_FALSE(state.loading());
    EXPECT_EQ(state.stats()->views, 100);
    EXPECT_FALSE(state.watchingRailExpanded());  // the stored setting
    EXPECT_EQ(readKeys, QStringList{AnimeStatsScreenState::kRailKey});
    fail(1);
    EXPECT_EQ(state.stats()->views, 100);  // kept, and no error shown
    EXPECT_TRUE(state.errorText().isEmpty());

    clock.advance(std::chrono::seconds(20));
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_FALSE(state.loading());  // silent
    fail(2);
    EXPECT_EQ(state.stats()->views, 100);
    EXPECT_TRUE(state.errorText().isEmpty());

    clock.advance(std::chrono::seconds(20));
    finish(3, 140);
    EXPECT_EQ(state.stats()->views, 140);
    EXPECT_EQ(asked, (QList<qint64>{9105, 9105, 9105, 9105}));
}

TEST_F(AnimeStatsStateTest, TheLastLoadToEndWinsForTheSameTitle) {
    AnimeStatsScreenState state;
    state.setPostId(9105);
    state.start();
    state.reload();
    ASSERT_EQ(loads.size(), 2u);
    finish(1, 200);
    EXPECT_EQ(state.stats()->views, 200);
    finish(0, 100);  // the older one ends last: it applies
    EXPECT_EQ(state.stats()->views, 100);

    // Another title: cleared, and a late answer for the old one is dropped.
    state.reload();
    state.setPostId(9106);
    EXPECT_FALSE(state.hasStats());
    ASSERT_EQ(loads.size(), 4u);
    finish(2, 300);
    EXPECT_FALSE(state.hasStats());
    fail(3);
    EXPECT_FALSE(state.loading());
    EXPECT_FALSE(state.errorText().isEmpty());  // no statistics: the error shows
    EXPECT_EQ(asked.last(), 9106);
}

TEST_F(AnimeStatsStateTest, AccountChangeReloadsAndRailIsStored) {
    AnimeStatsScreenState state;
    state.setPostId(9105);
    state.start();
    finish(0, 1);
    UserAccount account;
    account.id = 1;
    account.name = QStringLiteral("demo");
    account.userHash = QStringLiteral("stand-in-session-1");
    ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_TRUE(state.loading());
    finish(1, 2);
    EXPECT_EQ(state.stats()->views, 2);

    state.setWatchingRailExpanded(true);
    EXPECT_TRUE(state.watchingRailExpanded());  // a failed store is ignored
    spinUntil([] { return true; });
    EXPECT_EQ(stored, QStringList{AnimeStatsScreenState::kRailKey + "=1"});
}

TEST_F(AnimeStatsStateTest, OpenTopTitleThreePaths) {
    AnimeStatsScreenState state;
    state.setPostId(9105);

    runTask(state.openTopTitle(WatchingNowEntry{0, 5, std::nullopt, "x"}));
    runTask(state.openTopTitle(WatchingNowEntry{9105, 5, std::nullopt, "x"}));
    EXPECT_EQ(toasts, QStringList{"Вы уже на странице этого тайтла."});
    EXPECT_TRUE(fetched.isEmpty());

    // A complete record opens at once.
    AnimeDetails::Fields full;
    full.id = 1001;
    full.fullStory = QStringLiteral("<p>История</p>");
    runTask(state.openTopTitle(WatchingNowEntry{1001, 5, AnimeDetails(full), "x"}));
    EXPECT_EQ(opened, QList<qint64>{1001});

    // Without a description: fetched behind the spinner, which always closes.
    AnimeDetails::Fields bare;
    bare.id = 1002;
    Task<void> opening = state.openTopTitle(WatchingNowEntry{1002, 5, AnimeDetails(bare), "x"});
    EXPECT_EQ(dialogsOpen, 1);
    lookup.complete(std::nullopt);
    runTask(opening);
    EXPECT_EQ(dialogsOpen, 0);
    EXPECT_EQ(toasts.last(), "Не удалось открыть тайтл из топа онлайн.");

    opening = state.openTopTitle(WatchingNowEntry{1003, 5, std::nullopt, "x"});
    lookup.completeError(MessageException(QStringLiteral("Нет сети")));
    runTask(opening);
    EXPECT_EQ(dialogsOpen, 0);
    EXPECT_EQ(toasts.last(), "Не удалось открыть тайтл: Нет сети");

    opening = state.openTopTitle(WatchingNowEntry{1004, 5, std::nullopt, "x"});
    AnimeDetails::Fields found;
    found.id = 1004;
    lookup.complete(AnimeDetails(found));
    runTask(opening);
    EXPECT_EQ(opened, (QList<qint64>{1001, 1004}));
    EXPECT_EQ(fetched, (QList<qint64>{1002, 1003, 1004}));
}

}  // namespace
}  // namespace quorvinel

#include "core/ui/stats_chart_painters.h"
#include "shell/title/stats_layout.h"

#include <QImage>
#include <QPainter>

#include <numbers>

namespace quorvinel {
namespace {

TEST(AnimeStatsLayoutTest, ThresholdsTable) {
    EXPECT_FALSE(statsWideLayout(1119, true));
    EXPECT_TRUE(statsWideLayout(1120, true));
    EXPECT_FALSE(statsWideLayout(1500, false));  // a tablet stays narrow
    EXPECT_FALSE(statsWideLayout(std::numeric_limits<double>::quiet_NaN(), true));

    struct Case {
        double width;
        int columns;
        double spacing;
    };
    for (const Case& c : {Case{899, 3, 12}, Case{900, 5, 12}, Case{719, 3, 8}, Case{720, 3, 12}}) {
        const StatsGrid grid = statsMetricGrid(c.width);
        EXPECT_EQ(grid.columns, c.columns) << c.width;
        EXPECT_EQ(grid.spacing, c.spacing) << c.width;
        EXPECT_DOUBLE_EQ(grid.cellWidth, (c.width - (c.columns - 1) * c.spacing) / c.columns);
    }
    for (const Case& c : {Case{619, 1, 9}, Case{620, 2, 10}, Case{979, 2, 10}, Case{980, 3, 10}, Case{1439, 3, 10},
                          Case{1440, 4, 10}}) {
        EXPECT_EQ(statsTopGrid(c.width, true).columns, c.columns) << c.width;
        EXPECT_EQ(statsTopGrid(c.width, true).spacing, c.spacing) << c.width;
    }
    EXPECT_EQ(statsTopGrid(1500, false).columns, 1);  // a phone: one column
    EXPECT_EQ(statsMetricGrid(-10).cellWidth, 0);
    EXPECT_EQ(statsOverviewGap(1399), 14);
    EXPECT_EQ(statsOverviewGap(1400), 16);
}

TEST(AnimeStatsLayoutTest, ChartGeometryAndSides) {
    const ListStatusChartLayout w300 = listStatusChartLayoutFor(300);
    EXPECT_DOUBLE_EQ(w300.diameter, 126);
    EXPECT_DOUBLE_EQ(w300.centerY, 112);
    EXPECT_DOUBLE_EQ(w300.leftWidth, 96);
    EXPECT_DOUBLE_EQ(w300.rightWidth, 96);
    EXPECT_DOUBLE_EQ(w300.height, 220);
    const ListStatusChartLayout w360 = listStatusChartLayoutFor(360);
    EXPECT_DOUBLE_EQ(w360.diameter, 146);
    EXPECT_DOUBLE_EQ(w360.leftWidth, 98);
    EXPECT_NEAR(w360.rowYs[0], 56.52, 1e-9);
    EXPECT_NEAR(w360.rowYs[2], 167.48, 1e-9);
    EXPECT_DOUBLE_EQ(w360.height, 220);
    const ListStatusChartLayout w600 = listStatusChartLayoutFor(600);
    EXPECT_DOUBLE_EQ(w600.diameter, 176);
    EXPECT_NEAR(w600.centerY, 119.68, 1e-9);
    EXPECT_DOUBLE_EQ(w600.leftWidth, 203);
    EXPECT_NEAR(w600.height, 221.68, 1e-9);
    EXPECT_DOUBLE_EQ(listStatusChartLayoutFor(std::numeric_limits<double>::infinity()).diameter, 146);

    const QList<ListStatusCount> entries{{6, "Смотрю", 10}, {6, " Смотрю (ТВ) ", 5}, {7, "Другое", 3},
                                         {1, "", 2}, {4, "Запланировано", std::numeric_limits<qint64>::max()},
                                         {4, "", 9}};
    const QList<ListStatusCount> left = listStatusSide(entries, true);
    ASSERT_EQ(left.size(), 3);
    EXPECT_EQ(left[0].count, std::numeric_limits<qint64>::max());  // saturates, does not wrap
    EXPECT_EQ(left[1].count, 15);
    EXPECT_EQ(left[1].label, "Смотрю (ТВ)");
    EXPECT_EQ(left[2].label, "Просмотрено");
    const QList<ListStatusCount> right = listStatusSide(entries, false);
    EXPECT_EQ(right[0].listType, 3);
    EXPECT_EQ(right[0].count, 0);
    EXPECT_EQ(listStatusColor(6), "#63B3FF");
    EXPECT_EQ(listStatusColor(7), "#FFC857");  // 7 mod 6 = 1
    EXPECT_EQ(listStatusColor(-8), "#63B3FF");
    EXPECT_EQ(listStatusColor(std::numeric_limits<qint64>::min()), "#63B3FF");  // |-2| mod 6
}

TEST(AnimeStatsLayoutTest, AuthorStackAndLetters) {
    const auto comments = [](int named, int blank) {
        QList<AnimeStatsComment> list;
        for (int i = 0; i < blank; ++i) list << AnimeStatsComment{QStringLiteral("  "), {}, std::nullopt, 0, 0, 0, {}};
        for (int i = 0; i < named; ++i) list << AnimeStatsComment{QStringLiteral("a%1").arg(i), {}, std::nullopt, 0, 0, 0, {}};
        return list;
    };
    const struct {
        int named;
        int shown;
        int hidden;
        double width;
    } cases[] = {{0, 0, 0, 0}, {1, 1, 0, 30}, {2, 2, 0, 52}, {4, 2, 2, 80}, {7, 2, 3, 80}};
    for (const auto& c : cases) {
        const CommentAuthorStackLayout layout = commentAuthorStackFor(comments(c.named, 2));
        EXPECT_EQ(layout.shown.size(), c.shown) << c.named;
        EXPECT_EQ(layout.hidden, c.hidden) << c.named;
        EXPECT_DOUBLE_EQ(layout.width, c.width) << c.named;
    }
    EXPECT_EQ(commentAuthorStackFor(comments(1, 2)).shown.value(0), 2);  // the blank names are skipped
    QList<AnimeStatsComment> pictured{AnimeStatsComment{QString(), {}, QStringLiteral("https://x.invalid/a.png"), 0, 0, 0, {}}};
    EXPECT_EQ(commentAuthorStackFor(pictured).shown.size(), 1);  // a picture without a name counts

    EXPECT_EQ(letterAvatarText(QStringLiteral("  ёжик")), "Ё");
    EXPECT_EQ(letterAvatarText(QStringLiteral("   ")), "?");
    EXPECT_EQ(AnimeStatsRules().commentRun(QStringLiteral("<i>demo</i>"), QString(), QStringLiteral("Без текста")),
              "<b>&lt;i&gt;demo&lt;/i&gt;: </b>Без текста");
}

TEST(AnimeStatsPaintersTest, CalloutLines) {
    const CalloutInput in{QPointF(180, 112), 74, 360, 220, 98, 262};
    // Equal shares on the right: the first row points at the first sixth of the half.
    const CalloutLine right = calloutLineFor(in, {1, 1, 1}, 0, 56.52, true);
    const double theta = -std::numbers::pi / 2 + std::numbers::pi / 6;
    EXPECT_NEAR(right.anchor.x(), 180 + 74 * std::cos(theta), 1e-9);
    EXPECT_NEAR(right.anchor.y(), 112 + 74 * std::sin(theta), 1e-9);
    EXPECT_DOUBLE_EQ(right.end.x(), 343);
    EXPECT_DOUBLE_EQ(right.end.y(), 56.52);
    EXPECT_DOUBLE_EQ(right.secondKnee.x(), std::min(360.0 - 46, std::max(262.0 + 13, right.firstKnee.x() + 18)));
    // No entries: from the circle's outermost point; rows clamp into the block.
    const CalloutLine empty = calloutLineFor(in, {}, 2, 400, false);
    EXPECT_DOUBLE_EQ(empty.anchor.x(), 180 - 74);
    EXPECT_DOUBLE_EQ(empty.end.x(), 17);
    EXPECT_DOUBLE_EQ(empty.end.y(), 208);
    // More rows than entries: the last entry's segment.
    EXPECT_EQ(calloutLineFor(in, {5}, 2, 100, true).anchor, calloutLineFor(in, {5}, 0, 100, true).anchor);
}

TEST(AnimeStatsLayoutTest, BackdropPicture) {
    const auto title = [](QStringList shots, std::optional<QString> poster) {
        AnimeDetails::Fields f;
        f.screenshots = std::move(shots);
        f.poster = std::move(poster);
        return AnimeDetails(f);
    };
    EXPECT_EQ(animeStatsBackdropImageUrl(title({" s1 ", "s2"}, "p")), "s1");
    EXPECT_EQ(animeStatsBackdropImageUrl(title({"  ", "s2"}, " p ")), "p");
    EXPECT_EQ(animeStatsBackdropImageUrl(title({}, std::nullopt)), std::nullopt);
    EXPECT_EQ(AnimeStatsRules().backdropImageUrl(QVariant()), "");

    const QList<QPointF> dots = backdropSpecklePositions(200, 100);
    ASSERT_EQ(dots.size(), 5);
    EXPECT_EQ(dots[0], QPointF(16, 20));
    EXPECT_TRUE(backdropSpecklePositions(std::numeric_limits<double>::quiet_NaN(), 100).isEmpty());
    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        BackdropSpecklePainter::paintSpecks(p, 200, 100, true);
    }
    EXPECT_GT(image.pixelColor(16, 20).alpha(), 0);
    EXPECT_EQ(image.pixelColor(100, 50).alpha(), 0);
}

TEST(AnimeStatsPaintersTest, SparklineAndRing) {
    EXPECT_EQ(shareWeights({}), QList<double>{});
    EXPECT_EQ(shareWeights({0, 0}), (QList<double>{0.5, 0.5}));
    const QList<double> w = shareWeights({3, 1, -4});
    EXPECT_NEAR(w[0], 0.1 + 0.7 * 0.75, 1e-9);
    EXPECT_NEAR(w[2], 0.1, 1e-9);

    EXPECT_TRUE(sparklinePoints({5}, 100, 34).isEmpty());
    const QList<QPointF> flat = sparklinePoints({7, 7, 7}, 100, 34);
    EXPECT_NEAR(flat[1].y(), 0.456 * 34, 1e-9);
    const QList<QPointF> small = sparklinePoints({10.2, 10.6}, 100, 100);
    EXPECT_NEAR(small[0].y() - small[1].y(), 0.4 * 0.7 * 100, 1e-9);  // a spread below 1 is not stretched

    // The line's top sits over the series' peak.
    const QColor accent(QStringLiteral("#63B3FF"));
    QImage spark(120, 80, QImage::Format_ARGB32_Premultiplied);
    spark.fill(Qt::black);
    {
        QPainter p(&spark);
        TrendSparklinePainter::paintSparkline(p, {1, 2, 9, 2, 1}, accent, 120, 80);
    }
    const QList<QPointF> peak = sparklinePoints({1, 2, 9, 2, 1}, 120, 80);
    const int peakY = int(peak[2].y());
    EXPECT_GT(qBlue(spark.pixel(60, peakY)), 180);
    EXPECT_LT(qBlue(spark.pixel(60, peakY - 6)), 40);  // nothing above the peak
    EXPECT_GT(qBlue(spark.pixel(60, peakY - 7)), 2);   // but the glow's blur
    EXPECT_GT(qBlue(spark.pixel(2, int(peak[0].y()))), 150);

    // Left half from the top anticlockwise, right half clockwise: with one
    // entry per side, the left segment sits at nine o'clock, the right at three.
    QImage ring(200, 200, QImage::Format_ARGB32_Premultiplied);
    ring.fill(Qt::transparent);
    {
        QPainter p(&ring);
        ListStatusRingPainter::paintRing(p, 200, 200, {5}, {5}, {QColor(Qt::red)}, {QColor(Qt::green)}, false);
    }
    const double R = 100, t = std::max(0.27 * R, 18.0), Rt = R - t / 2;
    const QColor atLeft = ring.pixelColor(int(100 - Rt), 100);
    const QColor atRight = ring.pixelColor(int(100 + Rt), 100);
    EXPECT_GT(atLeft.red(), 200);
    EXPECT_LT(atLeft.green(), 60);
    EXPECT_GT(atRight.green(), 200);
    EXPECT_LT(atRight.red(), 60);
    EXPECT_LT(ring.pixelColor(100, int(100 - Rt)).alpha(), 100);  // the gap at the top: the faint track
}

}  // namespace
}  // namespace quorvinel
