// The continue-watching row and its cards, the dashboard history cards, and
// the title list screens, loaded offscreen with scripted data.

#include "core/errors.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/secure_store.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "core/texts/translate.h"
#include "core/ui/app_colors.h"
#include "shell/home/anime_layout_mode_glyph.h"
#include "shell/home/continue_watching_block.h"
#include "shell/home/home_settings_sheet_state.h"
#include "shell/home/title_list_services.h"
#include "shell/home/top_list_screen_state.h"
#include "shell/title/title_test_images.h"
#include "support/fake_clock.h"
#include "support/fresh_services.h"
#include "support/mouse_clicks.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace quorvinel::home {
namespace {

using test::findItem;
using test::spinUntil;

RecentlyViewedEntry recentEntry(qint64 id, qint64 position, qint64 updatedAt) {
    RecentlyViewedEntry entry;
    entry.postId = id;
    entry.title = QStringLiteral("Ветер над равниной %1").arg(id);
    entry.episodeIndex = 3;
    entry.positionSeconds = position;
    entry.updatedAt = updatedAt;
    return entry;
}

KodikWatchProgress voiceEntry(qint64 id, qint64 position, qint64 duration) {
    KodikWatchProgress entry;
    entry.animeId = id;
    entry.title = QStringLiteral("Город из стекла");
    entry.episode = 4;
    entry.translationTitle = QStringLiteral("AniDub");
    entry.positionSeconds = position;
    entry.durationSeconds = duration;
    // Served on loopback: a host to look up made the view warn whenever the lookup
    // failed before the test ended.
    entry.screenshotUrl = test::titleTestImageUrl(QStringLiteral("/%1.png").arg(id));
    return entry;
}

class ContinueWatchingViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        test::runTask(AppSettings::instance().load());
        loader.engine().addImportPath(QStringLiteral("qrc:/"));
    }
    void TearDown() override {
        roots.clear();
        // Writes keep their order: once this one is done, every setter's is.
        auto store = test::runTask(PreferencesStore::instance());
        test::runTask(store->setBool(QStringLiteral("view_test_drain"), true));
        ContinueWatchingServices::setForTesting(std::nullopt);
        TitleListServices::setForTesting(std::nullopt);
        setAppLanguageSource({});
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }
    QQuickItem* make(const QByteArray& qml, QSizeF size = {}) {
        QQmlComponent component(&loader.engine());
        component.setData("import QtQuick\nimport Quorvinel.Shell.Home\n" + qml, QUrl(QStringLiteral("inline.qml")));
        auto* item = qobject_cast<QQuickItem*>(component.create());
        EXPECT_TRUE(item) << component.errorString().toStdString();
        if (!item) return nullptr;
        item->setParentItem(window.contentItem());
        if (!size.isEmpty()) item->setSize(size);
        roots.emplace_back(item);
        return item;
    }
    // A top list filling a shown 900 × 820 window, its pages from `services`.
    QQuickItem* openTopList(const TitleListServices& services) {
        TitleListServices::setForTesting(services);
        window.resize(900, 820);
        window.show();
        return make(R"(TopListScreen { title: "Топ 100"; listType: 2; listData: "rating" })", {900, 820});
    }
    QString warnings() const { return loader.warnings().join(QLatin1Char('\n')); }

    test::TempAppData appData;
    // The cards' "Сегодня" and "Вчера" read this noon, not the wall clock's
    // day, which can turn while a test runs.
    test::FakeClock fakeTime;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    test::QmlTestLoader loader;
    QQuickWindow window;
    std::vector<std::unique_ptr<QQuickItem>> roots;
};

