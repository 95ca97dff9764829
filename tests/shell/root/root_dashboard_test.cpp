// The wide dashboard column's members: the continue-watching tabs and pages,
// the card actions over the root's lists, the daily-wheel teaser's texts,
// the community links and the recent comments' post opening, on fakes.

#include "core/build_settings.h"
#include "core/errors.h"
#include "core/service_reset.h"
#include "shell/home/continue_watching_block.h"
#include "shell/legacy_root_screen_state.h"
#include "shell/root/root_dashboard.h"
#include "shell/root/root_dashboard_loads.h"
#include "support/run_task.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::runTask;
using test::spinUntil;

RecentlyViewedEntry dashRecent(qint64 id) {
    RecentlyViewedEntry entry;
    entry.postId = id;
    entry.title = QStringLiteral("Тайтл %1").arg(id);
    return entry;
}

KodikWatchProgress dashVoice(qint64 id, std::optional<qint64> episode, QString translation = QStringLiteral("AniDub")) {
    KodikWatchProgress progress;
    progress.animeId = id;
    progress.episode = episode;
    progress.translationId = 610;
    progress.translationTitle = std::move(translation);
    progress.iframeUrl = QStringLiteral("https://kodik-player.invalid/seria/%1/abc/720p").arg(id);
    progress.positionSeconds = 120;
    progress.durationSeconds = 1400;
    return progress;
}

struct DashToast {
    QString text;
    std::chrono::milliseconds duration;
    QString actionLabel;
    std::function<void()> action;
};

class RootDashboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        home::ContinueWatchingServices cw;
        cw.clearWatchProgressForAnime = [this](qint64 id, qint64) -> Task<void> {
            clearedTitles << id;
            if (clearFails) throw MessageException(QStringLiteral("диск"));
            co_return;
        };
        cw.clearVoiceOverTitle = [this](qint64 id) -> Task<void> {
            voiceTitlesCleared << id;
            co_return;
        };
        cw.forgetEpisodeProgress = [this](qint64, qint64 episode, std::optional<qint64>) -> Task<void> {
            episodesForgotten << episode;
            co_return;
        };
        home::ContinueWatchingServices::setForTesting(cw);

        screen = std::make_unique<LegacyRootScreenState>();
        RootDashboardServices s;
        s.isShown = [this] { return shown; };
        s.signedIn = [this] { return signedIn; };
        s.isOffline = [] { return false; };
        s.showRecentlyViewed = [] { return true; };
        s.loadRecentEntries = [this](int) -> Task<std::vector<RecentlyViewedEntry>> {
            ++listLoads;
            // What the store holds when the read starts.
            const std::vector<RecentlyViewedEntry> snapshot = recentList;
            if (listGate) co_await listGate->task();
            co_return snapshot;
        };
        s.loadVoiceOverEntries = [this](int) -> Task<std::vector<KodikWatchProgress>> { co_return voiceList; };
        loads = new RootDashboardLoads(std::move(s), screen.get());

        RootDashboardActionServices a;
        a.isShown = [this] { return shown; };
        a.signedIn = [this] { return signedIn; };
        a.openExternal = [this](QUrl url) -> Task<bool> {
            opened << url.toString();
            if (launcherGate) co_await launcherGate->task();
            if (launcherThrows) throw StateException(QStringLiteral("no launcher"));
            co_return launcherOpens;
        };
        a.copyText = [this](QString text) { clipboard = text; };
        a.toast = [this](QString text, std::chrono::milliseconds duration, QString label, std::function<void()> action) {
            toasts.append(DashToast{text, duration, label, std::move(action)});
        };
        a.openPost = [this](qint64 postId) -> Task<void> {
            postsOpened << postId;
            if (postFails) throw MessageException(QStringLiteral("Сервер не вернул пост"));
            if (goneWhileOpening) shown = false;
            co_return;
        };
        a.reloadComments = [this] { ++commentReloads; };
        a.reportError = [this](std::exception_ptr, QString context) { errors << context; };
        dashboard = new RootDashboard(*screen, *loads, std::move(a), screen.get());
        QObject::connect(dashboard, &RootDashboard::pageRequested, [this](int list, int index, bool animated) {
            pageRequests << QStringLiteral("%1:%2%3").arg(list).arg(index).arg(animated ? " animated" : "");
        });
        QObject::connect(dashboard, &RootDashboard::clearConfirmRequested, [this] { ++questions; });
    }
    void TearDown() override {
        screen.reset();
        home::ContinueWatchingServices::setForTesting(std::nullopt);
        resetServicesForTesting();
    }

    void loadLists(std::vector<RecentlyViewedEntry> r, std::vector<KodikWatchProgress> v) {
        recentList = std::move(r);
        voiceList = std::move(v);
        runTask(loads->loadContinueWatching());
    }

    std::unique_ptr<LegacyRootScreenState> screen;
    RootDashboardLoads* loads = nullptr;
    RootDashboard* dashboard = nullptr;
    std::vector<RecentlyViewedEntry> recentList;
    std::vector<KodikWatchProgress> voiceList;
    std::optional<Completer<void>> listGate;
    std::optional<Completer<void>> launcherGate;
    int listLoads = 0;
    bool shown = true;
    bool signedIn = true;
    bool clearFails = false;
    bool launcherOpens = false;
    bool launcherThrows = false;
    bool postFails = false;
    bool goneWhileOpening = false;
    int questions = 0;
    int commentReloads = 0;
    QList<qint64> clearedTitles;
    QList<qint64> voiceTitlesCleared;
    QList<qint64> episodesForgotten;
    QList<qint64> postsOpened;
    QStringList opened;
    QStringList errors;
    QStringList pageRequests;
    QString clipboard;
    QList<DashToast> toasts;
};

