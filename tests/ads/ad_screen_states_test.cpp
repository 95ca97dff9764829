// The ad pages' states on a fake clock: the skip countdown and close rules
// they share, the staged reveal of the cards, the card tables and layouts,
// link opening, and the web interstitial's set-up, content and messages.

#include "ads/ad_link_guard.h"
#include "ads/ad_page_arguments.h"
#include "ads/app_web_interstitial_screen_state.h"
#include "ads/game_teaser_ad_screen_state.h"
#include "ads/native_promo_screen_state.h"
#include "core/external_url_launcher.h"
#include "core/ui/app_colors.h"
#include "desktop/desktop_webview_warmup_service.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::FakeClock;

QVariantList itemsOf(std::initializer_list<RemoteAdItem> items) {
    QVariantList list;
    for (const RemoteAdItem& item : items) list.append(adItemToMap(item));
    return list;
}

RemoteAdItem item(QString title, QString link = {}, QString kind = {}, QString badge = {}) {
    RemoteAdItem i;
    i.title = std::move(title);
    i.link = std::move(link);
    i.kind = std::move(kind);
    i.badge = std::move(badge);
    return i;
}

class AdScreenStatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        setExternalUrlLauncherForTesting([this](const QUrl& url) {
            opened << url.toString();
            return launcherAnswer;
        });
    }
    void TearDown() override { setExternalUrlLauncherForTesting({}); }

    FakeClock clock{QDateTime::currentDateTime()};
    QStringList opened;
    bool launcherAnswer = true;
};

TEST_F(AdScreenStatesTest, CountdownThenClosableForEveryPage) {
    NativePromoScreenState promo;
    GameTeaserAdScreenState game;
    AppWebInterstitialScreenState web;
    web.setContentSinkForTesting({[](QString) {}, [](QUrl) {}});
    for (AdScreenState* state : std::initializer_list<AdScreenState*>{&promo, &game, &web}) {
        SCOPED_TRACE(state->metaObject()->className());
        int focusRequests = 0;
        QObject::connect(state, &AdScreenState::focusCloseButton, [&focusRequests] { ++focusRequests; });
        state->setSkipDelaySeconds(3);
        state->start();
        QStringList texts{state->countdownText()};
        EXPECT_FALSE(state->requestClose()) << "Escape, Back and the button do nothing yet";
        EXPECT_FALSE(state->systemBackAllowed());
        for (int i = 0; i < 3; ++i) {
            clock.advance(1s);
            texts << state->countdownText();
        }
        EXPECT_EQ(texts, (QStringList{"Пропустить через 3 сек", "Пропустить через 2 сек", "Пропустить через 1 сек",
                                      "Рекламу можно закрыть"}));
        EXPECT_TRUE(state->canClose());
        EXPECT_TRUE(state->requestClose());
        EXPECT_TRUE(state->systemBackAllowed());
        EXPECT_EQ(focusRequests, 1);
        state->leave();
    }
    for (const int delay : {0, -5}) {
        NativePromoScreenState state;
        state.setSkipDelaySeconds(delay);
        state.start();
        EXPECT_TRUE(state.canClose()) << delay;
        EXPECT_EQ(state.remainingSeconds(), 0);
        EXPECT_EQ(state.countdownText(), "Рекламу можно закрыть");
        EXPECT_EQ(clock.pendingTimers(), 0) << "no countdown timer";
    }
    // A page that left stops counting.
    NativePromoScreenState left;
    left.setSkipDelaySeconds(5);
    left.start();
    left.leave();
    clock.advance(10s);
    EXPECT_FALSE(left.canClose());
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(AdScreenStatesTest, PromoCardsAppearEvery180MsAndGameCardsEverySecond) {
    NativePromoScreenState promo;
    promo.setItems(itemsOf({item("a"), item("b"), item("c")}));
    promo.setSkipDelaySeconds(0);
    promo.start();
    EXPECT_EQ(promo.revealedCount(), 1);
    clock.advance(179ms);
    EXPECT_EQ(promo.revealedCount(), 1);
    clock.advance(1ms);
    EXPECT_EQ(promo.revealedCount(), 2);
    clock.advance(180ms);
    EXPECT_EQ(promo.revealedCount(), 3);
    EXPECT_TRUE(promo.isRevealing());
    clock.advance(180ms);
    EXPECT_FALSE(promo.isRevealing()) << "stops on the tick after the last card";

    NativePromoScreenState one;
    one.setItems(itemsOf({item("a")}));
    one.start();
    EXPECT_EQ(one.revealedCount(), 1);
    EXPECT_FALSE(one.isRevealing());
    NativePromoScreenState none;
    none.start();
    EXPECT_EQ(none.revealedCount(), 0);

    GameTeaserAdScreenState game;
    game.setItems(itemsOf({item("1"), item("2"), item("3"), item("4"), item("5")}));
    game.start();
    EXPECT_EQ(game.revealedCount(), 1);
    clock.advance(1s);
    EXPECT_EQ(game.revealedCount(), 2);
    clock.advance(1s);
    EXPECT_EQ(game.revealedCount(), 3);
    EXPECT_FALSE(game.isRevealing()) << "three cards at most";
    EXPECT_EQ(game.cardsFor(true).size(), 3);
    EXPECT_EQ(game.cardsFor(false).size(), 1);
    GameTeaserAdScreenState single;
    single.setItems(itemsOf({item("1")}));
    single.start();
    EXPECT_FALSE(single.isRevealing());
}

TEST_F(AdScreenStatesTest, PromoCardTablesAndLayout) {
    // The ink on the accent: white unless it would not read (amber, green).
    const QColor white(0xFFFFFF), slate(0x0F172A);
    struct Case { RemoteAdItem item; QColor accent; QString icon; QColor ink; };
    const Case cases[] = {
        {item("x", {}, "premium"), QColor(0xF59E0B), "military_tech", slate},
        {item("x", {}, "game_card"), QColor(0x8B5CF6), "sports_esports", white},
        {item("x", {}, {}, "Игры недели"), QColor(0x8B5CF6), "sports_esports", white},
        {item("x", {}, {}, "Новости"), QColor(0x3B82F6), "open_in_new", white},
        {item("x", {}, "collection"), QColor(0x10B981), "open_in_new", slate},
        {item("x", {}, "teaser"), QColor(0x6366F1), "play_arrow", white},
        {item("x"), QColor(0x6366F1), "open_in_new", white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.item.kind + "|" + c.item.badge).toStdString());
        EXPECT_EQ(nativePromoAccent(c.item).first, c.accent);
        EXPECT_EQ(nativePromoButtonIcon(c.item), c.icon);
        EXPECT_EQ(nativePromoAccentInk(c.accent), c.ink);
        EXPECT_GE(luminanceContrast(nativePromoAccentInk(c.accent), c.accent), 3.0);
    }
    EXPECT_TRUE(nativePromoCardsInRow(1280, 720));
    EXPECT_FALSE(nativePromoCardsInRow(700, 400)) << "narrower than 720";
    EXPECT_FALSE(nativePromoCardsInRow(400, 800)) << "portrait phone";

    NativePromoScreenState promo;
    RemoteAdItem bare;
    bare.imageUrl = "https://img.test/a.png";
    promo.setItems(itemsOf({bare, item("Named", " ")}));
    const QVariantMap first = promo.cards().at(0).toMap();
    EXPECT_EQ(first["badge"], "Тизер");
    EXPECT_EQ(first["buttonText"], "Открыть");
    EXPECT_EQ(first["buttonEnabled"], false);
    EXPECT_EQ(promo.cards().at(1).toMap()["badge"], "Named");
    EXPECT_EQ(promo.cards().at(1).toMap()["buttonEnabled"], false) << "a link of spaces";
    EXPECT_EQ(promo.headlineTitle(), "Пока запускается серия");
}