TEST_F(ContinueWatchingViewTest, RowCardsAndDashboardCardsShot) {
    const qint64 now = clock::localNow().toMSecsSinceEpoch();
    ContinueWatchingServices services;
    services.enabled = [] { return true; };
    services.loadRecent = [now](int) -> Task<std::vector<RecentlyViewedEntry>> {
        co_return std::vector<RecentlyViewedEntry>{recentEntry(1001, 67, now), recentEntry(1002, 3725, now - 86'400'000)};
    };
    services.loadVoiceOver = [](int) -> Task<std::vector<KodikWatchProgress>> {
        co_return std::vector<KodikWatchProgress>{voiceEntry(1005, 90, 0), voiceEntry(1006, 1380, 1440)};
    };
    ContinueWatchingServices::setForTesting(services);
    ContinueWatchingHost host;
    ContinueWatchingBlock block(host);
    test::runTask(block.loadContinueWatching());

    window.resize(1280, 820);
    window.setColor(AppColors::palette().pageBackground);
    window.show();
    QQuickItem* page = make(R"(
Column {
    id: page
    property var block: null
    spacing: 12
    ContinueWatchingRow { objectName: "recentRow"; width: 1280; block: page.block }
    Row {
        x: 14
        spacing: 12
        Column {
            spacing: 10
            KodikContinueCard { cardIndex: 0; offeredWidth: 440; entry: page.block ? page.block.voiceOverEntries[0] : ({}) }
            KodikContinueCard { cardIndex: 1; offeredWidth: 440; entry: page.block ? page.block.voiceOverEntries[1] : ({}) }
            KodikContinueCard { objectName: "denseKodik"; dense: true; offeredWidth: 700; entry: page.block ? page.block.voiceOverEntries[1] : ({}) }
        }
        Column {
            spacing: 10
            Repeater {
                model: page.block ? page.block.recentEntries : []
                delegate: RecentContinueCard { required property var modelData; entry: modelData; offeredWidth: 400 }
            }
            RecentContinueCard { objectName: "denseRecent"; dense: true; offeredWidth: 100; entry: page.block ? page.block.recentEntries[0] : ({}) }
            Row {
                spacing: 8
                HomeSquareIconButton { icon: "history"; tooltip: "Продолжить просмотр"; side: 40 }
                HomeSquareIconButton { icon: "settings"; side: 36 }
                HomeSignInButton { side: 40 }
                DashboardPagerButton { icon: "chevron_left"; label: "Назад" }
                DashboardPagerButton { objectName: "pagerForward"; icon: "chevron_right"; label: "Вперёд" }
            }
        }
        Column {
            spacing: 10
            width: 340
            RecentHistoryCard { objectName: "historyRecent"; width: 340; property int taps: 0; onTapped: taps++; property int clears: 0; onCleared: clears++; entry: page.block ? page.block.recentEntries[1] : ({}) }
            RecentHistoryCard { objectName: "historyRecentBusy"; width: 340; property int taps: 0; onTapped: taps++; busy: true; entry: page.block ? page.block.recentEntries[0] : ({}) }
            KodikHistoryCard { objectName: "historyKodik"; width: 340; property int taps: 0; onTapped: taps++; property int clears: 0; onCleared: clears++; entry: page.block ? page.block.voiceOverEntries[1] : ({}) }
            KodikHistoryCard { objectName: "historyKodikBusy"; width: 340; property int taps: 0; onTapped: taps++; busy: true; entry: page.block ? page.block.voiceOverEntries[0] : ({}) }
            DashboardNoticeBox { width: 340; icon: "cloud_off"; text: "Не удалось загрузить"; actionLabel: "Повторить"; hasAction: true }
            ContinueWatchingEntryTile { objectName: "entryTile"; width: 340; entry: page.block ? page.block.recentEntries[1] : ({}) }
            ContinueWatchingEntryTile { objectName: "entryTileBusy"; width: 340; busy: true; entry: page.block ? page.block.recentEntries[1] : ({}) }
            DashboardNoticeBox { objectName: "noticeWithoutAction"; width: 340; icon: "forum"; text: "Здесь появятся последние 10 комментариев к вашим постам ленты."; actionLabel: "Повторить" }
        }
    }
}
)",
                            {1280, 820});
    ASSERT_TRUE(page);
    page->setProperty("block", QVariant::fromValue(&block));
    ASSERT_TRUE(spinUntil([&] { return findItem(page, "recent-continue-card-1001") != nullptr; }));
    EXPECT_TRUE(findItem(page, "kodik-continue-card-1"));
    EXPECT_EQ(findItem(page, "denseKodik")->width(), 620);
    findItem(page, "denseKodik")->setProperty("offeredWidth", 440);
    EXPECT_EQ(findItem(page, "denseRecent")->width(), 220);
    {
        // The cards stand on a soft shadow: just under a card the page is darker than beside it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Every shadow checked below is blurred on the loader's thread, each in its own time.
        QQuickItem* dense = findItem(page, "denseRecent");
        ASSERT_TRUE(spinUntil([&] { return test::softShadowsReady(page); }));
        const QImage shot = window.grabWindow();
        const QPoint below = dense->mapToScene(QPointF(dense->width() / 2, dense->height() + 3)).toPoint();
        const QPoint beside = dense->mapToScene(QPointF(dense->width() + 40, dense->height() + 3)).toPoint();
        EXPECT_LT(qGray(shot.pixel(below)), qGray(shot.pixel(beside)));
        for (const char* name : {"historyRecent", "historyKodik", "pagerForward"}) {
            QQuickItem* history = findItem(page, QString::fromLatin1(name));
            const QPoint under = history->mapToScene(QPointF(history->width() / 2, history->height() + 3)).toPoint();
            const QPoint aside = history->mapToScene(QPointF(history->width() + 40, history->height() + 3)).toPoint();
            EXPECT_LT(qGray(shot.pixel(under)), qGray(shot.pixel(aside))) << name;
        }
    }
    {
        // Measures a person sees: the pager pill lies wide, the voice-over
        // position stands 8 below its bar (dense and normal).
        QQuickItem* pager = findItem(page, "pagerForward");
        EXPECT_EQ(pager->size(), QSizeF(34, 30));
        for (const char* name : {"kodik-continue-card-0", "denseKodik"}) {
            QQuickItem* card = findItem(page, QString::fromLatin1(name));
            QQuickItem* bar = findItem(card, "kodikContinueBar");
            QQuickItem* label = findItem(card, "kodikContinuePosition");
            ASSERT_TRUE(bar && label) << name;
            EXPECT_DOUBLE_EQ(label->mapToItem(card, QPointF(0, 0)).y() - bar->mapToItem(card, QPointF(0, bar->height())).y(), 8)
                << name;
        }
    }
    EXPECT_EQ(findItem(page, "recentContinueEpisodeLine")->property("text").toString(), "Вы на 3 серии · 01:07");
    EXPECT_TRUE(findItem(page, "recentContinueDate")->property("text").toString().startsWith("Сегодня в "));
    EXPECT_FALSE(findItem(findItem(page, "noticeWithoutAction"), "dashboardNoticeAction")->isVisible());
    EXPECT_EQ(findItem(findItem(page, "entryTile"), "continueWatchingEntryHistory")->property("text").toString(),
              "История: 1:02:05");
    {
        // Busy: an 18 px ring where the play sign stands, 8 px right of the text.
        QQuickItem* busyTile = findItem(page, "entryTileBusy");
        QQuickItem* ring = findItem(busyTile, "continueWatchingEntryBusy");
        ASSERT_TRUE(ring);
        EXPECT_TRUE(ring->isVisible());
        EXPECT_EQ(ring->size(), QSizeF(18, 18));
        QQuickItem* text = findItem(busyTile, "continueWatchingEntryText");
        ASSERT_TRUE(text);
        const double textRight = text->mapToItem(busyTile, QPointF(text->width(), 0)).x();
        const double signLeft = ring->parentItem()->mapToItem(busyTile, QPointF(0, 0)).x();
        EXPECT_DOUBLE_EQ(signLeft - textRight, 8);
    }
    EXPECT_TRUE(findItem(findItem(page, "historyRecentBusy"), "recentHistoryBar")->isVisible())
        << "a position label keeps the bar, also while busy";
    EXPECT_EQ(findItem(findItem(page, "historyKodik"), "kodikHistoryStatus")->property("text").toString(), "Просмотрено");
    EXPECT_TRUE(findItem(findItem(page, "historyKodikBusy"), "kodikHistoryBusyLayer")->isVisible());
    test::saveViewShot(window, QStringLiteral("home-continue-watching"));

    // A busy history card ignores taps, an idle one opens (the clicks land
    // left of the clear buttons).
    for (const auto& [name, expected] : {std::pair("historyRecentBusy", 0), std::pair("historyRecent", 1),
                                         std::pair("historyKodikBusy", 0), std::pair("historyKodik", 1)}) {
        QQuickItem* card = findItem(page, QString::fromLatin1(name));
        ASSERT_TRUE(test::click(window, card, QPointF(30, 20)));
        EXPECT_EQ(card->property("taps").toInt(), expected) << name;
    }
    // A click on an idle card's clear button only clears: the card opens
    // nothing.
    for (const auto& [name, glyph] : {std::pair("historyRecent", "delete_sweep"), std::pair("historyKodik", "close")}) {
        QQuickItem* card = findItem(page, QString::fromLatin1(name));
        QQuickItem* icon = nullptr;
        std::function<void(QQuickItem*)> find = [&](QQuickItem* at) {
            for (QQuickItem* child : at->childItems()) {
                if (!icon && child->isVisible() && child->property("name").toString() == QLatin1String(glyph)) icon = child;
                find(child);
            }
        };
        find(card);
        ASSERT_TRUE(icon) << name;
        test::click(window, icon->parentItem());
        EXPECT_EQ(card->property("clears").toInt(), 1) << name;
        EXPECT_EQ(card->property("taps").toInt(), 1) << name << ": the clear button also opened the title";
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The dots of the row's pager, in their order, and the wide (current) one.
struct PagerDots {
    int count = 0;
    int wide = -1;
};
PagerDots pagerDots(QQuickItem* row) {
    PagerDots dots;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        for (QQuickItem* child : item->childItems()) {
            if (child->objectName() == u"continueWatchingPagerDot") {
                if (child->width() == 16) dots.wide = dots.count;
                else if (child->width() != 6) dots.wide = -2;  // still moving
                ++dots.count;
            }
            walk(child);
        }
    };
    walk(row);
    return dots;
}

