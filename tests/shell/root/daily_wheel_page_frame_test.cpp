// The daily wheel page and its frame: the sidebar entries, the recently
// watched panel, opening an entry once at a time, and the page's answer.

#include "core/app_language.h"
#include "core/errors.h"
#include "core/service_reset.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "core/texts/translate.h"
#include "core/ui/soft_keyboard.h"
#include "shell/root/daily_wheel_page_frame_state.h"
#include "shell/root/root_pages.h"
#include "shell/title/title_opener.h"
#include "support/mouse_clicks.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

namespace quorvinel {
namespace {

using test::findItem;
using test::runTask;
using test::spinUntil;

RecentlyViewedEntry entryOf(qint64 id, const char* title, qint64 episode) {
    RecentlyViewedEntry entry;
    entry.postId = id;
    entry.title = QString::fromUtf8(title);
    entry.episodeIndex = episode;
    return entry;
}

TEST(DailyWheelPageFrameRulesTest, EntriesAndWidths) {
    const auto labels = [](bool signedIn) {
        QStringList list;
        for (const DailyWheelNavItem& item : dailyWheelNavItems(signedIn)) list.append(item.label);
        return list;
    };
    EXPECT_EQ(labels(false), (QStringList{"nav_home", "nav_schedule", "nav_profile", "nav_my_list"}));
    EXPECT_EQ(labels(true), (QStringList{"nav_home", "nav_schedule", "nav_profile", "nav_my_list", "messages"}));
    // The target is the root tab's number.
    const QList<DailyWheelNavItem> items = dailyWheelNavItems(true);
    QList<int> targets;
    for (const DailyWheelNavItem& item : items) targets.append(int(item.target));
    EXPECT_EQ(targets, (QList<int>{0, 1, 3, 2, 4}));
    EXPECT_EQ(dailyWheelSidebarWidth(true, false), 268);
    EXPECT_EQ(dailyWheelSidebarWidth(false, true), 206);
    EXPECT_EQ(dailyWheelSidebarWidth(false, false), 190);
}

// The wheel registers its view after the holder may have been made, as the
// root's inline wheel does: the view still loads, and its close reaches the holder.
TEST(DailyWheelScreenHolderTest, AWheelNamedAfterTheHolderWasMadeLoads) {
    test::TempAppData appData;
    test::QmlTestLoader loader;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile wheel(folder.filePath(QStringLiteral("Wheel.qml")));
    ASSERT_TRUE(wheel.open(QIODevice::WriteOnly));
    wheel.write("import QtQuick\nRectangle { objectName: \"registeredWheel\"; property var onClose: null }\n");
    wheel.close();
    QQuickWindow window;
    auto* holder = qobject_cast<QQuickItem*>(loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Shell/DailyWheelScreenHolder.qml"))));
    ASSERT_TRUE(holder);
    holder->setParentItem(window.contentItem());
    EXPECT_TRUE(findItem(holder, QStringLiteral("dailyWheelStandIn"))->isVisible()) << "nothing registered yet";
    holder->setProperty("wheelUrl", QUrl::fromLocalFile(wheel.fileName()));
    ASSERT_TRUE(spinUntil([&] { return findItem(holder, QStringLiteral("registeredWheel")) != nullptr; }))
        << "the holder shows an empty area";
    EXPECT_FALSE(findItem(holder, QStringLiteral("dailyWheelStandIn"))->isVisible());
    QQuickItem* view = findItem(holder, QStringLiteral("registeredWheel"));
    const QJSValue close = QQmlProperty::read(view, QStringLiteral("onClose")).value<QJSValue>();
    ASSERT_TRUE(close.isCallable()) << "the view gets the holder's close";
    // The close request shows the (hidden) window: seen from here without a spy.
    QObject::connect(holder, SIGNAL(closeRequested()), &window, SLOT(show()));
    ASSERT_FALSE(window.isVisible());
    QJSValue(close).call();
    EXPECT_TRUE(window.isVisible()) << "the close reached the holder";
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join(u'\n').toStdString();
}

class DailyWheelPageFrameTest : public ::testing::Test {
protected:
    void SetUp() override { resetServicesForTesting(); }
    void TearDown() override { resetServicesForTesting(); }

    DailyWheelPageFrameState::Services services() {
        DailyWheelPageFrameState::Services s;
        s.signedIn = [this] { return signedIn; };
        s.loadEntries = [this](int limit) -> Task<std::vector<RecentlyViewedEntry>> {
            ++loads;
            lastLimit = limit;
            if (gate) co_await gate->task();
            if (failLoad) throw StateException(QStringLiteral("store unreadable"));
            co_return entries;
        };
        s.pushRoute = [this](TitleRouteArgs args) -> Task<void> {
            opened.append(args.anime.id());
            routeOpen.emplace();
            const Task<void> closed = routeOpen->task();
            co_await closed;
        };
        s.showToast = [this](QString text) { toasts.append(text); };
        s.fetchAnime = [](qint64 id) -> Task<std::optional<AnimeDetails>> {
            if (id != 1003) co_return std::nullopt;
            AnimeDetails::Fields f;
            f.id = id;
            f.title = QStringLiteral("Тайтл");
            for (int i = 1; i <= 3; ++i) f.episodes << AnimeEpisodeLink{QStringLiteral("%1 серия").arg(i), "/v/" + QString::number(i)};
            co_return AnimeDetails(f);
        };
        return s;
    }
    void closeRoute() {
        if (!routeOpen) return;
        const Completer<void> done = *routeOpen;
        routeOpen.reset();
        done.complete();
    }

    std::vector<RecentlyViewedEntry> entries;
    std::optional<Completer<void>> gate;
    std::optional<Completer<void>> routeOpen;
    QList<qint64> opened;
    QStringList toasts;
    int loads = 0;
    int lastLimit = 0;
    bool signedIn = false;
    bool failLoad = false;
};

TEST_F(DailyWheelPageFrameTest, OnlyTheDesktopLoadsItsPanelAndAFailureKeepsTheList) {
    DailyWheelPageFrameState tablet;
    tablet.setServicesForTesting(services());
    tablet.start();
    EXPECT_EQ(loads, 0);

    entries = {entryOf(1003, "Тайтл", 2)};
    DailyWheelPageFrameState desktop;
    desktop.setServicesForTesting(services());
    desktop.setIsDesktop(true);
    desktop.start();
    desktop.start();
    ASSERT_TRUE(spinUntil([&] { return desktop.recentEntries().size() == 1; }));
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(lastLimit, 10);

    failLoad = true;
    EXPECT_EQ(test::failureText(desktop.reloadRecentEntries()), QStringLiteral("store unreadable"));
    EXPECT_EQ(desktop.recentEntries().size(), 1u);
    EXPECT_FALSE(desktop.recentLoading());

    failLoad = false;
    gate.emplace();
    Task<void> reload = desktop.reloadRecentEntries();
    EXPECT_TRUE(desktop.recentLoading());
    runTask(desktop.reloadRecentEntries());  // a second one does nothing
    const Completer<void> open = *gate;
    gate.reset();
    open.complete();
    runTask(reload);
    EXPECT_EQ(loads, 3);
}

TEST_F(DailyWheelPageFrameTest, AnEntryOpensOnceAtATimeAndTheListReloadsAfter) {
    const RecentlyViewedEntry cached = entryOf(1003, "Тайтл", 2);
    const RecentlyViewedEntry missing = entryOf(1004, "Без кеша", 1);
    entries = {cached, missing};
    DailyWheelPageFrameState frame;
    frame.setServicesForTesting(services());
    frame.setIsDesktop(true);
    frame.start();
    ASSERT_TRUE(spinUntil([&] { return frame.recentEntries().size() == 2; }));

    Task<void> first = frame.openRecentEntry(cached);
    ASSERT_EQ(opened, QList<qint64>{1003});
    EXPECT_EQ(frame.openingRecentId(), std::optional<qint64>(1003));
    runTask(frame.openRecentEntry(cached));
    EXPECT_EQ(opened, QList<qint64>{1003}) << "a second tap does nothing";
    const int before = loads;
    closeRoute();
    runTask(first);
    EXPECT_EQ(loads, before + 1) << "the panel reloads after the title closed";
    EXPECT_FALSE(frame.openingRecentId());

    runTask(frame.openRecentEntry(missing));
    EXPECT_EQ(opened, QList<qint64>{1003}) << "nothing to open";
    EXPECT_EQ(toasts, QStringList{ContinueWatchingOpener::kCacheOpenFailedText});
    EXPECT_FALSE(frame.openingRecentId());
}

class DailyWheelPageViewTest : public DailyWheelPageFrameTest {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        DailyWheelPageFrameTest::SetUp();
        followAppLanguage(loader.engine());
    }
    void TearDown() override {
        stack.reset();
        EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
        DailyWheelPageFrameTest::TearDown();
    }

    QQuickItem* makeStack(AppUiMode mode, QSize size) {
        AppSettings::instance().setUiMode(mode);
        window.resize(size);
        QQmlComponent component(&loader.engine());
        component.setData("import QtQuick\nimport QtQuick.Controls\n"
                          "StackView { initialItem: Rectangle { color: 'black' } }",
                          QUrl(QStringLiteral("qrc:/test/WheelStack.qml")));
        stack.reset(qobject_cast<QQuickItem*>(component.create()));
        EXPECT_TRUE(stack) << component.errorString().toStdString();
        stack->setParentItem(window.contentItem());
        window.show();
        stack->setSize(QSizeF(size));
        return stack.get();
    }
    Task<QVariant> pushPage() {
        return pushQmlPage(stack.get(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Root/DailyWheelPage.qml")),
                           {{QStringLiteral("wheelUrl"), QString()}});
    }
    QQuickItem* item(const QString& name) { return findItem(window.contentItem(), name); }
    // Input reaches the page once its push transition is over.
    bool settled() {
        return spinUntil([&] { return !QQmlProperty::read(stack.get(), "busy").toBool(); });
    }

    test::TempAppData appData;
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> stack;
};

TEST_F(DailyWheelPageViewTest, ThePhonePageIsTheWheelAlone) {
    makeStack(AppUiMode::Mobile, QSize(390, 844));
    Task<QVariant> page = pushPage();
    ASSERT_TRUE(spinUntil([&] { return item("dailyWheelStandIn") != nullptr; }));
    EXPECT_FALSE(item("dailyWheelSidebar"));
    ASSERT_TRUE(settled());
    test::click(window, item("dailyWheelStandInClose"));
    ASSERT_TRUE(spinUntil([&] { return page.isReady(); })) << QQmlProperty::read(stack.get(), "depth").toInt();
    EXPECT_FALSE(runTask(page).isValid()) << "closing the wheel gives no target";
}

TEST_F(DailyWheelPageViewTest, TheTabletSidebarClosesThePageWithItsTarget) {
    makeStack(AppUiMode::Tablet, QSize(1000, 700));
    Task<QVariant> page = pushPage();
    ASSERT_TRUE(spinUntil([&] { return item("nav_schedule") != nullptr; }));
    QQuickItem* sidebar = item("dailyWheelSidebar");
    ASSERT_TRUE(sidebar);
    EXPECT_EQ(sidebar->width(), 206);
    EXPECT_FALSE(item("dailyWheelRecentHeader")->isVisible()) << "no panel on a tablet";
    EXPECT_FALSE(item("messages")) << "a guest has no messages entry";
    ASSERT_TRUE(settled());
    test::click(window, item("nav_schedule"));
    EXPECT_EQ(runTask(page), QVariant(1));
}

TEST_F(DailyWheelPageViewTest, TheDesktopFrameShowsTheRecentPanel) {
    makeStack(AppUiMode::Desktop, QSize(1280, 820));
    Task<QVariant> page = pushPage();
    ASSERT_TRUE(spinUntil([&] { return item("dailyWheelRecentHint") && item("dailyWheelRecentHint")->isVisible(); }))
        << "no recently viewed titles: the hint";
    QQuickItem* frameItem = item("dailyWheelPageFrame");
    ASSERT_TRUE(frameItem);
    auto* frame = frameItem->findChild<DailyWheelPageFrameState*>(QStringLiteral("dailyWheelPageFrameState"));
    ASSERT_TRUE(frame);
    entries = {entryOf(1003, "Стальной алхимик", 5), entryOf(1007, "Тетрадь смерти", 12),
               entryOf(1012, "Ходячий замок", 0)};
    signedIn = true;
    frame->setServicesForTesting(services());
    runTask(frame->reloadRecentEntries());
    ASSERT_TRUE(spinUntil([&] { return item("compactRecentEntryCard_1007") != nullptr; }));
    {
        // Each entry is the continue-watching tile: its poster, title and episode.
        QQuickItem* tile = item("compactRecentEntryCard_1007");
        QQuickItem* text = test::findItem(tile, QStringLiteral("continueWatchingEntryText"));
        ASSERT_TRUE(text) << "the panel shows the continue-watching tile";
        const QStringList texts = test::shownTexts(tile);
        EXPECT_TRUE(texts.contains(QStringLiteral("Тетрадь смерти"))) << texts.join(" | ").toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("Серия 12"))) << texts.join(" | ").toStdString();
    }
    EXPECT_EQ(item("dailyWheelSidebar")->width(), 268);
    ASSERT_TRUE(spinUntil([&] { return item("messages") != nullptr; })) << "signed in: five entries";
    ASSERT_TRUE(settled());
    test::spinFor(std::chrono::milliseconds(200));
    test::saveViewShot(window, QStringLiteral("root-wheel-page"));
    ASSERT_TRUE(settled());
    test::click(window, item("nav_profile"));
    EXPECT_EQ(runTask(page), QVariant(3));
}

TEST_F(DailyWheelPageViewTest, DraggingTheDesktopSidebarPutsTheKeyboardAway) {
    int hidden = 0;
    setSoftKeyboardHiderForTesting([&] { ++hidden; });
    struct Case {
        AppUiMode mode;
        int hides;
    };
    // Low enough that the sidebar scrolls on both.
    for (const Case& c : {Case{AppUiMode::Desktop, 1}, Case{AppUiMode::Tablet, 0}}) {
        SCOPED_TRACE(int(c.mode));
        hidden = 0;
        makeStack(c.mode, QSize(1280, 200));
        Task<QVariant> page = pushPage();
        ASSERT_TRUE(spinUntil([&] { return item("nav_home") != nullptr; }));
        ASSERT_TRUE(settled());
        QQuickItem* scroll = item("dailyWheelSidebarScroll");
        ASSERT_TRUE(scroll);
        ASSERT_GT(QQmlProperty::read(scroll, "contentHeight").toDouble(), scroll->height());
        const QPointF from = scroll->mapToScene(QPointF(scroll->width() / 2, scroll->height() - 20));
        QTest::mousePress(&window, Qt::LeftButton, {}, from.toPoint());
        for (int i = 1; i <= 8; ++i) QTest::mouseMove(&window, (from - QPointF(0, 15 * i)).toPoint());
        EXPECT_GT(QQmlProperty::read(scroll, "contentY").toDouble(), 0) << "the sidebar was dragged";
        EXPECT_EQ(hidden, c.hides);
        QTest::mouseRelease(&window, Qt::LeftButton, {}, (from - QPointF(0, 120)).toPoint());
        stack.reset();
    }
    setSoftKeyboardHiderForTesting({});
}

TEST_F(DailyWheelPageViewTest, TheKeyboardReachesAndChoosesASidebarEntry) {
    makeStack(AppUiMode::Tablet, QSize(1000, 700));
    Task<QVariant> page = pushPage();
    ASSERT_TRUE(spinUntil([&] { return item("nav_my_list") != nullptr; }));
    ASSERT_TRUE(settled());
    window.requestActivate();
    ASSERT_TRUE(spinUntil([&] { return window.isActive(); }));
    QQuickItem* target = item("nav_my_list");
    for (int i = 0; i < 20 && !target->hasActiveFocus(); ++i) QTest::keyClick(&window, Qt::Key_Tab);
    ASSERT_TRUE(target->hasActiveFocus()) << "Tab reaches the entry";
    // The focus mark in both themes.
    for (const bool dark : {true, false}) {
        AppThemeController::instance().setDark(dark);
        test::spinFor(std::chrono::milliseconds(300));
        test::saveViewShot(window, dark ? QStringLiteral("root-wheel-page-sidebar-focus-dark")
                                        : QStringLiteral("root-wheel-page-sidebar-focus-light"));
    }
    ASSERT_TRUE(target->hasActiveFocus());
    QTest::keyClick(&window, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return page.isReady(); }));
    EXPECT_EQ(runTask(page), QVariant(2));
}