TEST_F(RootDashboardTest, ContinueWatchingCarouselPagesWrapAround) {
    struct Case {
        int count;
        int from;
        int step;
        int expected;  // -1: nothing happens
    };
    const Case cases[] = {
        {3, 2, +1, 0}, {3, 0, -1, 2}, {3, 1, +1, 2}, {1, 0, +1, -1}, {0, 0, -1, -1}, {10, 9, +1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 entries, page %2, step %3").arg(c.count).arg(c.from).arg(c.step).toStdString());
        std::vector<RecentlyViewedEntry> entries;
        for (int i = 0; i < c.count; ++i) entries.push_back(dashRecent(100 + i));
        loadLists(entries, {});
        loads->setPageIndices(c.from, 0);
        pageRequests.clear();
        dashboard->goToRecentPage(c.from + c.step);
        if (c.expected < 0) {
            EXPECT_TRUE(pageRequests.isEmpty());
            EXPECT_EQ(dashboard->recentPage(), c.from);
        } else {
            EXPECT_EQ(pageRequests, QStringList{QStringLiteral("0:%1 animated").arg(c.expected)});
            EXPECT_EQ(dashboard->recentPage(), c.expected);
        }
    }
}

TEST_F(RootDashboardTest, ContinueWatchingTabsSelectOnceAndClampThePage) {
    loadLists({dashRecent(1), dashRecent(2)}, {dashVoice(5, 1), dashVoice(6, 2), dashVoice(7, 3)});
    EXPECT_EQ(dashboard->continueWatchingTab(), 0);
    loads->setPageIndices(1, 7);  // a page left over from a longer list
    QCoreApplication::processEvents();  // the load's own page requests
    pageRequests.clear();
    int repaints = 0;
    QObject::connect(dashboard, &RootDashboard::changed, [&] { ++repaints; });
    dashboard->selectContinueWatchingTab(1);
    EXPECT_EQ(dashboard->continueWatchingTab(), 1);
    EXPECT_EQ(dashboard->voiceOverPage(), 2);
    EXPECT_EQ(repaints, 1);
    ASSERT_TRUE(spinUntil([&] { return !pageRequests.isEmpty(); }));
    EXPECT_EQ(pageRequests, QStringList{QStringLiteral("1:2")});
    // Selecting the shown tab again changes nothing.
    dashboard->selectContinueWatchingTab(1);
    EXPECT_EQ(repaints, 1);

    // A swipe to the page shown is no repaint; another page is.
    dashboard->pageSettled(1, 2);
    EXPECT_EQ(repaints, 1);
    dashboard->pageSettled(1, 0);
    EXPECT_EQ(dashboard->voiceOverPage(), 0);

    // The voice-over list empties while it is shown: the recent tab follows.
    loadLists({dashRecent(1)}, {});
    EXPECT_EQ(dashboard->continueWatchingTab(), 0);
}

TEST_F(RootDashboardTest, VoiceOverSlotsTellTranslationsApart) {
    loadLists({}, {dashVoice(5, 3, QStringLiteral("AniDub")), dashVoice(5, 3, QStringLiteral("AniLibria"))});
    const QVariantList cards = dashboard->voiceOverCards();
    ASSERT_EQ(cards.size(), 2);
    const QString first = cards[0].toMap().value("slot").toString();
    EXPECT_NE(first, cards[1].toMap().value("slot").toString());

    // Clearing an episode asks nothing, forgets only that episode and
    // reloads the lists; a title without an episode goes whole.
    const int before = listLoads;
    dashboard->clearVoiceOver(first);
    ASSERT_TRUE(spinUntil([&] { return listLoads > before; }));
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(episodesForgotten, QList<qint64>{3});
    loadLists({}, {dashVoice(8, std::nullopt)});
    dashboard->clearVoiceOver(dashboard->voiceOverCards()[0].toMap().value("slot").toString());
    ASSERT_TRUE(spinUntil([&] { return !voiceTitlesCleared.isEmpty(); }));
    EXPECT_EQ(voiceTitlesCleared, QList<qint64>{8});
}

TEST_F(RootDashboardTest, ClearWatchProgressAsksDropsTheTitleAndAlwaysEndsBusy) {
    loadLists({dashRecent(1), dashRecent(12), dashRecent(1)}, {});
    const auto busyOf = [&](int row) { return dashboard->recentCards()[row].toMap().value("busy").toBool(); };

    // "Отмена" (or dismissing) leaves everything.
    dashboard->clearRecent(1);
    ASSERT_EQ(questions, 1);
    dashboard->answerClearConfirm(false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(clearedTitles.isEmpty());
    EXPECT_EQ(loads->recentCount(), 3);

    // A failing store: the card's busy state still ends, the entry stays.
    clearFails = true;
    dashboard->clearRecent(1);
    dashboard->answerClearConfirm(true);
    ASSERT_TRUE(spinUntil([&] { return !clearedTitles.isEmpty(); }));
    ASSERT_TRUE(spinUntil([&] { return !busyOf(0); }));
    EXPECT_EQ(loads->recentCount(), 3);

    // Confirmed: every entry of the title goes at once, the others stay.
    clearFails = false;
    clearedTitles.clear();
    dashboard->clearRecent(1);
    EXPECT_TRUE(busyOf(0) == false);  // not busy before the answer
    dashboard->answerClearConfirm(true);
    ASSERT_TRUE(spinUntil([&] { return loads->recentCount() == 1; }));
    EXPECT_EQ(clearedTitles, QList<qint64>{1});
    EXPECT_EQ(loads->recentEntries()[0].postId, 12);
    EXPECT_FALSE(busyOf(0));
}

TEST_F(RootDashboardTest, ClearWatchProgressRacingAReloadEndsWithTheLaterReload) {
    loadLists({dashRecent(1), dashRecent(2)}, {});
    // A reload starts and holds; the clear drops the title meanwhile.
    listGate.emplace();
    recentList = {dashRecent(1), dashRecent(2)};  // what the store said before the clear
    Task<void> reload = loads->loadContinueWatching();
    dashboard->clearRecent(1);
    dashboard->answerClearConfirm(true);
    ASSERT_TRUE(spinUntil([&] { return loads->recentCount() == 1; }));
    // The store's change asks for one more reload behind the running one.
    recentList = {dashRecent(2)};
    runTask(loads->loadContinueWatching(true, true));
    listGate->complete();
    listGate.reset();
    runTask(reload);
    ASSERT_TRUE(spinUntil([&] { return !loads->continueWatchingLoading() && !loads->continueWatchingReloadQueued(); }));
    ASSERT_EQ(loads->recentCount(), 1);
    EXPECT_EQ(loads->recentEntries()[0].postId, 2);
}

TEST_F(RootDashboardTest, DailyWheelTeaserSubtitlesAndBadge) {
    struct Case {
        const char* name;
        bool signedIn;
        std::optional<DailyWheelTeaserCounts> counts;
        bool loading;
        QString subtitle;
        bool badge;
        qint64 badgeCount;
        bool active;
        bool spinsAccent;
        QString bonusLine;
    };
    const QString done = QStringLiteral("Сегодня всё забрано. Новый шанс после 00:00.");
    const Case cases[] = {
        {"guest", false, DailyWheelTeaserCounts{3, 2, 1}, false,
         QStringLiteral("Войди в аккаунт, чтобы открыть ежедневные награды."), false, 0, false, false, {}},
        {"first load", true, std::nullopt, true, QStringLiteral("Проверяем доступные прокрутки..."), false, 0, false,
         false, {}},
        {"failed load, none kept", true, std::nullopt, false, done, false, 0, false, false, {}},
        {"spins and bonus spins", true, DailyWheelTeaserCounts{3, 2, 0}, false, {}, true, 3, true, true,
         QStringLiteral("Бонусные прокрутки: 2")},
        {"bonus spins and an open bonus", true, DailyWheelTeaserCounts{0, 2, 1}, false,
         QStringLiteral("Есть доступные бонусы: 1"), true, 2, true, false, QStringLiteral("Бонусные прокрутки: 2")},
        {"all claimed", true, DailyWheelTeaserCounts{0, 0, 0}, false, done, false, 0, false, false, {}},
        {"an open bonus only", true, DailyWheelTeaserCounts{0, 0, 1}, true, QStringLiteral("Есть доступные бонусы: 1"),
         false, 0, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DailyWheelTeaserView view = dailyWheelTeaserView(c.signedIn, c.counts, c.loading);
        EXPECT_EQ(view.subtitle, c.subtitle);
        EXPECT_EQ(view.badgeShown, c.badge);
        if (c.badge) EXPECT_EQ(view.badgeCount, c.badgeCount);
        EXPECT_EQ(view.iconActive, c.active);
        EXPECT_EQ(view.spinsAccent, c.spinsAccent);
        EXPECT_EQ(view.bonusLine, c.bonusLine);
    }
}

TEST_F(RootDashboardTest, CommunityLinksOpenOrAreCopied) {
    const QVariantList links = dashboard->communityLinks();
    ASSERT_EQ(links.size(), 4);
    EXPECT_EQ(links[0].toMap().value("title"), QStringLiteral("Основной"));
    EXPECT_EQ(links[3].toMap().value("subtitle"), QStringLiteral("Короткие ролики и новости"));
    EXPECT_EQ(links[1].toMap().value("link"), BuildSettings::communityWindowsLink());
    EXPECT_FALSE(dashboard->communityExpanded());
    dashboard->toggleCommunity();
    EXPECT_TRUE(dashboard->communityExpanded());

    // Opened: nothing else happens.
    launcherOpens = true;
    runTask(dashboard->openSidebarLink(QStringLiteral("https://t.me.invalid/news")));
    EXPECT_TRUE(toasts.isEmpty() && clipboard.isEmpty());

    // Refused or thrown: copied with the 3 s toast; a throw is also reported.
    launcherOpens = false;
    runTask(dashboard->openSidebarLink(QStringLiteral("https://t.me.invalid/news")));
    EXPECT_EQ(clipboard, QStringLiteral("https://t.me.invalid/news"));
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0].text, QStringLiteral("Ссылка скопирована"));
    EXPECT_EQ(toasts[0].duration, 3s);
    launcherThrows = true;
    runTask(dashboard->openSidebarLink(QStringLiteral("https://t.me.invalid/win")));
    EXPECT_EQ(errors, QStringList{RootDashboard::kLinkFailedContext});
    EXPECT_EQ(clipboard, QStringLiteral("https://t.me.invalid/win"));

    // Not a link: nothing at all.
    opened.clear();
    for (const char* text : {"", "   ", "just words", "/relative/path"}) {
        runTask(dashboard->openSidebarLink(QString::fromLatin1(text)));
    }
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(toasts.size(), 2);

    // Sharing copies the app's page; the toast's action opens it.
    launcherThrows = false;
    launcherOpens = true;
    runTask(dashboard->shareAppLink());
    EXPECT_EQ(clipboard, BuildSettings::appInfoPageLink());
    ASSERT_EQ(toasts.size(), 3);
    EXPECT_EQ(toasts[2].text, QStringLiteral("Ссылка на приложение скопирована"));
    EXPECT_EQ(toasts[2].duration, 4s);
    EXPECT_EQ(toasts[2].actionLabel, QStringLiteral("Открыть"));
    toasts[2].action();
    ASSERT_TRUE(spinUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened.last(), BuildSettings::appInfoPageLink());
}

TEST_F(RootDashboardTest, ALinkRefusedLateIsCopiedWhenTheDashboardIsHiddenOrGone) {
    // The launcher answers while the dashboard is not shown, then after it
    // went: the link is copied all the same, with no toast.
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "gone" : "not shown");
        shown = true;
        launcherGate.emplace();
        const QString link = gone ? QStringLiteral("https://t.me.invalid/android") : QStringLiteral("https://t.me.invalid/tt");
        Task<void> pending = dashboard->openSidebarLink(link);
        if (gone) {
            delete dashboard;
            dashboard = nullptr;
        } else {
            shown = false;
        }
        launcherGate->complete();
        runTask(std::move(pending));
        EXPECT_EQ(opened.size(), gone ? 2 : 1);
        EXPECT_EQ(clipboard, link);
        EXPECT_TRUE(toasts.isEmpty());
    }
}

TEST_F(RootDashboardTest, RecentPostCommentsCardOpensPosts) {
    runTask(dashboard->openPostById(77));
    EXPECT_EQ(postsOpened, QList<qint64>{77});
    EXPECT_EQ(commentReloads, 1);
    EXPECT_TRUE(toasts.isEmpty());

    // A deleted post: the toast, no reload.
    postFails = true;
    runTask(dashboard->openPostById(78));
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0].text, QStringLiteral("Не удалось открыть пост"));
    EXPECT_EQ(commentReloads, 1);

    // The root went while the post loaded (no page was shown): no reload,
    // no toast.
    postFails = false;
    goneWhileOpening = true;
    runTask(dashboard->openPostById(80));
    EXPECT_EQ(commentReloads, 1);
    EXPECT_EQ(toasts.size(), 1);
    goneWhileOpening = false;
    shown = true;

    // No post id, or nobody signed in: nothing.
    runTask(dashboard->openPostById(0));
    signedIn = false;
    runTask(dashboard->openPostById(79));
    EXPECT_EQ(postsOpened.size(), 3);
}

}  // namespace
}  // namespace quorvinel