// The block as a person meets it: the pager's dots and wrapping steps in
// portrait, the one chip in landscape, the sheet with the block's own list
// buttons, the info dialog's texts, and the title row's card over the
// backdrop picture.
TEST_F(ContinueWatchingViewTest, PagerChipSheetInfoAndTheBackdropCard) {
    const qint64 now = clock::localNow().toMSecsSinceEpoch();
    ContinueWatchingServices services;
    services.enabled = [] { return true; };
    services.loadRecent = [now](int limit) -> Task<std::vector<RecentlyViewedEntry>> {
        std::vector<RecentlyViewedEntry> entries;
        for (int i = 0; i < limit; ++i) entries.push_back(recentEntry(2001 + i, 60 + i, now - i * 1000));
        co_return entries;
    };
    services.loadVoiceOver = [](int) -> Task<std::vector<KodikWatchProgress>> {
        // No pictures and nothing to fill in: nothing reaches the network.
        std::vector<KodikWatchProgress> entries{voiceEntry(2101, 90, 1440), voiceEntry(2102, 300, 1440)};
        for (KodikWatchProgress& entry : entries) {
            entry.screenshotUrl.clear();
            entry.episode = 0;
        }
        co_return entries;
    };
    ContinueWatchingServices::setForTesting(services);
    ContinueWatchingHost host;
    ContinueWatchingBlock block(host);
    test::runTask(block.loadContinueWatching());
    ASSERT_EQ(block.recentEntries().size(), 10);
    // The row over the backdrop has a block of its own (each row opens its
    // block's dialogs).
    ContinueWatchingBlock backdropBlock(host);
    test::runTask(backdropBlock.loadContinueWatching());

    window.setColor(AppColors::palette().pageBackground);
    window.resize(600, 900);
    window.show();
    QQuickItem* page = make(R"(
import Quorvinel.Core.Ui
Column {
    id: rows
    property var block: null
    property var backdropBlock: null
    ContinueWatchingRow { objectName: "plainRow"; width: 600; block: rows.block }
    AppBackdropScope {
        width: 600
        height: backdropRow.implicitHeight
        ContinueWatchingRow { id: backdropRow; objectName: "backdropRow"; width: 600; block: rows.backdropBlock }
        DashboardPagerButton { objectName: "frostedPager"; x: 540; icon: "chevron_right"; label: "Вперёд" }
    }
}
)",
                            {600, 900});
    ASSERT_TRUE(page);
    page->setProperty("block", QVariant::fromValue(&block));
    page->setProperty("backdropBlock", QVariant::fromValue(&backdropBlock));
    QQuickItem* row = findItem(page, "plainRow");
    ASSERT_TRUE(spinUntil([&] { return findItem(row, "continueWatchingPager") && findItem(row, "continueWatchingPager")->isVisible(); }));

    // The title row wears the translucent card only over the picture.
    const auto cardFace = [&](QQuickItem* shown) {
        return findItem(findItem(shown, "home-continue-watching-title-block"), "homeBackdropCardFace");
    };
    QQuickItem* plainFace = cardFace(row);
    QQuickItem* backdropFace = cardFace(findItem(page, "backdropRow"));
    EXPECT_TRUE(plainFace && !plainFace->isVisible());
    EXPECT_TRUE(backdropFace && backdropFace->isVisible());
    // A dashboard pager button over the backdrop lies on the backdrop's blur.
    QQuickItem* pagerFrost = findItem(findItem(page, "frostedPager"), "dashboardPagerFrost");
    ASSERT_TRUE(pagerFrost);
    EXPECT_TRUE(pagerFrost->property("scope").value<QObject*>());
    EXPECT_DOUBLE_EQ(pagerFrost->property("radius").toDouble(), 15);

    // Ten dots, the current one wide; the steps wrap at both ends.
    EXPECT_TRUE(spinUntil([&] { return pagerDots(row).count == 10 && pagerDots(row).wide == 0; }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    struct Step {
        const char* button;
        int index;
    };
    // The carousel comes to rest on the card of the wide dot: in this row
    // the card (at most 520) is narrower than the page (568).
    const auto restsOn = [&](int index) {
        QQuickItem* list = findItem(row, "continueWatchingRecentCarousel");
        QQuickItem* page = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, page), Q_ARG(int, index));
        return page && std::abs(page->x() - list->property("contentX").toDouble()) < 1;
    };
    for (const Step& step : {Step{"continueWatchingPrevious", 9}, Step{"continueWatchingNext", 0},
                             Step{"continueWatchingNext", 1}}) {
        test::click(window, findItem(row, QLatin1String(step.button)));
        EXPECT_EQ(block.recentIndex(), step.index) << step.button;
        EXPECT_TRUE(spinUntil([&] { return pagerDots(row).wide == step.index; })) << step.button;
        EXPECT_TRUE(spinUntil([&] { return restsOn(step.index); })) << step.button;
        if (step.index == 9) test::saveViewShot(window, QStringLiteral("home-continue-pager-last-card"));
    }

    // The list switch: "Озвучка" with its two entries has two dots.
    test::click(window, findItem(row, "continueWatchingSource1"));
    EXPECT_EQ(block.source(), 1);
    EXPECT_TRUE(spinUntil([&] { return pagerDots(row).count == 2; }));

    // "Что это за блок?" opens the explanation with its texts.
    auto* info = row->findChild<QObject*>(QStringLiteral("continueWatchingInfoDialog"));
    ASSERT_TRUE(info);
    test::click(window, findItem(row, "continueWatchingInfo"));
    ASSERT_TRUE(spinUntil([&] { return info->property("opened").toBool(); }));
    EXPECT_EQ(info->property("title").toString(), "Продолжить просмотр");
    EXPECT_EQ(info->property("text").toString(),
              "Здесь показываются последние просмотренные тайтлы: отдельно основной внутренний плеер и серии из "
              "плеера озвучек Kodik, чтобы можно было быстро продолжить с нужного места.");
    EXPECT_EQ(info->property("buttonLabel").toString(), "Понятно");
    // The title stands once: the content's first line, no header above it.
    QQuickItem* infoContent = info->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(infoContent && infoContent->parentItem());
    int titles = 0;
    const std::function<void(QQuickItem*)> count = [&](QQuickItem* item) {
        if (!item->isVisible()) return;
        if (item->inherits("QQuickText") && item->property("text").toString() == "Продолжить просмотр") ++titles;
        for (QQuickItem* child : item->childItems()) count(child);
    };
    count(infoContent->parentItem());
    EXPECT_EQ(titles, 1);
    QMetaObject::invokeMethod(info, "close");
    ASSERT_TRUE(spinUntil([&] { return !info->property("visible").toBool(); }));

    // Landscape: one chip with the list and its count; it opens the sheet,
    // whose buttons are the block's and move the block's list too.
    window.resize(1200, 700);
    QQuickItem* chip = findItem(row, "home-continue-watching-chip");
    ASSERT_TRUE(spinUntil([&] { return chip->isVisible(); }));
    EXPECT_FALSE(findItem(row, "continueWatchingPager")->isVisible());
    EXPECT_EQ(findItem(row, "homeContinueChipLabel")->property("text").toString(), "Озвучка · 2");
    block.selectList(0);
    EXPECT_EQ(findItem(row, "homeContinueChipLabel")->property("text").toString(), "Основной · 10");
    QObject* sheet = row->findChild<QObject*>(QStringLiteral("continueWatchingSheet"));
    ASSERT_TRUE(sheet);
    test::click(window, chip);
    ASSERT_TRUE(spinUntil([&] { return sheet->property("opened").toBool(); }));
    QQuickItem* content = sheet->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(content);
    EXPECT_EQ(findItem(content, "continueWatchingSheetCount")->property("text").toString(), "10 тайтлов");
    QQuickItem* voiceButton = findItem(content, "continueWatchingSheetSource1");
    ASSERT_TRUE(voiceButton);
    QQuickItem* badge = findItem(voiceButton, "continueWatchingSourceCount");
    EXPECT_TRUE(badge && badge->isVisible()) << "the count in its badge";
    // The sheet takes input once it has been drawn.
    int frames = 0;
    const auto counter = QObject::connect(&window, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
    window.update();
    ASSERT_TRUE(spinUntil([&] { return frames > 0; }));
    QObject::disconnect(counter);
    test::click(window, voiceButton);
    EXPECT_EQ(findItem(content, "continueWatchingSheetCount")->property("text").toString(), "2 серии в озвучках");
    EXPECT_EQ(block.source(), 1) << "the sheet's choice reaches the block";
    QMetaObject::invokeMethod(sheet, "close");
    ASSERT_TRUE(spinUntil([&] { return !sheet->property("visible").toBool(); }));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

AnimeDetails listTitle(qint64 id) {
    AnimeDetails::Fields f;
    f.id = id;
    f.title = QStringLiteral("Звёздный рыбак %1").arg(id);
    f.year = QStringLiteral("2009");
    f.genre = QStringLiteral("Драма");
    return AnimeDetails(f);
}

// The list's own states sit in its content where the rows would be, and the
// loading-more row after the rows: both are shown, not only declared.
// Every repaint of the block hands the row new cards (times, busy flags,
// positions); a carousel scrolled along, and the grouped search rows, keep
// their place.
TEST_F(ContinueWatchingViewTest, RowsKeepTheirPlaceWhenTheirCardsComeAnew) {
    const qint64 now = clock::localNow().toMSecsSinceEpoch();
    auto played = std::make_shared<qint64>(60);
    ContinueWatchingServices services;
    services.enabled = [] { return true; };
    services.loadRecent = [now, played](int) -> Task<std::vector<RecentlyViewedEntry>> {
        std::vector<RecentlyViewedEntry> entries;
        for (int i = 0; i < 6; ++i) entries.push_back(recentEntry(3001 + i, i == 4 ? *played : 60, now - i * 1000));
        co_return entries;
    };
    services.loadVoiceOver = [](int) -> Task<std::vector<KodikWatchProgress>> { co_return std::vector<KodikWatchProgress>{}; };
    ContinueWatchingServices::setForTesting(services);
    ContinueWatchingHost host;
    ContinueWatchingBlock block(host);
    test::runTask(block.loadContinueWatching());

    const auto sections = [](const QString& lastTitle) {
        QVariantList items;
        for (int i = 0; i < 12; ++i) {
            items << QVariant::fromValue(AnimeDetails::fromSitePost(Json{
                {"id", 4001 + i}, {"title", i == 11 ? lastTitle.toStdString() : "Тайтл " + std::to_string(i)}}));
        }
        return QVariantList{QVariantMap{{"label", "Аниме"}, {"heading", "Найдено в разделе: Аниме"},
                                        {"pill", "12"}, {"items", items}}};
    };
    window.resize(600, 900);
    window.show();
    QQuickItem* page = make(R"(
Column {
    property var block: null
    property alias sections: search.sections
    ContinueWatchingRow { objectName: "row"; width: 600; block: parent.block }
    HomeSearchSections { id: search; width: 600 }
}
)",
                            {600, 900});
    ASSERT_TRUE(page);
    page->setProperty("sections", sections(QStringLiteral("Последний")));
    page->setProperty("block", QVariant::fromValue(&block));
    QQuickItem* carousel = findItem(page, "continueWatchingRecentCarousel");
    const QPointer<QQuickItem> cards = findItem(page, "homeSearchSectionCards");
    ASSERT_TRUE(carousel && cards);
    ASSERT_TRUE(spinUntil([&] { return carousel->property("count").toInt() == 6 && cards->property("count").toInt() == 12; }));
    ASSERT_TRUE(spinUntil([&] { return carousel->property("contentWidth").toDouble() > carousel->width() + 300; }))
        << carousel->width() << " " << carousel->property("contentWidth").toDouble();
    carousel->setProperty("contentX", 300);
    cards->setProperty("contentX", 300);
    QMetaObject::invokeMethod(carousel, "forceLayout");
    const double carouselX = carousel->property("contentX").toDouble();
    ASSERT_GT(carouselX, 0);

    // Each repaint makes the cards once, however often the row reads them.
    int repaints = 0;
    QObject::connect(&block, &ContinueWatchingBlock::changed, page, [&repaints] { ++repaints; });
    const int built = block.recentBuildCount();
    *played = 900;
    test::runTask(block.loadContinueWatching());
    page->setProperty("sections", sections(QStringLiteral("Переименован")));
    QMetaObject::invokeMethod(carousel, "forceLayout");
    EXPECT_GT(repaints, 0);
    EXPECT_LE(block.recentBuildCount() - built, repaints) << "the row's reads made the cards again";
    EXPECT_DOUBLE_EQ(carousel->property("contentX").toDouble(), carouselX);
    // The section's row is the same row, still where it was.
    QQuickItem* shown = findItem(page, "homeSearchSectionCards");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown, cards.data());
    QMetaObject::invokeMethod(shown, "forceLayout");
    EXPECT_DOUBLE_EQ(shown->property("contentX").toDouble(), 300);
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(ContinueWatchingViewTest, CategoryListShowsItsErrorItsEmptyTextAndTheMoreRow) {
    TitleListServices services;
    services.searchCategory = [](QString categoryId, int, int page) -> Task<QList<AnimeDetails>> {
        if (categoryId == QStringLiteral("13")) throw StateException(QStringLiteral("offline"));
        QList<AnimeDetails> out;
        if (categoryId == QStringLiteral("17") && page == 1)
            for (int i = 0; i < 20; ++i) out << listTitle(1001 + i);
        co_return out;
    };
    TitleListServices::setForTesting(services);
    window.resize(430, 820);
    window.show();
    const auto shows = [](QQuickItem* root, const char* name) {
        return spinUntil([&] {
            QQuickItem* shown = findItem(root, name);
            return shown && shown->isVisible();
        });
    };

    QQuickItem* failed = make(R"(CategoryAnimeListScreen { categoryId: 13; title: "Сериалы" })", {430, 820});
    ASSERT_TRUE(failed);
    EXPECT_TRUE(shows(failed, "categoryAnimeLoadError"));
    roots.clear();

    QQuickItem* empty = make(R"(CategoryAnimeListScreen { categoryId: 84; title: "Сериалы" })", {430, 820});
    ASSERT_TRUE(empty);
    EXPECT_TRUE(shows(empty, "categoryAnimeEmpty"));
    roots.clear();

    QQuickItem* full = make(R"(CategoryAnimeListScreen { categoryId: 17; title: "Сериалы" })", {430, 820});
    ASSERT_TRUE(full);
    ASSERT_TRUE(spinUntil([&] { return findItem(full, "category-anime-card-1001") != nullptr; }));
    QQuickItem* more = findItem(full, "categoryAnimeMoreRow");
    ASSERT_TRUE(more) << "the loading-more row exists";
    QQuickItem* list = findItem(full, "category-anime-results-list");
    ASSERT_TRUE(list);
    EXPECT_GE(more->y(), list->property("originY").toReal() + list->property("contentHeight").toReal() - 0.5)
        << "after the rows";
    // A pull past the top shows the turning arc, which rests 40 below it.
    QQuickItem* arc = findItem(full, "categoryAnimePullArc");
    ASSERT_TRUE(arc);
    EXPECT_FALSE(arc->isVisible());
    const double topMargin = list->property("topMargin").toReal();
    for (const auto& [pull, top] : {std::pair(60.0, 32.0), std::pair(120.0, 40.0)}) {
        list->setProperty("contentY", -topMargin - pull);
        EXPECT_TRUE(arc->isVisible()) << pull;
        EXPECT_DOUBLE_EQ(arc->mapToItem(list, QPointF(0, 0)).y(), top) << pull;
    }
    list->setProperty("contentY", -topMargin);
}