TEST_F(AdScreenStatesTest, GameTeaserLayoutAndTexts) {
    struct Size { double w, h; bool wide; };
    for (const Size& s : {Size{1000, 800, true}, Size{1000, 1200, false}, Size{900, 500, false}, Size{920, 919, true}}) {
        EXPECT_EQ(gameTeaserWideLayout(s.w, s.h), s.wide) << s.w << "x" << s.h;
    }
    RemoteAdItem spoken = item("a");
    spoken.dialogText = " Привет ";
    EXPECT_EQ(gameTeaserFrontText(spoken, 1, true), "Привет");
    EXPECT_EQ(gameTeaserFrontText(item("a"), 0, false), "Нажми на меня — покажу, что у меня есть!");
    EXPECT_EQ(gameTeaserFrontText(item("a"), 4, true), "Посмотри, что у меня есть для тебя.");

    GameTeaserAdScreenState game;
    EXPECT_EQ(game.eyebrow(), "Игровой тизер");
    game.setTitle("Заголовок");
    EXPECT_EQ(game.eyebrow(), "Заголовок");
    game.setBadgeText("Бейдж");
    EXPECT_EQ(game.eyebrow(), "Бейдж");
    game.setItems(itemsOf({item("", "https://play.test")}));
    const QVariantMap card = game.cardsFor(true).at(0).toMap();
    EXPECT_EQ(card["buttonText"], "Играть");
    EXPECT_EQ(card["backTitle"], "Игровой тизер");
    EXPECT_EQ(card["frontTitle"], "Игровая карточка");
    EXPECT_EQ(card["buttonEnabled"], true);
}

TEST_F(AdScreenStatesTest, CardLinksOpenOutsideOnlyAsWebLinks) {
    NativePromoScreenState promo;
    promo.setItems(itemsOf({item("a", " https://promo.test/a "), item("b", "   "), item("c", "app://inside"),
                            item("d", "javascript:alert(1)")}));
    promo.start();
    for (int i = 0; i < 4; ++i) test::runTask(promo._openTeaserLink(i));
    EXPECT_EQ(opened, QStringList{"https://promo.test/a"}) << "other schemes never leave the app";
    launcherAnswer = false;
    test::runTask(promo._openTeaserLink(0));
    EXPECT_EQ(opened.size(), 2);
    EXPECT_TRUE(promo.isShown()) << "the page stays";
}