// A tap on a tile of the panel opens its title, the tile turning while it
// opens; the next tap waits until the title page has closed.
TEST_F(DailyWheelPageViewTest, ATappedRecentTileOpensItsTitle) {
    makeStack(AppUiMode::Desktop, QSize(1280, 820));
    Task<QVariant> page = pushPage();
    ASSERT_TRUE(spinUntil([&] { return item("dailyWheelPageFrame") != nullptr; }));
    auto* frame = item("dailyWheelPageFrame")->findChild<DailyWheelPageFrameState*>(QStringLiteral("dailyWheelPageFrameState"));
    ASSERT_TRUE(frame);
    entries = {entryOf(1003, "Стальной алхимик", 2), entryOf(1007, "Тетрадь смерти", 12)};
    signedIn = true;
    frame->setServicesForTesting(services());
    runTask(frame->reloadRecentEntries());
    ASSERT_TRUE(spinUntil([&] { return item("compactRecentEntryCard_1003") != nullptr; }));
    ASSERT_TRUE(settled());
    test::click(window, item("compactRecentEntryCard_1003"));
    ASSERT_TRUE(spinUntil([&] { return !opened.isEmpty(); })) << "the tap opened nothing";
    EXPECT_EQ(opened, QList<qint64>{1003});
    EXPECT_TRUE(item("compactRecentEntryCard_1003")->property("busy").toBool()) << "the tile turns while it opens";
    EXPECT_FALSE(item("compactRecentEntryCard_1007")->property("busy").toBool());
    test::click(window, item("compactRecentEntryCard_1007"));
    test::spinFor(std::chrono::milliseconds(50));
    EXPECT_EQ(opened, QList<qint64>{1003}) << "one title at a time";
    closeRoute();
    ASSERT_TRUE(spinUntil([&] { return !item("compactRecentEntryCard_1003")->property("busy").toBool(); }));
    ASSERT_TRUE(settled());
    test::click(window, item("nav_home"));
    EXPECT_EQ(runTask(page), QVariant(0));
}

}  // namespace
}  // namespace quorvinel