TEST_F(ContinueWatchingViewTest, TitleListScreensLoadAndTheTopListShot) {
    TitleListServices services;
    services.searchCategory = [](QString, int, int page) -> Task<QList<AnimeDetails>> {
        QList<AnimeDetails> out;
        if (page == 1) for (int i = 0; i < 5; ++i) out << listTitle(1001 + i);
        co_return out;
    };
    services.loadCatalogPage = [](AnimeCatalogQuery query) -> Task<QList<AnimeDetails>> {
        if (query.categoryId == QStringLiteral("84")) co_return QList<AnimeDetails>{};  // an empty category
        co_return QList<AnimeDetails>{listTitle(1001), listTitle(1002)};
    };
    services.fetchTopList = [](AnimeTopListRequest request) -> Task<Json> {
        Json items = Json::array();
        const int count = request.originFilter == QStringLiteral("non_japanese") ? 2 : 8;
        for (int i = 0; i < count; ++i) {
            items.push_back(Json{{"id", 1001 + i},
                                 {"position", i + 1},
                                 {"title", "Голос реки " + std::to_string(i + 1)},
                                 {"rating", "9." + std::to_string(9 - i)},
                                 {"year", "2007"},
                                 {"type", "TV"},
                                 {"views", 1200 - i * 100}});
        }
        co_return Json{{"items", items}, {"has_more", 0}};
    };
    TitleListServices::setForTesting(services);

    window.resize(900, 820);
    window.setColor(AppColors::palette().pageBackground);
    window.show();
    QQuickItem* top = make(R"(TopListScreen { title: "Топ 100"; listType: 2; listData: "rating" })", {900, 820});
    ASSERT_TRUE(top);
    ASSERT_TRUE(spinUntil([&] { return findItem(top, "top-list-entry-1008") != nullptr; }));
    test::saveViewShot(window, QStringLiteral("top-list-screen"));
    roots.clear();

    QQuickItem* category = make(R"(CategoryAnimeListScreen { categoryId: 17; title: "Сериалы" })", {430, 820});
    ASSERT_TRUE(category);
    ASSERT_TRUE(spinUntil([&] { return findItem(category, "category-anime-card-1005") != nullptr; }));
    EXPECT_TRUE(findItem(category, "category-anime-results-list"));
    EXPECT_TRUE(findItem(category, "category-anime-card-1001")->property("compact").toBool()) << "430 px: compact";
    roots.clear();

    window.resize(1280, 720);
    for (const QByteArray& qml : {QByteArray(R"(TvCategoryAnimeListScreen { title: "Онгоинги"; categoryId: "17" })"),
                                 QByteArray(R"(TvTopListScreen { title: "Топ 100"; listType: 2; listData: "rating" })")}) {
        QQuickItem* tv = make(qml, {1280, 720});
        ASSERT_TRUE(tv) << qml.constData();
        ASSERT_TRUE(spinUntil([&] { return tv->property("screenState").value<QObject*>()->property("loading") == false; }));
        QCoreApplication::processEvents();
        const bool top = qml.startsWith("TvTopListScreen");
        QQuickItem* back = findItem(tv, top ? "tvTop100Back" : "tvCategoryBack");
        ASSERT_TRUE(back);
        EXPECT_EQ(back->property("text").toString(), top ? "Назад" : "Вернуться");
        EXPECT_FALSE(findItem(tv, top ? "tv-top-list-more" : "tv-category-list-more")->isVisible()) << "a short page";
        const QStringList texts = test::shownTexts(tv);
        EXPECT_EQ(texts.contains("#1"), top) << "only the Top-100 ranks its tiles";
        EXPECT_EQ(texts.contains("#8"), top);
        if (top) {
            EXPECT_TRUE(texts.contains("Самые популярные тайтлы платформы. Список оптимизирован под Android TV и удобен "
                                       "для просмотра с пульта."));
            test::saveViewShot(window, QStringLiteral("tv-top100"));
        }
        roots.clear();
    }
    QQuickItem* empty = make(R"(TvCategoryAnimeListScreen { title: "Анонсы"; categoryId: "84" })", {1280, 720});
    ASSERT_TRUE(empty);
    ASSERT_TRUE(spinUntil([&] { return test::shownTexts(empty).contains("Здесь пока пусто"); }));
    EXPECT_TRUE(test::shownTexts(empty).contains("В этом разделе пока нет тайтлов для показа."));
    EXPECT_TRUE(findItem(empty, "tv-category-list-refresh")->isVisible());
    roots.clear();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// A top list card: the badge, poster and texts 12 apart, the chevron 8
// after them and 12 from the edge, the rating 12 before the eye; places 1
// to 3 on a soft glow. The list's pull shows its arc, and a next page its
// 46-high row.
TEST_F(ContinueWatchingViewTest, TopListCardsKeepTheirGapsTheMedalsGlowAndAPullShows) {
    Completer<Json> secondPage;
    TitleListServices services;
    services.fetchTopList = [&secondPage](AnimeTopListRequest request) -> Task<Json> {
        if (request.page > 1) co_return co_await secondPage.task();
        Json items = Json::array();
        for (int i = 0; i < 30; ++i) {
            items.push_back(Json{{"id", 2001 + i}, {"position", i + 1}, {"title", "Тайтл " + std::to_string(i + 1)},
                                 {"rating", "8.5"}, {"views", 1500}});
        }
        co_return Json{{"items", items}, {"has_more", 1}};
    };
    QQuickItem* top = openTopList(services);
    ASSERT_TRUE(top);
    QQuickItem* fourth = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (fourth = findItem(top, "top-list-entry-2004")) != nullptr; }));
    QQuickItem* first = findItem(top, "top-list-entry-2001");
    ASSERT_TRUE(first);
    for (QQuickItem* row : {first, fourth}) {
        SCOPED_TRACE(row->objectName().toStdString());
        QQuickItem* texts = findItem(row, "topListEntryTexts");
        QQuickItem* chevron = findItem(row, "topListEntryChevron");
        QQuickItem* rating = findItem(row, "topListEntryRating");
        QQuickItem* eye = findItem(row, "topListEntryEye");
        ASSERT_TRUE(texts && chevron && rating && eye);
        const double textsEnd = texts->mapToItem(row, QPointF(texts->width(), 0)).x();
        const double chevronStart = chevron->mapToItem(row, QPointF(0, 0)).x();
        EXPECT_DOUBLE_EQ(chevronStart - textsEnd, 8);
        EXPECT_DOUBLE_EQ(row->width() - (chevronStart + chevron->width()), 12);
        EXPECT_DOUBLE_EQ(eye->x() - (rating->x() + rating->width()), 12);
    }
    QQuickItem* glow = findItem(first, "topListMedalShadow");
    ASSERT_TRUE(glow);
    EXPECT_TRUE(glow->isVisible());
    EXPECT_GT(glow->property("blurRadius").toDouble(), 0) << "a soft shadow, not a band";
    QQuickItem* plain = findItem(fourth, "topListMedalShadow");
    EXPECT_TRUE(!plain || !plain->isVisible());
    for (const bool dark : {true, false}) {
        AppThemeController::instance().setDark(dark);
        window.setColor(AppColors::palette().pageBackground);
        test::spinFor(std::chrono::milliseconds(100));
        test::saveViewShot(window, dark ? QStringLiteral("top-list-medals-dark") : QStringLiteral("top-list-medals-light"));
    }

    auto* list = findItem(top, "topListEntries");
    QQuickItem* arc = findItem(top, "topListPullArc");
    ASSERT_TRUE(list && arc);
    EXPECT_FALSE(arc->isVisible());
    list->setProperty("contentY", -list->property("topMargin").toDouble() - 60);
    EXPECT_TRUE(arc->isVisible()) << "pulled 60 past the top";
    list->setProperty("contentY", 0);
    EXPECT_FALSE(arc->isVisible());

    auto* state = qobject_cast<TopListScreenState*>(top->property("screenState").value<QObject*>());
    ASSERT_TRUE(state);
    ASSERT_TRUE(spinUntil([&] {
        list->setProperty("contentY", list->property("contentHeight").toDouble() - list->height());
        return state->loadingMore();
    }));
    QQuickItem* end = findItem(top, "topListMoreRow");
    ASSERT_TRUE(end);
    EXPECT_DOUBLE_EQ(end->height(), 46);
    secondPage.complete(Json{{"items", Json::array()}, {"has_more", 0}});
    ASSERT_TRUE(spinUntil([&] { return !state->loadingMore(); }));
    roots.clear();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// An empty top says so 100 below its tabs, and a pull on it, as on the
