// The TV profile page: its loads one at a time and in order, posters kept
// when a lookup gives nothing, failures, logout, settings and titles; the
// cards' rules by width, load state and rank mode; and the page on screen
// walked with the remote's keys, with named shots.

#include "core/apiclient/apiclient_test_support.h"
#include "core/async/async.h"
#include "core/motion_policy.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "core/ui/quick_test_window.h"
#include "profile/own/profile_tv_page_state.h"
#include "support/rounded_clip.h"
#include "support/view_shot.h"

#include <QTest>

#include <deque>

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;

PinnedFavoriteEntry pinnedEntry(qint64 id, QString poster, QString title = {}) {
    PinnedFavoriteEntry e;
    e.postId = id;
    e.title = title.isEmpty() ? QStringLiteral("Тайтл %1").arg(id) : title;
    e.posterUrl = poster;
    return e;
}

AnimeDetails titleWithPoster(qint64 id, std::optional<QString> poster) {
    AnimeDetails::Fields f;
    f.id = id;
    f.title = QStringLiteral("Тайтл %1").arg(id);
    f.poster = poster;
    return AnimeDetails(f);
}

// Fake services recording each call; a step waits on its gate when one is set.
struct FakeServices {
    QStringList calls;
    QStringList toasts;
    std::optional<Completer<void>> accountGate;
    QString failAt;
    UserAchievements achievements;
    ProfileStats stats;
    QList<PinnedFavoriteEntry> pinned;
    // Title lookups: missing ids give none, 13 fails, an empty poster stays empty.
    QHash<qint64, std::optional<QString>> posters;
    std::optional<Completer<void>> settingsGate;
    QList<qint64> opened;

    void step(const QString& name) {
        calls << name;
        if (failAt == name) throw MessageException(QStringLiteral("сбой %1").arg(name));
    }
    ProfileTvPageServices make() {
        ProfileTvPageServices s;
        s.loadAccount = [this](qint64 id) -> Task<UserAccount> {
            step(QStringLiteral("account %1").arg(id));
            if (accountGate) co_await accountGate->task();
            UserAccount a = *UserSession::instance().current();
            a.about = QStringLiteral("Смотрю всё подряд");
            co_return a;
        };
        s.loadAchievements = [this](qint64 id) -> Task<UserAchievements> {
            step(QStringLiteral("achievements %1").arg(id));
            co_return achievements;
        };
        s.loadStats = [this](qint64 id) -> Task<ProfileStats> {
            step(QStringLiteral("stats %1").arg(id));
            co_return stats;
        };
        s.loadPinned = [this](qint64 id) -> Task<QList<PinnedFavoriteEntry>> {
            step(QStringLiteral("pinned %1").arg(id));
            co_return pinned;
        };
        s.fetchTitle = [this](qint64 id) -> Task<std::optional<AnimeDetails>> {
            calls << QStringLiteral("title %1").arg(id);
            co_await async::yieldToLoop();
            if (id == 13) throw MessageException(QStringLiteral("нет связи"));
            if (!posters.contains(id)) co_return std::nullopt;
            co_return titleWithPoster(id, posters.value(id));
        };
        s.refreshDecorCatalog = [this]() -> Task<void> {
            calls << "decor";
            co_return;
        };
        s.openSettings = [this](QQuickItem*, qint64 id) -> Task<void> {
            calls << QStringLiteral("settings %1").arg(id);
            if (settingsGate) co_await settingsGate->task();
        };
        s.openTitle = [this](QQuickItem*, AnimeDetails title) -> Task<void> {
            opened << title.id();
            co_return;
        };
        s.logout = [this]() -> Task<void> {
            calls << "logout";
            co_await UserSession::instance().logout();
        };
        s.showToast = [this](QQuickItem*, QString text) { toasts << text; };
        return s;
    }
};

