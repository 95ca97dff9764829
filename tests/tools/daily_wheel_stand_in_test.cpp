#include "core/ads/remote_ad_service.h"
#include "core/apiclient/api_client.h"
#include "core/errors.h"
#include "daily_wheel_replies.h"
#include "games/wheel/daily_wheel_api.h"
#include "games/wheel/daily_wheel_sound.h"
#include "games/wheel/screen/daily_wheel_prize_views.h"
#include "games/wheel/screen/daily_wheel_screen_state.h"
#include "core/decorations/profile_decor_catalog.h"
#include "core/media_view/app_media_sources.h"
#include "core/channels/method_channel.h"
#include "stand_in_client_test.h"
#include "core/ui/quick_test_window.h"
#include "support/view_shot.h"

namespace quorvinel {
namespace {

using test::runTask;

// The wheel's server calls of the real client against the stand-in's wheels.
class DailyWheelStandInTest : public test::StandInClientTest {
protected:
    void signIn(qint64 id = 1) {
        UserAccount account;
        account.id = id;
        account.name = id == 1 ? QStringLiteral("demo") : QStringLiteral("demo2");
        account.userHash = QStringLiteral("stand-in-session-%1").arg(id);
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    template <class T>
    static QString failure(Task<T> task) {
        try {
            runTask(task);
        } catch (const MessageException& e) {
            return e.message();
        }
        return QStringLiteral("(no failure)");
    }
    // The request's keys up to its own parameters, in order, with their values.
    static Json head(const Json& body, size_t count) {
        Json out = Json::object();
        for (auto it = body.begin(); it != body.end() && out.size() < count; ++it) out[it.key()] = it.value();
        return out;
    }
};

TEST_F(DailyWheelStandInTest, RequestMapsAreSentAsTextInOrder) {
    signIn();
    const DailyWheelState loaded = runTask(DailyWheelApi::getDailyWheel());
    EXPECT_EQ(loaded.remainingSpins, 3);
    EXPECT_EQ(loaded.maxSpins, 3);
    EXPECT_EQ(loaded.carousel.size(), 12);
    EXPECT_GT(loaded.dayKey, 0);
    runTask(DailyWheelApi::getDailyWheelHistory(QStringLiteral("decor"), 10));
    runTask(DailyWheelApi::getDailyWheelTopWins(QStringLiteral("valuable")));
    runTask(DailyWheelApi::getDailyWheelActiveDecorGrants(1));
    runTask(DailyWheelApi::claimDailyWheelBonus(QStringLiteral("  daily_visit ")));
    runTask(DailyWheelApi::claimDailyWheelAdBonus());
    runTask(DailyWheelApi::spinDailyWheel(5));

    const Json user = {{"user_id", "1"}, {"user_hash", "stand-in-session-1"}};
    auto expect = [&](const char* method, Json params) {
        const QList<Json> bodies = service.bodiesOf(method);
        ASSERT_EQ(bodies.size(), 1) << method;
        Json expected = {{"method", method}};
        for (const auto& [key, value] : user.items()) expected[key] = value;
        for (const auto& [key, value] : params.items()) expected[key] = value;
        EXPECT_EQ(head(bodies[0], expected.size()), expected) << bodies[0].dump();
    };
    expect("getDailyWheel", {{"history_filter", "all"}, {"history_limit", "10"}, {"top_wins_limit", "20"}});
    expect("getDailyWheelHistory", {{"limit", "10"}, {"offset", "10"}, {"filter", "decor"}, {"include_totals", "0"}});
    expect("getDailyWheelTopWins", {{"limit", "20"}, {"mode", "valuable"}});
    expect("getDailyWheelActiveDecorGrants", Json::object());
    expect("claimDailyWheelBonus", {{"bonus_key", "daily_visit"}});
    expect("claimDailyWheelAdBonus", Json::object());
    expect("spinDailyWheel", {{"spin_count", "5"}});
}

TEST_F(DailyWheelStandInTest, OneSpinIsOneRequestAndTheServerCountsTheSpins) {
    signIn();
    const DailyWheelState first = runTask(DailyWheelApi::spinDailyWheel(1));
    ASSERT_EQ(service.bodiesOf("spinDailyWheel").size(), 1);
    EXPECT_EQ(service.bodiesOf("spinDailyWheel")[0].value("spin_count", ""), "1");
    EXPECT_EQ(first.remainingSpins, 2);
    ASSERT_TRUE(first.win.has_value());
    ASSERT_EQ(first.wins.size(), 1);
    EXPECT_GT(first.win->spinId, 0);
    EXPECT_EQ(first.history.size(), 1);

    const DailyWheelState second = runTask(DailyWheelApi::spinDailyWheel(3));  // sent as 1
    EXPECT_EQ(second.remainingSpins, 1);
    EXPECT_NE(second.win->spinId, first.win->spinId);
    runTask(DailyWheelApi::spinDailyWheel(1));
    EXPECT_EQ(failure(DailyWheelApi::spinDailyWheel(1)), "Прокрутки на сегодня закончились");

    // The demo streak is too short for the streak bonus; the daily visit pays once.
    EXPECT_EQ(failure(DailyWheelApi::claimDailyWheelBonus(QStringLiteral("streak_3"))), "Бонус пока недоступен");
    const DailyWheelState claimed = runTask(DailyWheelApi::claimDailyWheelBonus(QStringLiteral("daily_visit")));
    EXPECT_EQ(claimed.remainingSpins, 1);
    EXPECT_EQ(failure(DailyWheelApi::claimDailyWheelBonus(QStringLiteral("daily_visit"))), "Бонус уже получен");
    EXPECT_EQ(runTask(DailyWheelApi::getDailyWheelHistory(QStringLiteral("all"), 0)).items.size(), 3);
    // Two seeded wins of other users come before any spin.
    EXPECT_EQ(runTask(DailyWheelApi::getDailyWheelTopWins(QStringLiteral("all"))).size(), 5);
}

TEST_F(DailyWheelStandInTest, SignedOutAndBlankKeysSendNothing) {
    EXPECT_EQ(failure(DailyWheelApi::getDailyWheel()), "Войдите в аккаунт, чтобы открыть барабан");
    EXPECT_EQ(failure(DailyWheelApi::spinDailyWheel(1)), "Войдите в аккаунт, чтобы крутить барабан");
    EXPECT_EQ(failure(DailyWheelApi::claimDailyWheelBonus(QString())), "Войдите в аккаунт, чтобы забрать бонус");
    EXPECT_EQ(failure(DailyWheelApi::claimDailyWheelAdBonus()), "Войдите в аккаунт, чтобы забрать бонус за рекламу");
    EXPECT_EQ(runTask(DailyWheelApi::getDailyWheelHistory(QStringLiteral("all"), 0)), DailyWheelHistoryPage::empty());
    EXPECT_TRUE(runTask(DailyWheelApi::getDailyWheelTopWins(QStringLiteral("valuable"))).isEmpty());
    EXPECT_TRUE(runTask(DailyWheelApi::getDailyWheelActiveDecorGrants(0)).isEmpty());
    signIn();
    EXPECT_EQ(failure(DailyWheelApi::claimDailyWheelBonus(QStringLiteral("   "))), "Не выбран бонус");
    EXPECT_TRUE(service.served().isEmpty());
}

TEST_F(DailyWheelStandInTest, RepliesThatAreNotExactlySuccess) {
    signIn();
    struct Case {
        const char* method;
        const char* sw;
        std::function<QString()> call;
        const char* text;
    };
    const Case cases[] = {
        {"spinDailyWheel", "ok", [] { return failure(DailyWheelApi::spinDailyWheel(1)); }, "Не удалось прокрутить барабан"},
        {"getDailyWheel", "SUCCESS", [] { return failure(DailyWheelApi::getDailyWheel()); }, "Не удалось открыть барабан"},
        {"getDailyWheel", "list-result", [] { return failure(DailyWheelApi::getDailyWheel()); },
         "Некорректный ответ getDailyWheel"},
        {"claimDailyWheelAdBonus", "wrong-result", [] { return failure(DailyWheelApi::claimDailyWheelAdBonus()); },
         "Некорректный ответ claimDailyWheelAdBonus"},
        {"getDailyWheelTopWins", "error", [] { return failure(DailyWheelApi::getDailyWheelTopWins("all")); },
         "Stand-in: getDailyWheelTopWins failed"},
    };
    for (const Case& c : cases) {
        service.setMethodSwitch(c.method, c.sw);
        EXPECT_EQ(c.call(), c.text) << c.method << ' ' << c.sw;
        service.setMethodSwitch(c.method, c.sw, false);
    }
    service.setMethodSwitch("getDailyWheelHistory", "list-result");
    EXPECT_EQ(runTask(DailyWheelApi::getDailyWheelHistory("all", 0)), DailyWheelHistoryPage::empty())
        << "a list of no maps";
    service.setMethodSwitch("spinDailyWheel", "http-500");
    EXPECT_FALSE(failure(DailyWheelApi::spinDailyWheel(1)).isEmpty());
    EXPECT_EQ(service.bodiesOf("spinDailyWheel").size(), 2) << "a write is never resent after a server error";
}

// A slow mirror holding the spin's reply must not lead to a second spin on
// another mirror: the body may have been taken.
TEST_F(DailyWheelStandInTest, AHeldSpinNeverReachesTheSecondMirror) {
    signIn();
    standin::StandInService second{test::kStandInKey};
    ASSERT_TRUE(second.listen());
    const QByteArray other = second.baseUrl().toUtf8();
    env.set("QUORVINEL_API_MIRRORS", service.baseUrl().toUtf8() + ',' + other + ',' + other + ',' + other);
    ServerMirrors::instance().resetForTesting();
    service.setMethodSwitch("spinDailyWheel", "held");
    Task<DailyWheelState> spin = DailyWheelApi::spinDailyWheel(1);
    ASSERT_TRUE(test::spinUntil([&] { return spin.isReady(); }, std::chrono::seconds(30)));
    EXPECT_FALSE(failure(spin).isEmpty());
    EXPECT_EQ(service.bodiesOf("spinDailyWheel").size(), 1);
    EXPECT_TRUE(second.bodiesOf("spinDailyWheel").isEmpty());
    EXPECT_FALSE(isOfflineCacheableMethod("spinDailyWheel"));
    EXPECT_FALSE(isOfflineCacheableMethod("claimDailyWheelBonus"));
    EXPECT_FALSE(isOfflineCacheableMethod("claimDailyWheelAdBonus"));
}

// The wheel page against the stand-in: every shown prize is the server's.
TEST_F(DailyWheelStandInTest, ThePageShowsEachPrizeTheServerDrew) {
    signIn();
    MethodChannel::setHandler(DailyWheelSound::kChannel,
                              [](const QString&, const QVariant&) -> Task<QVariant> { co_return QVariant(); });
    SystemAlertSound::setPlayerForTesting([] {});
    DailyWheelSound::resetForTesting();
    {
        DailyWheelScreenState page;
        page.start();
        ASSERT_TRUE(test::spinUntil([&] { return page.hasWheelState(); }));
        page.setReducedMotion(true);
        const QList<DailyWheelPrize> carousel = page.wheelState()->carousel;
        for (int spin = 0; spin < 3; ++spin) {
            SCOPED_TRACE(spin);
            const qint64 before = page.remainingSpins();
            page.pressSpin();
            page.pressSpin();
            ASSERT_TRUE(test::spinUntil([&] { return !page.spinning(); }));
            ASSERT_EQ(service.bodiesOf("spinDailyWheel").size(), size_t(spin + 1));
            const Json body = service.bodiesOf("spinDailyWheel").back();
            EXPECT_EQ(body.value("spin_count", ""), "1");
            const std::shared_ptr<const DailyWheelState> state = page.wheelState();
            ASSERT_TRUE(state->win.has_value());
            ASSERT_TRUE(page.hasReaction());
            EXPECT_EQ(page.trackCards()[page.stopIndex()], featuredPrize(state->wins.isEmpty() ? QList<DailyWheelPrize>{*state->win} : state->wins));
            EXPECT_EQ(page.remainingSpins(), state->remainingSpins);
            EXPECT_EQ(page.remainingSpins(), before - 1);
            page.dismissSpinResult();
        }
        // Out of spins: a press sends nothing.
        page.pressSpin();
        EXPECT_FALSE(page.spinning());
        EXPECT_EQ(service.bodiesOf("spinDailyWheel").size(), 3u);
        (void)carousel;
    }
    MethodChannel::removeHandler(DailyWheelSound::kChannel);
    SystemAlertSound::setPlayerForTesting(nullptr);
    DailyWheelSound::resetForTesting();
}

// A header is cut to a centred square in its round prize picture: the
// stand-in's header art keeps its subject there, so the circle is never a
// bare patch of sky.
TEST_F(DailyWheelStandInTest, HeaderArtKeepsItsSubjectInTheCentredSquare) {
    signIn();
    const DailyWheelState state = runTask(DailyWheelApi::getDailyWheel());
    int checked = 0;
    for (const DailyWheelPrize& prize : state.carousel) {
        if (prize.type != u"profile_header") continue;
        SCOPED_TRACE(prize.title.toStdString());
        const std::optional<QString> path = dailyWheelDecorPreviewPath(prize, false);
        ASSERT_TRUE(path.has_value());
        const HttpResponse reply =
            runTask(httpGetWithFreshClient(QUrl(resolveAppAssetUrl(*path)), std::chrono::seconds(10)));
        ASSERT_EQ(reply.statusCode, 200);
        const QImage art = QImage::fromData(reply.body);
        ASSERT_FALSE(art.isNull());
        const int side = std::min(art.width(), art.height());
        const QPoint origin((art.width() - side) / 2, (art.height() - side) / 2);
        int inside = 0, lit = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const double dx = x - side / 2.0, dy = y - side / 2.0;
                if (dx * dx + dy * dy > side * side / 4.0) continue;
                ++inside;
                if (qGray(art.pixel(origin.x() + x, origin.y() + y)) > 128) ++lit;
            }
        }
        EXPECT_GE(lit * 20, inside) << lit << " of " << inside << " pixels lit";
        ++checked;
    }
    EXPECT_GE(checked, 1);
}

// The page's bonus claims against the stand-in: one ad claim after the ad,
// none while a spin runs, a toast and no second request on failure.
TEST_F(DailyWheelStandInTest, ThePageClaimsBonusesAndTheAdBonusOnce) {
    signIn();
    MethodChannel::setHandler(DailyWheelSound::kChannel,
                              [](const QString&, const QVariant&) -> Task<QVariant> { co_return QVariant(); });
    SystemAlertSound::setPlayerForTesting([] {});
    DailyWheelSound::resetForTesting();
    QList<AdPageRequest> pages;
    std::optional<Completer<std::optional<bool>>> watching;
    RemoteAdService::setPageFactory([&](QObject*, AdPageRequest request) {
        pages.append(request);
        watching.emplace();
        return watching->task();
    });
    {
        DailyWheelScreenState page;
        page.start();
        QStringList toasts;
        QObject::connect(&page, &DailyWheelScreenState::toastRequested, [&](const QString& t) { toasts.append(t); });
        ASSERT_TRUE(test::spinUntil([&] { return page.hasWheelState(); }));
        page.setReducedMotion(true);

        page.claimBonus(QStringLiteral("reward_ad"));
        ASSERT_TRUE(test::spinUntil([&] { return watching.has_value(); }));
        EXPECT_TRUE(pages[0].variant.url.endsWith(QStringLiteral("/ad_pages/rewarded.html"))) << pages[0].variant.url.toStdString();
        EXPECT_EQ(pages[0].variant.skipDelaySeconds, 1);
        EXPECT_TRUE(service.bodiesOf("claimDailyWheelAdBonus").empty());
        watching->complete(std::optional<bool>(true));  // closed after its countdown
        ASSERT_TRUE(test::spinUntil([&] { return !page.isClaiming(); }));
        EXPECT_EQ(service.bodiesOf("claimDailyWheelAdBonus").size(), 1u);
        EXPECT_EQ(page.remainingSpins(), 4);
        EXPECT_EQ(toasts, QStringList{QString::fromUtf8("+1 прокруток добавлено")});
        // The ad bonus is used: its row offers nothing more.
        page.claimBonus(QStringLiteral("reward_ad"));
        EXPECT_EQ(pages.size(), 1);

        service.setMethodSwitch(QStringLiteral("claimDailyWheelBonus"), QStringLiteral("error"));
        page.claimBonus(QStringLiteral("daily_visit"));
        ASSERT_TRUE(test::spinUntil([&] { return !page.isClaiming(); }));
        EXPECT_EQ(service.bodiesOf("claimDailyWheelBonus").size(), 1u);
        ASSERT_EQ(toasts.size(), 2);
        EXPECT_FALSE(toasts.last().isEmpty());
        EXPECT_EQ(page.remainingSpins(), 4);
        service.setMethodSwitch(QStringLiteral("claimDailyWheelBonus"), QStringLiteral("error"), false);

        page.pressSpin();
        ASSERT_TRUE(page.spinning());
        page.claimBonus(QStringLiteral("daily_visit"));
        EXPECT_FALSE(page.isClaiming());
        ASSERT_TRUE(test::spinUntil([&] { return !page.spinning(); }));
        EXPECT_EQ(service.bodiesOf("claimDailyWheelBonus").size(), 1u);
    }
    RemoteAdService::setPageFactory(nullptr);
    MethodChannel::removeHandler(DailyWheelSound::kChannel);
    SystemAlertSound::setPlayerForTesting(nullptr);
    DailyWheelSound::resetForTesting();
}

// Opening the wheel against the stand-in shows its stage: the dark hall,
// АИРИ, the dock with the switch, the spin button and the count.
TEST_F(DailyWheelStandInTest, TheWheelOpensOnItsStage) {
    signIn();
    MethodChannel::setHandler(DailyWheelSound::kChannel,
                              [](const QString&, const QVariant&) -> Task<QVariant> { co_return QVariant(); });
    test::useSoftwareRendering();
    struct Case {
        QSize size;
        const char* shot;
        const char* dock;
    };
    for (const Case& c : {Case{{1280, 820}, "daily-wheel-stage", "daily-wheel-desktop-control-dock"},
                          Case{{390, 640}, "daily-wheel-stage-phone", "daily-wheel-mobile-control-dock"}}) {
        SCOPED_TRACE(c.shot);
        test::UiTestWindow ui(c.size, "import QtQuick\nimport Quorvinel.Games.Wheel\nDailyWheelScreen { anchors.fill: parent }");
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        auto* page = ui.root->property("state").value<DailyWheelScreenState*>();
        ASSERT_TRUE(page);
        ASSERT_TRUE(test::spinUntil([&] { return page->hasWheelState(); }));
        auto find = [&](const char* name) { return test::findItem(ui.window.contentItem(), QString::fromLatin1(name)); };
        auto ready = [&](const char* name) {
            QQuickItem* item = find(name);
            return item && item->property("ready").toBool();
        };
        ASSERT_TRUE(test::spinUntil([&] { return ready("daily-wheel-backdrop-picture") && ready("daily-wheel-heroine-picture"); }));
        ASSERT_TRUE(find("daily-wheel-heroine-1"));
        ASSERT_TRUE(find(c.dock));
        EXPECT_EQ(find("daily-wheel-animation-label")->property("text").toString(), QString::fromUtf8("ВКЛ"));
        EXPECT_EQ(find("daily-wheel-action-label")->property("text").toString(), QString::fromUtf8("КРУТИТЬ"));
        EXPECT_EQ(find("daily-wheel-multiplier-label")->property("text").toString(), QString::fromUtf8("×1"));
        if (c.size.width() == 1280) EXPECT_NEAR(find("daily-wheel-action-dock")->width(), 940, 0.01);
        test::saveViewShot(ui.window, QString::fromLatin1(c.shot));
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
    MethodChannel::removeHandler(DailyWheelSound::kChannel);
}

// On the desktop the page's top bar and margins take part of the window: down
// to the smallest window, the stage and the dock at its foot stand above the
// fold of the scroll area, with the page scrolled to its top.
TEST_F(DailyWheelStandInTest, TheDesktopDockStaysAboveTheFoldAtEveryHeight) {
    signIn();
    MethodChannel::setHandler(DailyWheelSound::kChannel,
                              [](const QString&, const QVariant&) -> Task<QVariant> { co_return QVariant(); });
    test::useSoftwareRendering();
    for (const int height : {436, 480, 516, 560, 640, 776}) {
        SCOPED_TRACE(height);
        test::UiTestWindow ui(QSize(1280, height),
                              "import QtQuick\nimport Quorvinel.Games.Wheel\nDailyWheelScreen { anchors.fill: parent }");
        ASSERT_TRUE(ui.root);
        ASSERT_TRUE(ui.show());
        auto* page = ui.root->property("state").value<DailyWheelScreenState*>();
        ASSERT_TRUE(page);
        ASSERT_TRUE(test::spinUntil([&] { return page->hasWheelState(); }));
        auto find = [&](const char* name) { return test::findItem(ui.window.contentItem(), QString::fromLatin1(name)); };
        QQuickItem* scroll = find("daily-wheel-page-scroll");
        ASSERT_TRUE(scroll && scroll->isVisible());
        QQuickItem* dock = nullptr;
        ASSERT_TRUE(test::spinUntil([&] { return (dock = find("daily-wheel-control-dock")) != nullptr; }));
        QQuickItem* stage = find("daily-wheel-stage");
        ASSERT_TRUE(stage);
        const QRectF dockInScroll = dock->mapRectToItem(scroll, dock->boundingRect());
        const QRectF stageInScroll = stage->mapRectToItem(scroll, stage->boundingRect());
        EXPECT_GT(dock->height(), 0);
        EXPECT_LE(dockInScroll.bottom(), scroll->height() + 0.01) << "the dock reaches under the fold";
        EXPECT_LE(stageInScroll.bottom(), scroll->height() + 0.01) << "the stage reaches under the fold";
        EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
    }
    MethodChannel::removeHandler(DailyWheelSound::kChannel);
}

}  // namespace
}  // namespace quorvinel