// list, loads the first page again.
TEST_F(ContinueWatchingViewTest, AnEmptyTopListSaysSoAndPullsToRefresh) {
    int asked = 0;
    TitleListServices services;
    services.fetchTopList = [&asked](AnimeTopListRequest) -> Task<Json> {
        ++asked;
        co_return Json{{"items", Json::array()}, {"has_more", 0}};
    };
    QQuickItem* top = openTopList(services);
    ASSERT_TRUE(top);
    QQuickItem* empty = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (empty = findItem(top, "topListEmpty")) && empty->isVisible(); }));
    QQuickItem* text = findItem(top, "topListEmptyText");
    EXPECT_EQ(text->property("text").toString(), QStringLiteral("В этом топе пока ничего нет"));
    EXPECT_DOUBLE_EQ(text->y(), 100);
    EXPECT_DOUBLE_EQ(text->width(), empty->width());
    const int before = asked;
    const std::optional<QPointF> pulled = test::settledPoint(window, empty, QPointF(empty->width() / 2, 40));
    ASSERT_TRUE(pulled);
    const QPoint from = pulled->toPoint();
    QTest::mousePress(&window, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 12; ++step)
        QTest::mouseMove(&window, from + QPoint(0, step * 25));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, from + QPoint(0, 300));
    EXPECT_TRUE(spinUntil([&] { return asked > before; })) << "pulled down: the first page again";
    roots.clear();
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(ContinueWatchingViewTest, TheIdPickerAnswersOnlyWhenConfirmed) {
    window.resize(700, 700);
    window.show();
    QQuickItem* host = make(R"(
Item {
    id: host
    property var answers: []
    property alias sheet: picker
    IdPickerSheet { id: picker; onPicked: ids => host.answers = host.answers.concat([ids]) }
    function openWith(selected) {
        picker.ask({ target: "genres", title: "Жанры", searchHint: "Найти жанр", emptyText: "Жанры не найдены",
                     limitText: "Можно выбрать максимум 5 жанров.", maxSelected: 5, selected: selected,
                     options: [{ id: 19, name: "Драма" }, { id: 20, name: "Комедия" }] });
    }
}
)",
                           {700, 700});
    ASSERT_TRUE(host);
    QObject* sheet = host->property("sheet").value<QObject*>();
    QMetaObject::invokeMethod(host, "openWith", Q_ARG(QVariant, QVariantList{19}));
    ASSERT_TRUE(spinUntil([&] { return sheet->property("opened").toBool(); }));
    QMetaObject::invokeMethod(sheet, "close");
    ASSERT_TRUE(spinUntil([&] { return !sheet->property("visible").toBool(); }));
    EXPECT_TRUE(host->property("answers").toList().isEmpty()) << "dismissed: no answer";

    QMetaObject::invokeMethod(host, "openWith", Q_ARG(QVariant, QVariantList{19}));
    ASSERT_TRUE(spinUntil([&] { return sheet->property("opened").toBool(); }));
    QObject* picker = sheet->property("pickerState").value<QObject*>();
    bool accepted = false;
    QMetaObject::invokeMethod(picker, "toggle", Q_RETURN_ARG(bool, accepted), Q_ARG(qint64, 19));
    QQuickItem* done = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (done = findItem(window.contentItem(), "idPickerDone")) != nullptr; }));
    // Stamped after the events of earlier tests, as real clicks are.
    ASSERT_TRUE(test::clickStamped(window, done));
    ASSERT_TRUE(spinUntil([&] { return host->property("answers").toList().size() == 1; }));
    EXPECT_TRUE(host->property("answers").toList()[0].toList().isEmpty()) << "an empty set is an answer too";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The clear question's filled "Очистить" reads in either theme: its label
