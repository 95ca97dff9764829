// The wide dashboard column in the root screen's view: its sections in order
// with their view keys, the carousel's pager, the community card folding,
// the clear question and a screenshot, over fake lists.

#include "core/build_settings.h"
#include "core/json.h"
#include "core/net/connectivity_probe.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/secure_store.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "core/ui/app_colors.h"
#include "core/ui/app_text_scale.h"
#include "core/app_language.h"
#include "shell/home/continue_watching_block.h"
#include "shell/legacy_root_screen_state.h"
#include "shell/recent_post_comments.h"
#include "shell/root/root_dashboard.h"
#include "shell/root/root_dashboard_loads.h"
#include "support/fake_clock.h"
#include "support/fresh_services.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/running_animations.h"
#include "support/stepped_animation_driver.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"
#include "support/key_presses.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace quorvinel {
namespace {

using test::findItem;
using test::runTask;
using test::spinUntil;

RecentlyViewedEntry columnRecent(qint64 id, const QString& title, qint64 episode, qint64 position) {
    RecentlyViewedEntry entry;
    entry.postId = id;
    entry.title = title;
    entry.episodeIndex = episode;
    entry.positionSeconds = position;
    return entry;
}

KodikWatchProgress columnVoice(qint64 id, const QString& title, qint64 episode) {
    KodikWatchProgress progress;
    progress.animeId = id;
    progress.title = title;
    progress.episode = episode;
    progress.translationId = 610;
    progress.translationTitle = QStringLiteral("AniLibria");
    progress.positionSeconds = 640;
    progress.durationSeconds = 1420;
    return progress;
}

class WideDashboardColumnViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        AppReachability::instance().publish(AppReachabilityStatus::Offline);
        home::ContinueWatchingServices cw;
        cw.clearWatchProgressForAnime = [this](qint64 id, qint64) -> Task<void> {
            cleared << id;
            co_return;
        };
        home::ContinueWatchingServices::setForTesting(cw);
        RootScreenHooks& hooks = RootScreenHooks::instance();
        hooks.refreshDecorCatalog = []() -> Task<void> { co_return; };
        hooks.wheelTeaserCounts = [](const QVariant&) { return std::optional(DailyWheelTeaserCounts{2, 1, 0}); };
        hooks.dashboard = [this](LegacyRootScreenState& screen) -> QObject* {
            if (dashboard) return dashboard;
            RootDashboardServices s;
            s.isShown = [root = QPointer(&screen)] { return root && root->mounted(); };
            s.signedIn = [] { return UserSession::instance().isSignedIn(); };
            s.isOffline = [] { return false; };
            s.showRecentlyViewed = [] { return AppSettings::instance().showRecentlyViewedOnHome(); };
            s.loadRecentEntries = [this](int) -> Task<std::vector<RecentlyViewedEntry>> {
                if (recentGate) co_await recentGate->task();
                co_return recentEntries;
            };
            s.loadVoiceOverEntries = [this](int) -> Task<std::vector<KodikWatchProgress>> { co_return voiceEntries; };
            loads = new RootDashboardLoads(std::move(s), &screen);
            QObject::connect(loads, &RootDashboardLoads::changed, &screen, &LegacyRootScreenState::changed);
            RootDashboardActionServices actions = RootDashboardActionServices::defaults(screen);
            actions.openExternal = [this](QUrl url) -> Task<bool> {
                opened << url.toString();
                co_return true;
            };
            dashboard = new RootDashboard(screen, *loads, std::move(actions), &screen);
            return dashboard;
        };
        followAppLanguage(loader.engine());
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override {
        screen.reset();
        home::ContinueWatchingServices::setForTesting(std::nullopt);
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }

    void signIn() {
        UserAccount account;
        account.id = 1;
        account.name = QStringLiteral("demo");
        account.userHash = QStringLiteral("hash");
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }

    void open() {
        AppSettings::instance().setUiMode(AppUiMode::Desktop);
        window.resize(1280, 820);
        window.show();
        QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/LegacyRootScreen.qml")));
        screen.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(screen) << component.errorString().toStdString();
        screen->setParentItem(window.contentItem());
        screen->setSize(QSizeF(1280, 820));
        state = screen->findChild<LegacyRootScreenState*>(QStringLiteral("legacyRootScreenState"));
        ASSERT_TRUE(state);
        ASSERT_TRUE(spinUntil([&] { return dashboard != nullptr; }));
    }
    QQuickItem* item(const QString& name) { return findItem(window.contentItem(), name); }
    bool shown(const QString& name) {
        QQuickItem* found = item(name);
        return found && found->isVisible();
    }
    QString warnings() const { return loader.warnings().join(QLatin1Char('\n')); }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    test::FakeClock clock;
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> screen;
    LegacyRootScreenState* state = nullptr;
    RootDashboardLoads* loads = nullptr;
    RootDashboard* dashboard = nullptr;
    QList<qint64> cleared;
    QStringList opened;
    std::optional<Completer<void>> recentGate;
    std::vector<RecentlyViewedEntry> recentEntries{columnRecent(1001, QStringLiteral("Сталь и пепел"), 3, 754),
                                                   columnRecent(1002, QStringLiteral("Лунный сад"), 0, 0),
                                                   columnRecent(1003, QStringLiteral("Ветер над крышами"), 7, 1200)};
    std::vector<KodikWatchProgress> voiceEntries{columnVoice(1004, QStringLiteral("Город огней"), 5)};
};