class ProfileTvPageTest : public test::ApiClientTestBase {
protected:
    void SetUp() override {
        ApiClientTestBase::SetUp();
        UserAccount account;
        account.id = 7;
        account.name = QStringLiteral("demo");
        account.userHash = QStringLiteral("h");
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
        fake.achievements.points = 40;
        fake.stats.profileViews = 12;
        fake.pinned = {pinnedEntry(11, "old-11"), pinnedEntry(12, "old-12"), pinnedEntry(13, "old-13"),
                       pinnedEntry(0, "old-0")};
        fake.posters = {{11, QStringLiteral("new-11")}, {12, QStringLiteral("  ")}};
        state.setServices(fake.make());
    }
    static QStringList posters(const QList<PinnedFavoriteEntry>& entries) {
        QStringList out;
        for (const auto& e : entries) out << e.posterUrl;
        return out;
    }

    FakeServices fake;
    ProfileTvPageState state;
};

TEST_F(ProfileTvPageTest, LoadRunsItsStepsInOrderOnceAndShowsThemTogether) {
    fake.accountGate.emplace();
    Task<void> first = state.reload();
    EXPECT_TRUE(state.loading());
    const int generation = state.buildGeneration();
    Task<void> second = state.reload();  // "Обновить профиль" during the load
    EXPECT_TRUE(second.isReady());
    EXPECT_EQ(fake.calls, QStringList{"account 7"});
    fake.accountGate->complete();
    runTask(first);
    EXPECT_EQ(fake.calls, (QStringList{"account 7", "achievements 7", "stats 7", "pinned 7", "title 11", "title 12",
                                       "title 13"}));
    EXPECT_FALSE(state.loading());
    EXPECT_EQ(state.buildGeneration(), generation + 1);  // one rebuild for the three results
    EXPECT_EQ(state.stats()->profileViews, 12);
    EXPECT_EQ(state.points(), 40);
    EXPECT_EQ(UserSession::instance().current()->about, QStringLiteral("Смотрю всё подряд"));
    // A new poster, an empty one kept, a failed lookup kept, no id not looked up.
    EXPECT_EQ(posters(state.pinned()), (QStringList{"new-11", "old-12", "old-13", "old-0"}));
}

TEST_F(ProfileTvPageTest, FailedStepToastsItsTextAndKeepsWhatWasShown) {
    runTask(state.reload());
    fake.stats.profileViews = 99;
    fake.failAt = QStringLiteral("stats 7");
    fake.calls.clear();
    runTask(state.reload());
    EXPECT_EQ(fake.calls, (QStringList{"account 7", "achievements 7", "stats 7"}));
    EXPECT_EQ(fake.toasts, QStringList{"сбой stats 7"});
    EXPECT_EQ(state.stats()->profileViews, 12);
    EXPECT_EQ(state.pinned().size(), 4);
    EXPECT_FALSE(state.loading());
}

TEST_F(ProfileTvPageTest, PinnedTitlesSettingsAndLogout) {
    runTask(state.reload());
    // Opening: no id does nothing, a missing record toasts, a found one opens.
    runTask(state.openPinnedTitle(pinnedEntry(0, "")));
    runTask(state.openPinnedTitle(pinnedEntry(404, "")));
    runTask(state.openPinnedTitle(pinnedEntry(13, "")));
    runTask(state.openPinnedTitle(pinnedEntry(11, "")));
    EXPECT_EQ(fake.toasts, (QStringList{"Тайтл не найден", "нет связи"}));
    EXPECT_EQ(fake.opened, QList<qint64>{11});

    // Settings: the page loads again only once the screen closed.
    fake.calls.clear();
    fake.settingsGate.emplace();
    Task<void> settings = state.openSettings();
    EXPECT_EQ(fake.calls, QStringList{"settings 7"});
    fake.settingsGate->complete();
    runTask(settings);
    EXPECT_EQ(fake.calls.mid(0, 2), (QStringList{"settings 7", "account 7"}));

    runTask(state.logout());
    EXPECT_FALSE(state.signedIn());
    EXPECT_FALSE(state.stats());
    EXPECT_FALSE(state.achievements());
    EXPECT_TRUE(state.pinned().isEmpty());
    fake.calls.clear();
    runTask(state.reload());  // signed out: nothing
    EXPECT_TRUE(fake.calls.isEmpty());
}