// and icon take the theme's ink for the error colour, not a fixed white
// (the dark theme's error colour is a light red).
TEST_F(ContinueWatchingViewTest, TheClearQuestionsConfirmInkReadsInBothThemes) {
    window.resize(600, 500);
    window.show();
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        AppThemeController::instance().setDark(dark);
        QQuickItem* host = make(R"(
Item {
    property alias dialog: question
    ClearProgressConfirmDialog { id: question; title: "Очистить прогресс?"; text: "Действие нельзя отменить."
                                 cancelLabel: "Отмена"; confirmLabel: "Очистить" }
}
)",
                                {600, 500});
        ASSERT_TRUE(host);
        QObject* dialog = host->property("dialog").value<QObject*>();
        QMetaObject::invokeMethod(dialog, "open");
        ASSERT_TRUE(spinUntil([&] { return dialog->property("opened").toBool(); }));
        AppColors colors;
        for (const char* name : {"clearProgressConfirmLabel", "clearProgressConfirmIcon"}) {
            QQuickItem* ink = findItem(window.contentItem(), QString::fromLatin1(name));
            ASSERT_TRUE(ink) << name;
            const QColor color = ink->property("color").value<QColor>();
            EXPECT_EQ(color.rgba(), colors.errorForeground().rgba()) << name;
            EXPECT_GE(luminanceContrast(color, colors.error()), 4.5) << name;
        }
        QMetaObject::invokeMethod(dialog, "close");
        ASSERT_TRUE(spinUntil([&] { return !dialog->property("visible").toBool(); }));
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// Both filter sheets follow a drag down from their ground: let go with less
// than half showing, or flung, they close with nothing; else they go back.
TEST_F(ContinueWatchingViewTest, AFilterSheetDraggedDownClosesWithNothing) {
    struct Case {
        const char* sheet;
        const char* grip;  // a part of the sheet that is no control
        int steps;
        int delayMs;  // between moves: the drag's speed
        bool closes;
    };
    const Case cases[] = {
        {"idPickerSheet", "idPickerTitle", 3, 60, false},
        {"idPickerSheet", "idPickerTitle", 30, 40, true},
        {"idPickerSheet", "idPickerTitle", 3, 1, true},
        {"animeFilterSheet", "animeFilterSheetTitle", 3, 60, false},
        {"animeFilterSheet", "animeFilterSheetTitle", 40, 40, true},
        {"animeFilterSheet", "animeFilterSheetTitle", 3, 1, true},
    };
    window.resize(700, 1000);
    window.show();
    QQuickItem* host = make(R"(
Item {
    id: host
    property var answers: []
    IdPickerSheet { id: picker; onPicked: ids => host.answers = host.answers.concat([ids]) }
    AnimeFilterSheet {}
    function openPicker() {
        picker.ask({ target: "genres", title: "Жанры", searchHint: "Найти жанр", emptyText: "Жанры не найдены",
                     limitText: "Можно выбрать максимум 5 жанров.", maxSelected: 5, selected: [19],
                      options: [{ id: 19, name: "Драма" }, { id: 20, name: "Комедия" }] });
    }
}
)",
                            {700, 1000});
    ASSERT_TRUE(host);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sheet) + " steps " + std::to_string(c.steps));
        QObject* popup = host->findChild<QObject*>(QLatin1String(c.sheet));
        ASSERT_TRUE(popup);
        if (QLatin1String(c.sheet) == QLatin1String("idPickerSheet"))
            QMetaObject::invokeMethod(host, "openPicker");
        else
            QMetaObject::invokeMethod(popup, "ask", Q_ARG(QVariant, 0));
        ASSERT_TRUE(spinUntil([&] { return popup->property("opened").toBool(); }));
        // Laid out: as tall as its content.
        ASSERT_TRUE(spinUntil([&] { return popup->property("height").toDouble() > 400; }));
        test::spinFor(std::chrono::milliseconds(50));
        const double restY = popup->property("y").toDouble();
        QQuickItem* grip = findItem(window.contentItem(), QLatin1String(c.grip));
        ASSERT_TRUE(grip);
        const std::optional<QPointF> gripAt = test::settledCentre(window, grip);
        ASSERT_TRUE(gripAt);
        const QPoint from = gripAt->toPoint();
        QTest::mousePress(&window, Qt::LeftButton, {}, from);
        for (int step = 1; step <= c.steps; ++step)
            QTest::mouseMove(&window, from + QPoint(0, step * 20), c.delayMs);
        if (c.steps * 20 > 40 && !c.closes)
            EXPECT_GT(popup->property("y").toDouble(), restY) << "follows the finger";
        QTest::mouseRelease(&window, Qt::LeftButton, {}, from + QPoint(0, c.steps * 20), c.delayMs);
        if (c.closes) {
            EXPECT_TRUE(spinUntil([&] { return !popup->property("visible").toBool(); }));
        } else {
            EXPECT_TRUE(popup->property("opened").toBool());
            EXPECT_DOUBLE_EQ(popup->property("y").toDouble(), restY) << "back in place";
            QMetaObject::invokeMethod(popup, "close");
            ASSERT_TRUE(spinUntil([&] { return !popup->property("visible").toBool(); }));
        }
    }
    EXPECT_TRUE(host->property("answers").toList().isEmpty()) << "a drag answers nothing";
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