TEST_F(AdScreenStatesTest, PageMessagesNameOnlyWebLinksAndOneOpensAtATime) {
    struct Case { const char* message; const char* link; };
    const Case cases[] = {
        {R"({"channel":"AdExternalLink","url":"https://a.test/x"})", "https://a.test/x"},
        {R"({"channel":"AdExternalLink","href":"http://b.test"})", "http://b.test"},
        {R"({"channel":"Other","url":"https://a.test"})", nullptr},
        {R"j({"channel":"AdExternalLink","url":"javascript:alert(1)"})j", nullptr},
        {R"({"channel":"AdExternalLink","url":"file:///etc/passwd"})", nullptr},
        {R"(["https://a.test"])", nullptr},
        {" https://plain.test/p ", "https://plain.test/p"},
        {"data:text/html,<b>x</b>", nullptr},
        {"about:blank", nullptr},
        {"just words", nullptr},
        {"   ", nullptr},
    };
    for (const Case& c : cases) {
        const auto link = adLinkFromPageMessage(QString::fromUtf8(c.message));
        EXPECT_EQ(link ? link->toString() : QString(), c.link ? QString::fromUtf8(c.link) : QString()) << c.message;
    }

    AppWebInterstitialScreenState web;
    web.setContentSinkForTesting({[](QString) {}, [](QUrl) {}});
    web.setUrl("https://ad.test");
    web.setSkipDelaySeconds(0);
    web.start();
    web.handlePageMessage(R"({"channel":"AdExternalLink","url":"https://a.test/1"})");
    web.handlePageMessage(R"({"channel":"AdExternalLink","url":"https://a.test/2"})");
    test::spinFor(20ms);
    EXPECT_EQ(opened, QStringList{"https://a.test/1"}) << "two clicks in quick succession open once";
    clock.advance(1s);
    web.handlePageMessage(R"({"channel":"AdExternalLink","url":"https://a.test/3"})");
    test::spinFor(20ms);
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(AdScreenStatesTest, WebInterstitialContentAndRuntimeMissing) {
    DesktopWebViewWarmupService::instance().resetWarmUpForTesting([] { return std::optional<QString>("108.0"); });
    struct Case { QString url, html; QString loaded; bool hasContent; };
    const Case cases[] = {
        {"https://ad.test/page", "<p>ad</p>", "html:<p>ad</p>", true},
        {" https://ad.test/page ", "  ", "url:https://ad.test/page", true},
        {"http://[bad", "", "", false},
        {"", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        AppWebInterstitialScreenState web;
        QString loaded;
        web.setContentSinkForTesting({[&loaded](QString html) { loaded = "html:" + html; },
                                      [&loaded](QUrl url) { loaded = "url:" + url.toString(); }});
        web.setUrl(c.url);
        web.setHtml(c.html);
        web.setSkipDelaySeconds(2);
        web.start();
        ASSERT_TRUE(test::spinUntil([&] { return !c.hasContent || web.ready(); }));
        EXPECT_EQ(web.hasContent(), c.hasContent);
        EXPECT_EQ(loaded, c.loaded);
        clock.advance(2s);
        EXPECT_TRUE(web.requestClose()) << "closable after the delay whatever the content";
    }

    DesktopWebViewWarmupService::instance().resetWarmUpForTesting([] { return std::optional<QString>(); });
    AppWebInterstitialScreenState web;
    web.setContentSinkForTesting({[](QString) { FAIL(); }, [](QUrl) { FAIL(); }});
    web.setUrl("https://ad.test");
    web.start();
    ASSERT_TRUE(test::spinUntil([&] { return web.loadFailed(); }));
    EXPECT_EQ(web.failureDetails(), AppWebInterstitialScreenState::runtimeMissingText());
    EXPECT_TRUE(web.failureDetails().startsWith("Microsoft Edge WebView2 Runtime не установлен."));
    DesktopWebViewWarmupService::instance().resetWarmUpForTesting();
}

TEST(AdPageArgumentsTest, PagesGetTheVariantsFields) {
    AdPageRequest request;
    request.kind = AdPageKind::WebInterstitial;
    request.variant.url = "https://ad.test";
    request.variant.skipDelaySeconds = 5;
    request.variant.preferChrome = false;
    request.tv = true;
    const QVariantMap web = adPageProperties(request);
    EXPECT_EQ(web["url"], "https://ad.test");
    EXPECT_EQ(web["skipDelaySeconds"], 5);
    EXPECT_EQ(web["tv"], true);
    EXPECT_EQ(web["preferChrome"], false);
    request.kind = AdPageKind::NativePromo;
    request.items = {item("a", "https://x.test", "game")};
    const QVariantMap promo = adPageProperties(request);
    ASSERT_EQ(promo["items"].toList().size(), 1);
    EXPECT_EQ(adItemFromMap(promo["items"].toList()[0].toMap()).kind, "game");
    EXPECT_EQ(adPageSource(AdPageKind::GameTeaser).toString(), "qrc:/Quorvinel/Ads/GameTeaserAdScreen.qml");
}

}  // namespace
}  // namespace quorvinel