TEST_F(ProfileTvPageTest, StartRefreshesTheDecorationsThenLoadsAfterTheFrame) {
    state.start();
    EXPECT_EQ(fake.calls, QStringList{"decor"});
    ASSERT_TRUE(spinUntil([&] { return state.stats().has_value(); }));
    EXPECT_EQ(fake.calls.mid(0, 2), (QStringList{"decor", "account 7"}));
    state.start();
    runTask(async::yieldToLoop());
    EXPECT_EQ(fake.calls.count("decor"), 1);
}

TEST(ProfileTvCardRules, CountersByLoadStateAndRankMode) {
    ProfileStats stats;
    stats.profileViews = 120;
    stats.profileViewsMonth = 9;
    stats.commentsTotal = 0;
    stats.listsTotal = 4;
    stats.rankByViewsAllTime = 31;
    stats.rankByViewsMonth = 2;
    const auto values = [](const std::optional<ProfileStats>& s, bool loading) {
        QStringList out;
        for (const ProfileTvCounter& c : profileTvCounters(s, loading)) out << c.value;
        return out;
    };
    auto month = stats;
    month.rankMode = "month";
    auto none = stats;
    none.rankMode = "none";
    auto unranked = stats;
    unranked.rankByViewsAllTime = 0;
    const struct {
        std::optional<ProfileStats> stats;
        bool loading;
        QStringList expected;
    } rows[] = {
        {std::nullopt, true, {"…", "…", "…", "…"}},
        {std::nullopt, false, {"—", "—", "—", "—"}},
        {stats, true, {"120", "0", "4", "#31"}},
        {month, false, {"9", "0", "4", "#2"}},
        {none, false, {"120", "0", "4", "—"}},
        {unranked, false, {"120", "0", "4", "—"}},
    };
    for (const auto& row : rows) EXPECT_EQ(values(row.stats, row.loading), row.expected) << row.expected.join(',').toStdString();
    QStringList labels;
    for (const ProfileTvCounter& c : profileTvCounters(stats, false)) labels << c.label;
    EXPECT_EQ(labels, (QStringList{"Просмотры", "Комментарии", "Списки", "Ранг"}));
}

TEST(ProfileTvCardRules, WidthSteps) {
    const struct {
        double width;
        const char* tile;
    } tiles[] = {{177, "compact"}, {178, "medium"}, {229, "medium"}, {230, "large"}};
    for (const auto& row : tiles) EXPECT_EQ(profileTvCounterTileSize(row.width), row.tile) << row.width;
    EXPECT_FALSE(ProfileTvRules::actionsSideBySide(759));
    EXPECT_TRUE(ProfileTvRules::actionsSideBySide(760));
    EXPECT_TRUE(ProfileTvRules::actionCardCompact(1280));
    EXPECT_FALSE(ProfileTvRules::actionCardCompact(1281));
    // 0.14 of the viewport above the card, within the content.
    EXPECT_DOUBLE_EQ(ProfileTvRules::scrollTargetFor(1000, 1000, 3000), 860);
    EXPECT_DOUBLE_EQ(ProfileTvRules::scrollTargetFor(50, 1000, 3000), 0);
    EXPECT_DOUBLE_EQ(ProfileTvRules::scrollTargetFor(2900, 1000, 3000), 2000);
}