TEST_F(ContinueWatchingViewTest, TheHomeSettingsSheetOpensAndHidesASection) {
    window.resize(900, 820);
    window.setColor(AppColors::palette().pageBackground);
    window.show();
    QQuickItem* host = make(R"(
Item {
    property alias sheet: settings
    HomeSettingsSheet {
        id: settings
        availableModes: ["grid2", "grid3", "grid4", "grid6", "list", "description"]
        currentMode: "grid2"
        categoryOptions: [{ id: 17, name: "Сериалы" }, { id: 9, name: "Фильмы" }]
    }
}
)",
                            {900, 820});
    ASSERT_TRUE(host);
    QObject* sheet = host->property("sheet").value<QObject*>();
    QMetaObject::invokeMethod(sheet, "open");
    ASSERT_TRUE(spinUntil([&] { return sheet->property("opened").toBool(); }));
    QQuickItem* china = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (china = findItem(window.contentItem(), "home-settings-hide-china")) != nullptr; }));
    // The row as a tap leaves it: checked, then clicked.
    QMetaObject::invokeMethod(china, "toggle");
    QMetaObject::invokeMethod(china, "clicked");
    EXPECT_TRUE(spinUntil([] { return !AppSettings::instance().showHomeSectionChina(); }));
    ASSERT_TRUE(spinUntil([&] {
        QQuickItem* row = findItem(window.contentItem(), "home-settings-hide-china");
        return row && row->property("checked").toBool();
    })) << "the row shows the section hidden";
    EXPECT_TRUE(findItem(window.contentItem(), "home-settings-layout-list"));
    // Each tile's glyph whole: a box smaller than what it paints cut the
    // wider grids and the description glyph.
    for (const char* mode : {"grid2", "grid3", "grid4", "grid6", "list", "description"}) {
        SCOPED_TRACE(mode);
        QQuickItem* glyph = findItem(window.contentItem(), QStringLiteral("home-settings-layout-glyph-") + mode);
        ASSERT_TRUE(glyph);
        EXPECT_DOUBLE_EQ(glyph->property("size").toDouble(), 16) << "the layout menu's miniature size";
        const QSizeF painted = animeLayoutModeGlyphSize(QString::fromLatin1(mode), glyph->property("size").toDouble());
        EXPECT_GE(glyph->width(), painted.width());
        EXPECT_GE(glyph->height(), painted.height());
    }
    test::saveViewShot(window, QStringLiteral("home-settings-sheet"));

    // Opened at 92 % of a landscape window; its handle drags it between 45
    // and 96 %, and well below that closes it.
    EXPECT_NEAR(sheet->property("height").toDouble(), 820 * 0.92, 0.5);
    QQuickItem* handle = findItem(window.contentItem(), "homeSettingsDragHandle");
    ASSERT_TRUE(handle);
    const auto drag = [&](double dy) {
        const std::optional<QPointF> handleAt = test::settledCentre(window, handle);
        ASSERT_TRUE(handleAt);
        const QPoint from = handleAt->toPoint();
        const QPoint start = from;
        QTest::mousePress(&window, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(&window, start + QPoint(0, int(dy * step / 10)));
        QTest::mouseRelease(&window, Qt::LeftButton, {}, start + QPoint(0, int(dy)));
    };
    const struct {
        double dy;
        double extent;
    } drags[] = {{-100, 0.96}, {300, 0.96 - 300.0 / 820}, {-200, 0.96 - 100.0 / 820}, {360, 0.45}};
    for (const auto& d : drags) {
        SCOPED_TRACE(d.dy);
        drag(d.dy);
        EXPECT_NEAR(sheet->property("extent").toDouble(), d.extent, 0.01);
        EXPECT_TRUE(sheet->property("opened").toBool());
    }
    drag(300);
    EXPECT_TRUE(spinUntil([&] { return !sheet->property("visible").toBool(); })) << "dragged away";
    QMetaObject::invokeMethod(sheet, "close");
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The sheet is one item shown many times: a showing after a close still
// tells its toasts, and starts with its category picker folded and every
// category offered (the picker's state lives while the sheet is open).
TEST_F(ContinueWatchingViewTest, TheHomeSettingsSheetShownAgainTellsItsToasts) {
    window.resize(900, 820);
    window.show();
    QQuickItem* host = make(R"(
Item {
    property alias sheet: settings
    HomeSettingsSheet {
        id: settings
        availableModes: ["grid2", "grid3", "grid4", "grid6", "list", "description"]
        currentMode: "grid2"
        categoryOptions: [{ id: 17, name: "Сериалы" }, { id: 9, name: "Фильмы" }]
    }
}
)",
                            {900, 820});
    ASSERT_TRUE(host);
    QObject* sheet = host->property("sheet").value<QObject*>();
    auto* state = qobject_cast<HomeSettingsSheetState*>(sheet->property("sheetState").value<QObject*>());
    ASSERT_TRUE(state);
    QStringList toasts;
    QObject::connect(state, &HomeSettingsSheetState::toastRequested, [&](const QString& text) { toasts << text; });
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE("showing " + std::to_string(showing));
        QMetaObject::invokeMethod(sheet, "open");
        ASSERT_TRUE(spinUntil([&] { return sheet->property("opened").toBool(); }));
        QQuickItem* mix = nullptr;
        ASSERT_TRUE(spinUntil([&] { return (mix = findItem(window.contentItem(), "homeSettingsMixChina")) != nullptr; }));
        QMetaObject::invokeMethod(mix, "toggle");
        QMetaObject::invokeMethod(mix, "clicked");
        EXPECT_TRUE(spinUntil([&] { return toasts.size() == showing; }));
        const auto find = [&](const char* name) { return findItem(window.contentItem(), QLatin1String(name)); };
        QQuickItem* picker = find("homeSettingsCategoryPicker");
        ASSERT_TRUE(picker);
        EXPECT_FALSE(picker->isVisible());
        EXPECT_EQ(find("homeSettingsCategorySearch")->property("text").toString(), "");
        EXPECT_EQ(state->shownCategories().size(), 2);
        // Opened and filtered down to nothing, then closed.
        QMetaObject::invokeMethod(find("homeSettingsCategorySummary"), "clicked");
        EXPECT_TRUE(spinUntil([&] { return picker->isVisible(); }));
        find("homeSettingsCategorySearch")->setProperty("text", QStringLiteral("нет такой"));
        EXPECT_TRUE(state->shownCategories().isEmpty());
        QMetaObject::invokeMethod(sheet, "close");
        ASSERT_TRUE(spinUntil([&] { return !sheet->property("visible").toBool(); }));
    }
    EXPECT_EQ(toasts, QStringList({"Китай теперь показывается на Главной.", "Китай снова скрыт из Главной."}));
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