TEST_F(WideDashboardColumnViewTest, WideDashboardColumnShowsItsSectionsInOrder) {
    signIn();
    open();
    state->setWheelSummaryForTesting(QVariant(1));
    state->recentComments()->setItemsForTesting(
        {RecentPostComment::fromJson(parseJson(QStringLiteral(
             R"({"post_id": 77, "post_title": "Первые впечатления", "text": "Согласен, опенинг отличный",
                 "created_at": 1709638800, "author": {"user_id": 3, "name": "mira"}})"))),
         RecentPostComment::fromJson(parseJson(QStringLiteral(
             R"({"post_id": 78, "post_title": "Что посмотреть", "text": "Добавил в список",
                 "created_at": 1709579100, "author": {"user_id": 4, "name": "kaito"}})")))});
    runTask(loads->loadContinueWatching());
    ASSERT_TRUE(spinUntil([&] { return shown("recentCarousel"); }));

    // Top to bottom, once laid out.
    const QStringList order{"wideContinueWatching", "wideNavEntry0", "wideNavEntry4", "communityLinksCard",
                            "dailyWheelTeaserCard", "recentPostCommentsCard"};
    const auto inOrder = [&] {
        double lastY = -1;
        for (const QString& name : order) {
            QQuickItem* found = item(name);
            if (!found || !found->isVisible()) return false;
            const double y = found->mapToScene(QPointF(0, 0)).y();
            if (y <= lastY) return false;
            lastY = y;
        }
        return true;
    };
    EXPECT_TRUE(spinUntil(inOrder));
    EXPECT_EQ(item("wideDashboardColumn")->width(), 268);
    EXPECT_TRUE(shown("recentPager"));
    {
        // The pager band: 34 wide, 30 high arrows at its two ends, the dots' capsule
        // 22 high between them.
        QQuickItem* pager = item("recentPager");
        ASSERT_TRUE(pager);
        EXPECT_EQ(pager->height(), 34);
        const struct {
            const char* name;
            double width, height;
        } parts[] = {{"carouselBack", 34, 30}, {"carouselForward", 34, 30}, {"pageDotsCapsule", -1, 22}};
        for (const auto& part : parts) {
            SCOPED_TRACE(part.name);
            QQuickItem* found = findItem(pager, QString::fromLatin1(part.name));
            ASSERT_TRUE(found);
            if (part.width >= 0) EXPECT_EQ(found->width(), part.width);
            EXPECT_EQ(found->height(), part.height);
            EXPECT_DOUBLE_EQ(found->y() + found->height() / 2, pager->height() / 2);
        }
        EXPECT_EQ(findItem(pager, QStringLiteral("carouselBack"))->x(), 0);
        QQuickItem* forward = findItem(pager, QStringLiteral("carouselForward"));
        EXPECT_DOUBLE_EQ(forward->x() + forward->width(), pager->width());
    }
    EXPECT_TRUE(shown("pageDot2"));
    EXPECT_FALSE(item("pageDot3"));
    EXPECT_TRUE(shown("continueWatchingTabCount1"));
    EXPECT_TRUE(shown("dailyWheelTeaserBadge"));
    EXPECT_EQ(item("dailyWheelTeaserBonus")->property("text").toString(), QStringLiteral("Бонусные прокрутки: 1"));
    EXPECT_FALSE(shown("dailyWheelTeaserSubtitle"));  // spins remain
    {
        // Spins remain: the accent is the theme's tertiary colour, and the
        // tint runs diagonally from the primary to it.
        const AppThemePalette& palette = AppColors::palette();
        const bool dark = palette.dark;
        QQuickItem* tint = item("dailyWheelTeaserTint");
        ASSERT_TRUE(tint);
        EXPECT_TRUE(tint->inherits("quorvinel::DiagonalGradientPainter"));
        QColor from = palette.primary, to = palette.tertiary, border = palette.tertiary;
        from.setAlphaF(dark ? 0.22f : 0.14f);
        to.setAlphaF(dark ? 0.16f : 0.10f);
        border.setAlphaF(0.26f);
        const auto same = [](const QColor& a, const QColor& b) { return a.rgba() == b.rgba(); };
        EXPECT_TRUE(same(tint->property("from").value<QColor>(), from));
        EXPECT_TRUE(same(tint->property("to").value<QColor>(), to));
        EXPECT_TRUE(same(item("dailyWheelTeaserBorder")->property("border").value<QObject*>()->property("color").value<QColor>(),
                         border));
    }
    ASSERT_TRUE(spinUntil([&] { return shown("recentCommentRow1"); }));
    EXPECT_FALSE(shown("recentCommentsEmpty"));
    // The card's border and the hairline between its rows are in the outline colour.
    const auto outlineAt = [](double alpha) {
        QColor c = AppColors::palette().outline;
        c.setAlphaF(float(alpha));
        return c;
    };
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 &&
               std::abs(a.blue() - b.blue()) <= 1 && std::abs(a.alpha() - b.alpha()) <= 1;
    };
    EXPECT_TRUE(near(item("recentPostCommentsCard")->property("border").value<QObject*>()->property("color").value<QColor>(),
                     outlineAt(0.22)));
    ASSERT_TRUE(item("recentCommentHairline"));
    EXPECT_TRUE(near(item("recentCommentHairline")->property("color").value<QColor>(), outlineAt(0.18)));
    // The column's edge line too.
    EXPECT_TRUE(near(item("wideDashboardBorder")->property("color").value<QColor>(), outlineAt(0.2)));

    test::saveViewShot(window, QStringLiteral("wide-dashboard-column"));

    // The links card folds out, and the voice-over tab shows its single card.
    dashboard->toggleCommunity();
    ASSERT_TRUE(spinUntil([&] {
        return item("communityLinksChevron")->rotation() == 180 &&
               item("communityLinksBody")->height() == item("communityLinksBody")->childItems()[0]->height();
    }));
    EXPECT_TRUE(shown("communityLinkTile3"));
    EXPECT_TRUE(shown("communityShareButton"));
    test::saveViewShot(window, QStringLiteral("wide-dashboard-column-links"));

    dashboard->selectContinueWatchingTab(1);
    ASSERT_TRUE(spinUntil([&] { return shown("voiceOverCarousel"); }));
    EXPECT_FALSE(shown("voiceOverPager"));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The navigation rows in both themes: the selected one tinted with the
// primary colour and its border, the others clear with an outline border and
// their label in the secondary ink, each row 6 above the next.
TEST_F(WideDashboardColumnViewTest, NavigationRowsShowTheirSelectionInBothThemes) {
    signIn();
    open();
    ASSERT_TRUE(spinUntil([&] { return shown("wideNavEntry0") && shown("wideNavEntry1"); }));
    const auto alpha = [](QColor c, double a) {
        c.setAlphaF(float(a));
        return c;
    };
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 &&
               std::abs(a.blue() - b.blue()) <= 1 && std::abs(a.alpha() - b.alpha()) <= 1;
    };
    const auto colorOf = [](QObject* object, const char* name) { return object->property(name).value<QColor>(); };
    struct Case {
        bool dark;
        const char* entry;
        bool selected;
    };
    const Case cases[] = {{false, "wideNavEntry0", true}, {false, "wideNavEntry1", false},
                          {true, "wideNavEntry0", true},  {true, "wideNavEntry1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + (c.dark ? " dark" : " light"));
        AppThemeController::instance().setDark(c.dark);
        ASSERT_TRUE(spinUntil([&] { return AppColors::palette().dark == c.dark; }));
        QQuickItem* row = item(QString::fromLatin1(c.entry));
        ASSERT_TRUE(row);
        // The colours animate; the row settles on them.
        const QColor primary = AppThemeController::instance().accentColor();
        const AppThemePalette& palette = AppColors::palette();
        const QColor fill = c.selected ? alpha(primary, c.dark ? 0.18 : 0.12) : QColor(Qt::transparent);
        const QColor border = c.selected ? alpha(primary, 0.28) : alpha(palette.outline, 0.22);
        QObject* borderGroup = row->property("border").value<QObject*>();
        ASSERT_TRUE(borderGroup);
        EXPECT_TRUE(spinUntil([&] {
            return near(colorOf(borderGroup, "color"), border) && borderGroup->property("width").toReal() >= 1 &&
                   (c.selected ? near(colorOf(row, "color"), fill) : colorOf(row, "color").alpha() == 0);
        })) << "border " << colorOf(borderGroup, "color").name(QColor::HexArgb).toStdString() << " fill "
            << colorOf(row, "color").name(QColor::HexArgb).toStdString();
        QQuickItem* label = findItem(row, QStringLiteral("wideNavEntryLabel"));
        ASSERT_TRUE(label);
        EXPECT_TRUE(near(colorOf(label, "color"), c.selected ? palette.onSurface : palette.onSurfaceVariant));
        EXPECT_EQ(label->property("font").value<QFont>().weight(), c.selected ? QFont::ExtraBold : QFont::DemiBold);
        EXPECT_EQ(label->property("elide").toInt(), int(Qt::ElideRight));
        QQuickItem* icon = findItem(row, QStringLiteral("wideNavEntryIcon"));
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->property("size").toReal(), 19);
        // The label starts 12 after the icon, which sits 14 in (once the row is laid out).
        EXPECT_TRUE(spinUntil([&] {
            return icon->mapToItem(row, QPointF(0, 0)).x() == 14 && label->mapToItem(row, QPointF(0, 0)).x() == 14 + 19 + 12;
        })) << "icon at " << icon->mapToItem(row, QPointF(0, 0)).x() << ", label at "
            << label->mapToItem(row, QPointF(0, 0)).x();
    }
    QQuickItem* home = item("wideNavEntry0");
    QQuickItem* schedule = item("wideNavEntry1");
    EXPECT_EQ(schedule->mapToScene(QPointF(0, 0)).y() - home->mapToScene(QPointF(0, 0)).y(), home->height() + 6);
    test::saveViewShot(window, QStringLiteral("wide-dashboard-nav-rows-dark"));
    AppThemeController::instance().setDark(false);
    ASSERT_TRUE(spinUntil([&] { return !AppColors::palette().dark; }));
    test::saveViewShot(window, QStringLiteral("wide-dashboard-nav-rows-light"));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The navigation entries are Tab stops top to bottom, each with a mark;
// Enter or Space opens the entry's tab.
TEST_F(WideDashboardColumnViewTest, NavigationEntriesTakeTabWithAMarkAndOpenByEnterOrSpace) {
    signIn();
    open();
    ASSERT_TRUE(spinUntil([&] { return shown("wideNavEntry0") && shown("wideNavEntry1"); }));
    const auto key = [&](Qt::Key which) { test::pressKey(window, which); };
    QQuickItem* home = item("wideNavEntry0");
    QQuickItem* schedule = item("wideNavEntry1");
    const auto placed = [&] { return schedule->mapToScene(QPointF(0, 0)).y() > item("wideNavEntry0")->mapToScene(QPointF(0, 0)).y(); };
    ASSERT_TRUE(spinUntil(placed)) << "the column is not laid out";
    const QImage rest = window.grabWindow();
    const QRect around = schedule->mapRectToScene(QRectF(-4, -4, schedule->width() + 8, schedule->height() + 8))
                             .toAlignedRect();
    home->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Tab);
    ASSERT_TRUE(schedule->hasActiveFocus()) << "Tab does not go on to the next entry";
    EXPECT_NE(window.grabWindow().copy(around), rest.copy(around)) << "no mark on the entry";
    key(Qt::Key_Return);
    EXPECT_TRUE(spinUntil([&] { return state->selectedTab() == 1; })) << "Enter did not open the entry's tab";
    // The tab's page may take the keys; the entry is reached again by Tab.
    home->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);
    EXPECT_TRUE(spinUntil([&] { return state->selectedTab() == 0; })) << "Space did not open the entry's tab";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The teaser's spinning wheel, the rings of the loading lists: hidden to the
// tray the column keeps nothing animating (each would keep the animation
// timer ticking at the frame rate), and shown again the spin comes back.
// At a larger text scale the continue-watching cards grow with their texts
// and their carousel with them: nothing of a card is cut off.
TEST_F(WideDashboardColumnViewTest, ContinueWatchingCardsGrowWithTheTextScale) {
    signIn();
    open();
    runTask(loads->loadContinueWatching());
    ASSERT_TRUE(spinUntil([&] { return shown("recentCarousel"); }));
    const auto sceneBox = [](QQuickItem* at) { return at->mapRectToScene(QRectF(0, 0, at->width(), at->height())); };
    // The lowest text of a card's subtree.
    const auto lowestText = [&](QQuickItem* root) {
        double bottom = 0;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* at) {
            if (!at->isVisible()) return;
            if (at->inherits("QQuickText") && !at->property("text").toString().isEmpty())
                bottom = std::max(bottom, sceneBox(at).bottom());
            for (QQuickItem* child : at->childItems()) walk(child);
        };
        walk(root);
        return bottom;
    };
    const struct {
        int list;
        const char* carousel;
        const char* card;
    } cases[] = {{0, "recentCarousel", "recent-history-card-1001"}, {1, "voiceOverCarousel", "kodik-history-card-0"}};
    for (const auto& c : cases) {
        dashboard->selectContinueWatchingTab(c.list);
        const auto card = [&] { return shown(c.carousel) ? findItem(item(c.carousel), c.card) : nullptr; };
        ASSERT_TRUE(spinUntil([&] { return card() && card()->isVisible(); })) << c.card;
        for (const double scale : {1.0, 1.5, 2.0}) {
            WindowTextScaler::of(&window)->setScale(scale);
            (void)window.grabWindow();  // lays the cards out anew
            const QRectF list = sceneBox(item(c.carousel));
            const QRectF box = sceneBox(card());
            EXPECT_LE(box.bottom(), list.bottom() + 0.5) << c.card << " at " << scale;
            EXPECT_LE(lowestText(card()), box.bottom() + 0.5) << c.card << " at " << scale;
        }
        WindowTextScaler::of(&window)->setScale(1);
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// Each carousel's pages hold only their list's kind of card, and are made
// once: a reload that brings one more entry adds its page, and the pages
// shown before keep their cards.
TEST_F(WideDashboardColumnViewTest, CarouselPagesHoldTheirListsCardAndOutliveAReload) {
    signIn();
    open();
    runTask(loads->loadContinueWatching());
    ASSERT_TRUE(spinUntil([&] { return shown("recentCarousel"); }));
    const auto cardsIn = [&](const char* carousel, const QString& prefix) {
        int n = 0;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* at) {
            if (at->objectName().startsWith(prefix)) ++n;
            for (QQuickItem* child : at->childItems()) walk(child);
        };
        walk(item(QString::fromLatin1(carousel)));
        return n;
    };
    const QString recent = QStringLiteral("recent-history-card-");
    const QString voiceOver = QStringLiteral("kodik-history-card-");
    ASSERT_TRUE(spinUntil(
        [&] { return cardsIn("recentCarousel", recent) > 0 && cardsIn("voiceOverCarousel", voiceOver) > 0; }));
    EXPECT_EQ(cardsIn("recentCarousel", voiceOver), 0);
    EXPECT_EQ(cardsIn("voiceOverCarousel", recent), 0);

    const QPointer<QQuickItem> first = findItem(item("recentCarousel"), QStringLiteral("recent-history-card-1001"));
    ASSERT_TRUE(first);
    recentEntries.push_back(columnRecent(1005, QStringLiteral("Тихая гавань"), 2, 300));
    runTask(loads->loadContinueWatching());
    ASSERT_TRUE(spinUntil([&] { return item("recentCarousel")->property("count").toInt() == 4 && shown("pageDot3"); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first) << "the reload made the shown pages again";
    EXPECT_EQ(findItem(item("recentCarousel"), QStringLiteral("recent-history-card-1001")), first.data());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(WideDashboardColumnViewTest, NothingInTheColumnAnimatesWhileTheWindowIsHidden) {
    signIn();
    open();
    state->setWheelSummaryForTesting(QVariant(1));
    runTask(loads->loadContinueWatching());
    ASSERT_TRUE(spinUntil([&] { return shown("dailyWheelTeaserCard") && dashboard->property("teaserIconActive").toBool(); }));
    QQuickItem* column = item("wideDashboardColumn");
    ASSERT_TRUE(spinUntil([&] { return !test::runningAnimations(column).isEmpty(); })) << "the teaser's wheel spins";

    window.hide();
    EXPECT_TRUE(spinUntil([&] { return test::runningAnimations(column).isEmpty(); }))
        << test::runningAnimations(column).join(' ').toStdString();
    window.show();
    EXPECT_TRUE(spinUntil([&] { return !test::runningAnimations(column).isEmpty(); }));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// Hidden behind a pushed page, the column keeps its layout: sizes read from
// the items' own visibility went to nothing and laid out again on return.
TEST_F(WideDashboardColumnViewTest, AHiddenColumnKeepsItsLayout) {
    signIn();
    recentEntries.clear();
    voiceEntries.clear();
    open();
    runTask(loads->loadContinueWatching());
    ASSERT_TRUE(spinUntil([&] { return shown("continueWatchingEmpty"); }));
    QQuickItem* column = item("wideDashboardColumn");
    ASSERT_TRUE(column);
    std::vector<std::pair<QPointer<QQuickItem>, QRectF>> places;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* at) {
        places.emplace_back(at, QRectF(at->position(), at->size()));
        for (QQuickItem* child : at->childItems()) walk(child);
    };
    walk(column);
    for (const bool visible : {false, true}) {
        SCOPED_TRACE(visible ? "shown again" : "hidden");
        screen->setVisible(visible);
        for (const auto& [at, box] : places) {
            if (!at) continue;
            EXPECT_EQ(QRectF(at->position(), at->size()), box) << at->objectName().toStdString();
        }
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The small rings of the section headers turn at their whole size: the
// control's own padding left a still dot of 4 px.
TEST_F(WideDashboardColumnViewTest, HeaderRingsTurnAtTheirWholeSize) {
    signIn();
    open();
    struct Case {
        const char* ring;
        std::function<void()> startLoading;
    };
    const Case cases[] = {
        {"continueWatchingHeaderRing",
         [&] {
             recentGate.emplace();
             (void)loads->loadContinueWatching();
         }},
        {"recentCommentsHeaderRing", [&] { state->recentComments()->setLoadingForTesting(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ring);
        c.startLoading();
        const QString name = QString::fromLatin1(c.ring);
        ASSERT_TRUE(spinUntil([&] { return shown(name); }));
        QQuickItem* ring = item(name);
        EXPECT_EQ(ring->size(), QSizeF(16, 16));
        auto* arc = ring->property("contentItem").value<QQuickItem*>();
        ASSERT_TRUE(arc);
        EXPECT_EQ(arc->size(), QSizeF(16, 16)) << "the ring is drawn smaller than its box";
        EXPECT_TRUE(spinUntil([&] { return !test::runningAnimations(ring).isEmpty(); })) << "the ring stands still";
    }
    recentGate->complete();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The links card is reached by Tab after the navigation entries; Enter or
// Space unfolds it, opens a tile's link and shares the app. Its rows keep
// the card's spacing: 10 above the first tile and above the share button,
// 8 between tiles, and a tile's open icon 4 after its texts and 8 from its
// right edge.
TEST_F(WideDashboardColumnViewTest, CommunityCardByKeyboardAndItsSpacing) {
    signIn();
    open();
    ASSERT_TRUE(spinUntil([&] { return shown("wideNavEntry4") && shown("communityLinksHeader"); }));
    const auto key = [&](Qt::Key which) { test::pressKey(window, which); };
    QQuickItem* header = item("communityLinksHeader");
    item("wideNavEntry4")->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Tab);
    ASSERT_TRUE(header->hasActiveFocus()) << "Tab does not reach the card's header";
    key(Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return dashboard->communityExpanded() && shown("communityShareButton"); }));
    QQuickItem* body = item("communityLinksBody");
    ASSERT_TRUE(spinUntil([&] { return body->height() > 0 && body->height() == body->childItems()[0]->height(); }));

    const auto top = [](QQuickItem* at) { return at->mapToScene(QPointF(0, 0)).y(); };
    const auto bottom = [](QQuickItem* at) { return at->mapToScene(QPointF(0, at->height())).y(); };
    QList<QQuickItem*> tiles;
    for (int i = 0; i < 4; ++i) tiles << item(QStringLiteral("communityLinkTile%1").arg(i));
    QQuickItem* share = item("communityShareButton");
    const struct {
        const char* gap;
        double actual;
        double expected;
    } gaps[] = {
        {"above the first tile", top(tiles[0]) - top(body), 10},
        {"between tiles 1 and 2", top(tiles[1]) - bottom(tiles[0]), 8},
        {"between tiles 3 and 4", top(tiles[3]) - bottom(tiles[2]), 8},
        {"above the share button", top(share) - bottom(tiles[3]), 10},
    };
    for (const auto& g : gaps) EXPECT_DOUBLE_EQ(g.actual, g.expected) << g.gap;
    QQuickItem* openIcon = findItem(tiles[0], QStringLiteral("communityLinkOpenIcon"));
    ASSERT_TRUE(openIcon);
    EXPECT_DOUBLE_EQ(tiles[0]->width() - (openIcon->x() + openIcon->width()), 8);
    QQuickItem* texts = nullptr;
    for (QQuickItem* child : tiles[0]->childItems()) {
        if (child->inherits("QQuickColumn")) texts = child;
    }
    ASSERT_TRUE(texts);
    EXPECT_DOUBLE_EQ(openIcon->x() - (texts->x() + texts->width()), 4);

    key(Qt::Key_Tab);
    ASSERT_TRUE(tiles[0]->hasActiveFocus()) << "Tab does not go on to the first tile";
    key(Qt::Key_Return);
    EXPECT_TRUE(spinUntil([&] { return opened == QStringList{BuildSettings::communityNewsLink()}; }))
        << opened.join(' ').toStdString();
    for (int i = 1; i < 4; ++i) key(Qt::Key_Tab);
    ASSERT_TRUE(tiles[3]->hasActiveFocus());
    key(Qt::Key_Tab);
    ASSERT_TRUE(share->hasActiveFocus()) << "Tab does not reach the share button";
    QGuiApplication::clipboard()->clear();
    key(Qt::Key_Space);
    EXPECT_TRUE(spinUntil([&] { return QGuiApplication::clipboard()->text() == BuildSettings::appInfoPageLink(); }));

    // Folded again by Space on the header: nothing of the body takes a Tab.
    header->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return !dashboard->communityExpanded() && body->height() == 0; }));
    key(Qt::Key_Tab);
    for (QQuickItem* tile : tiles) EXPECT_FALSE(tile->hasActiveFocus());
    EXPECT_FALSE(share->hasActiveFocus());
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(WideDashboardColumnViewTest, WideDashboardColumnForAGuestAndTheClearQuestion) {
    open();
    runTask(loads->loadContinueWatching());
    ASSERT_TRUE(spinUntil([&] { return shown("recentCarousel"); }));
    EXPECT_FALSE(shown("wideNavEntry4"));
    EXPECT_FALSE(shown("recentPostCommentsCard"));
    EXPECT_EQ(item("dailyWheelTeaserSubtitle")->property("text").toString(),
              QStringLiteral("Войди в аккаунт, чтобы открыть ежедневные награды."));

    // The question opens; "Отмена" keeps the entry.
    dashboard->clearRecent(1002);
    ASSERT_TRUE(spinUntil([&] { return shown("clearProgressConfirmDialog") || shown("clearProgressCancel"); }));
    // The title shows once, under the icon.
    const std::function<int(QQuickItem*)> titles = [&](QQuickItem* at) {
        int n = at->isVisible() && at->property("text").toString() == QStringLiteral("Очистить прогресс?") ? 1 : 0;
        for (QQuickItem* child : at->childItems()) n += titles(child);
        return n;
    };
    EXPECT_EQ(titles(window.contentItem()), 1);
    // The confirm button draws the delete-sweep icon before its label.
    QQuickItem* sweep = item("clearProgressConfirmIcon");
    ASSERT_TRUE(sweep);
    EXPECT_TRUE(sweep->isVisible());
    EXPECT_EQ(sweep->property("name").toString(), QStringLiteral("delete_sweep"));
    EXPECT_GT(sweep->width(), 0);
    QQuickItem* confirm = item("clearProgressConfirm");
    EXPECT_TRUE(confirm->mapRectToScene(QRectF(0, 0, confirm->width(), confirm->height()))
                    .contains(sweep->mapRectToScene(QRectF(0, 0, sweep->width(), sweep->height()))));
    QMetaObject::invokeMethod(item("clearProgressCancel"), "clicked");
    ASSERT_TRUE(spinUntil([&] { return !shown("clearProgressCancel"); }));
    EXPECT_TRUE(cleared.isEmpty());
    EXPECT_EQ(loads->recentCount(), 3);

    // The switch off: the column starts with the navigation entries.
    AppSettings::instance().setShowRecentlyViewedOnHome(false);
    ASSERT_TRUE(spinUntil([&] { return !shown("wideContinueWatching"); }));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// An arrow's page turn eases out over 260 ms: a quarter of the way in, the
// page has already covered more than half of the distance (an ease-out
// cubic gives 58 %), and at 260 ms it rests on the target page.
TEST_F(WideDashboardColumnViewTest, CarouselPageTurnEasesOutOver260Ms) {
    signIn();
    open();
    runTask(loads->loadContinueWatching());
    ASSERT_TRUE(spinUntil([&] { return shown("recentCarousel") && shown("pageDot2"); }));
    QQuickItem* pages = item("recentCarousel");
    ASSERT_TRUE(pages);
    const double pageWidth = pages->width();
    ASSERT_GT(pageWidth, 0);
    // The load's own page requests (after its frame) come first.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const double startX = pages->property("contentX").toDouble();

    const struct {
        qint64 at;      // ms since the tap
        double share;   // of the way to the next page
        double within;
    } steps[] = {{65, 1 - std::pow(0.75, 3), 0.08}, {130, 1 - std::pow(0.5, 3), 0.08}, {260, 1, 0.01}};
    test::SteppedAnimationDriver driver;
    dashboard->goToRecentPage(1);
    qint64 elapsed = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.at);
        driver.step(s.at - elapsed);
        elapsed = s.at;
        const double share = (pages->property("contentX").toDouble() - startX) / pageWidth;
        EXPECT_NEAR(share, s.share, s.within);
    }
    driver.step(40);
    EXPECT_EQ(pages->property("currentIndex").toInt(), 1);
    EXPECT_EQ(dashboard->recentPage(), 1);
    EXPECT_NEAR(pages->property("contentX").toDouble() - startX, pageWidth, 0.5);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

}  // namespace
}  // namespace quorvinel