TEST(ProfileTvCardRules, MetaLineAndBadges) {
    const auto meta = [](QString label, std::optional<qint64> watched, std::optional<qint64> total) {
        PinnedFavoriteEntry e;
        e.listTypeLabel = label;
        e.epWatched = watched;
        e.epTotal = total;
        return profileTvPinnedMeta(e);
    };
    EXPECT_EQ(meta("  ", 0, 0), "Эп. 0");
    EXPECT_EQ(meta("Смотрю", 3, 12), "Смотрю • Эп. 3 • из 12");
    EXPECT_EQ(meta("Брошено", std::nullopt, 24), "Брошено • из 24");
    EXPECT_EQ(meta("", std::nullopt, std::nullopt), "");
    EXPECT_EQ(profileTvBadgeLabels(" ", 0), QStringList{"Пользователь"});
    EXPECT_EQ(profileTvBadgeLabels("Админ", 40), (QStringList{"Админ", "40 очков"}));
}

// The page on screen in TV mode at 1920 × 1080.
class ProfileTvPageViewTest : public ProfileTvPageTest {
protected:
    void SetUp() override {
        ProfileTvPageTest::SetUp();
        test::useSoftwareRendering();
        MotionPolicy::instance().setDesktopAnimationsForTesting(false);
        AppSettings::instance().setUiMode(AppUiMode::Tv);
        ProfileTvPageState::setInitialServicesForTesting(fake.make());
    }
    void TearDown() override {
        ui.reset();
        ProfileTvPageState::setInitialServicesForTesting({});
        AppSettings::instance().setUiMode(AppUiMode::Desktop);
        MotionPolicy::instance().setDesktopAnimationsForTesting(std::nullopt);
        ProfileTvPageTest::TearDown();
    }
    ProfileTvPageState* open() {
        ui = std::make_unique<test::UiTestWindow>(QSize(1920, 1080), R"(
import QtQuick
import Quorvinel.Profile
ProfileTvPage { width: 1920; height: 1080; focus: true })");
        if (!ui->root || !ui->show()) return nullptr;
        auto* page = ui->root->property("pageState").value<ProfileTvPageState*>();
        ui->root->forceActiveFocus();
        return page;
    }
    QString focused() const {
        for (QQuickItem* at = ui->window.activeFocusItem(); at; at = at->parentItem())
            if (at->objectName().startsWith(QStringLiteral("profileTv"))) return at->objectName();
        return {};
    }
    QQuickItem* item(const char* name) const { return test::findItem(ui->window.contentItem(), QString::fromUtf8(name)); }

    std::unique_ptr<test::UiTestWindow> ui;
};

TEST_F(ProfileTvPageViewTest, DownWalksTheCardsAndOkOpensAPinnedTitle) {
    fake.achievements = UserAchievements::fromJson(Json::parse(R"({"points": 40, "ids": [1],
        "catalog": [{"id": 1, "name": "Первый шаг", "points": 40}]})"));
    fake.stats.commentsTotal = 5;
    fake.stats.listsTotal = 3;
    fake.stats.rankByViewsAllTime = 4;
    // No poster (film icon), one that fails (broken picture); no lookup finds one.
    fake.pinned = {pinnedEntry(11, ""), pinnedEntry(12, "file:///nonexistent/poster.jpg"), pinnedEntry(13, ""),
                   pinnedEntry(14, "", "  ")};
    fake.pinned[0].listTypeLabel = QStringLiteral("Смотрю");
    fake.pinned[0].epWatched = 3;
    fake.pinned[0].epTotal = 12;
    fake.posters = {{11, std::nullopt}};
    ProfileTvPageState::setInitialServicesForTesting(fake.make());
    ProfileTvPageState* page = open();
    ASSERT_TRUE(page);
    ASSERT_TRUE(spinUntil([&] { return page->stats().has_value() && !page->loading(); }));
    ASSERT_TRUE(spinUntil([&] { return focused() == "profileTvHeaderFocus"; })) << focused().toStdString();
    EXPECT_EQ(test::findItem(ui->window.contentItem(), "profileTvCounter3")->property("value").toString(), "#4");
    test::saveViewShot(ui->window, QStringLiteral("profile-tv"));
    QStringList walked;
    for (int i = 0; i < 9; ++i) {
        QTest::keyClick(&ui->window, Qt::Key_Down);
        walked << focused();
    }
    const bool withAchievements = !page->qmlAchievementTiles().isEmpty();
    QStringList expected{"profileTvSettingsFocus", "profileTvRefreshFocus"};
    if (withAchievements) expected << "profileTvAchievementsFocus";
    expected << "profileTvPinnedFocus0" << "profileTvPinnedFocus1" << "profileTvPinnedFocus2"
             << "profileTvPinnedFocus3" << "profileTvAboutFocus" << "profileTvLogoutFocus";
    while (expected.size() < 9) expected << "profileTvLogoutFocus";
    EXPECT_EQ(walked, expected);
    QQuickItem* list = item("profileTvList");
    ASSERT_TRUE(list);
    EXPECT_TRUE(spinUntil([&] { return list->property("contentY").toDouble() > 0; }));

    // Back up to the first pinned row and open it.
    while (focused() != "profileTvPinnedFocus0") QTest::keyClick(&ui->window, Qt::Key_Up);
    QTest::keyClick(&ui->window, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return fake.opened == QList<qint64>{11}; }));
    EXPECT_TRUE(fake.toasts.isEmpty());
}