// The TV title lists start on their back button: a fresh node each time a
// list opens, found by its name in the list that is shown.
using ShellHomeFocusLabels = ContinueWatchingViewTest;

TEST_F(ShellHomeFocusLabels, TheTvTitleListsStartOnTheirBackButtonEachTimeTheyOpen) {
    // The first page never answers: the focus before any title arrives.
    Completer<void> never;
    TitleListServices services;
    services.loadCatalogPage = [&never](AnimeCatalogQuery) -> Task<QList<AnimeDetails>> {
        co_await never.task();
        co_return QList<AnimeDetails>();
    };
    services.fetchTopList = [&never](AnimeTopListRequest) -> Task<Json> {
        co_await never.task();
        co_return Json();
    };
    TitleListServices::setForTesting(services);
    window.resize(1280, 720);
    window.show();
    const auto focusedLabel = [this] {
        for (QQuickItem* at = window.activeFocusItem(); at; at = at->parentItem())
            if (!at->objectName().isEmpty()) return at->objectName();
        return QString();
    };
    const struct {
        const char* qml;
        const char* label;
    } rows[] = {
        {R"(TvCategoryAnimeListScreen { title: "Онгоинги"; categoryId: "17" })", "tvCategoryBack"},
        {R"(TvTopListScreen { title: "Топ 100"; listType: 2; listData: "rating" })", "tvTop100Back"},
    };
    for (const auto& row : rows) {
        for (int shown = 1; shown <= 2; ++shown) {
            SCOPED_TRACE(std::string(row.label) + " shown " + std::to_string(shown));
            QQuickItem* screen = make(row.qml, {1280, 720});
            ASSERT_TRUE(screen);
            screen->forceActiveFocus();
            EXPECT_TRUE(spinUntil([&] { return focusedLabel() == QLatin1String(row.label); }))
                << focusedLabel().toStdString();
            QQuickItem* named = findItem(screen, row.label);
            ASSERT_TRUE(named);
            EXPECT_TRUE(named->hasActiveFocus()) << "the name finds the node of the list shown";
            roots.clear();
        }
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().toStdString();
}

}  // namespace
}  // namespace quorvinel::home