TEST_F(ProfileTvPageViewTest, SignedOutShowsOnlyThePrompt) {
    runTask(UserSession::instance().logout());
    ProfileTvPageState* page = open();
    ASSERT_TRUE(page);
    QQuickItem* prompt = item("profileTvSignedOut");
    ASSERT_TRUE(prompt);
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_FALSE(item("profileTvList")->isVisible());
    test::saveViewShot(ui->window, QStringLiteral("profile-tv-signed-out"));
}

TEST_F(ProfileTvPageViewTest, DarkThemeShot) {
    fake.pinned = {pinnedEntry(11, "")};
    fake.posters.clear();
    ProfileTvPageState::setInitialServicesForTesting(fake.make());
    AppThemeController::instance().setDark(true);
    ProfileTvPageState* page = open();
    ASSERT_TRUE(page);
    ui->window.setColor(QColor(QStringLiteral("#12141C")));
    ASSERT_TRUE(spinUntil([&] { return page->stats().has_value() && !page->loading(); }));
    test::saveViewShot(ui->window, QStringLiteral("profile-tv-dark"));
    // The header picture reaches the card's rounded top corners, cut round.
    QQuickItem* media = item("profileTvHeaderMedia");
    ASSERT_TRUE(media);
    EXPECT_DOUBLE_EQ(test::roundClipRadius(media), 26);
    AppThemeController::instance().setDark(false);
}

TEST_F(ProfileTvPageViewTest, TheProfileTabShowsThePageOnTvAndPassesFocusIn) {
    fake.pinned = {pinnedEntry(11, "")};
    fake.posters.clear();
    ProfileTvPageState::setInitialServicesForTesting(fake.make());
    ui = std::make_unique<test::UiTestWindow>(QSize(1920, 1080), R"(
import QtQuick
import Quorvinel.Profile
ProfileTabView { width: 1920; height: 1080 })");
    ASSERT_TRUE(ui->root && ui->show());
    ASSERT_TRUE(spinUntil([&] { return item("profileTvPage") != nullptr; }));
    EXPECT_EQ(item("profile_logged_in"), nullptr);
    auto* page = item("profileTvPage")->property("pageState").value<ProfileTvPageState*>();
    ASSERT_TRUE(page);
    // The fakes live with the test: the load ends before it does.
    ASSERT_TRUE(spinUntil([&] { return page->stats().has_value() && !page->loading(); }));
    ui->root->forceActiveFocus();  // as the TV shell does on Right from the menu
    EXPECT_TRUE(spinUntil([&] { return focused() == "profileTvHeaderFocus"; })) << focused().toStdString();
    QTest::keyClick(&ui->window, Qt::Key_Down);
    EXPECT_EQ(focused(), "profileTvSettingsFocus");
}

}  // namespace
}  // namespace quorvinel
