// The ad pages from their QML module, pushed by the ad service's page
// factory on a navigator: each page loads without a QML warning, shows its
// cards, and returns true when closed after its countdown; named shots.

#include "ads/ad_page_arguments.h"
#include "ads/ad_page_presenter.h"
#include "ads/game_teaser_ad_screen_state.h"
#include "ads/native_promo_screen_state.h"
#include "core/ads/remote_ad_service.h"
#include "core/settings/app_theme_controller.h"
#include "desktop/desktop_webview_warmup_service.h"
#include "shell/title/title_test_images.h"
#include "support/look_check.h"
#include "support/mouse_clicks.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/stepped_incubation.h"
#include "support/view_shot.h"

#include <QJSValue>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <QEasingCurve>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::findItem;
using test::spinUntil;

void pressKey(QQuickWindow& window, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QGuiApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QGuiApplication::sendEvent(&window, &release);
}

RemoteAdItem card(const char* title, const char* kind, const char* link, const char* badge = "") {
    RemoteAdItem item;
    item.title = QString::fromUtf8(title);
    item.kind = QString::fromUtf8(kind);
    item.link = QString::fromUtf8(link);
    item.badge = QString::fromUtf8(badge);
    item.description = QStringLiteral("Короткое описание карточки для показа перед серией.");
    return item;
}

// A native promo break with the given cards, closable after a second.
AdPageRequest promoBreak(QList<RemoteAdItem> items) {
    AdPageRequest request;
    request.kind = AdPageKind::NativePromo;
    request.variant.title = QStringLiteral("Пока запускается серия");
    request.variant.skipDelaySeconds = 1;
    request.items = std::move(items);
    return request;
}

class AdPagesViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        window.resize(1280, 720);
        window.show();
        QQmlComponent component(&loader.engine());
        component.setData("import QtQuick\nimport QtQuick.Controls\nStackView { initialItem: Item {} }", QUrl("qrc:/test/Nav.qml"));
        navigator.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(navigator) << component.errorString().toStdString();
        navigator->setParentItem(window.contentItem());
        navigator->setSize(QSizeF(1280, 720));
    }
    void TearDown() override { EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString(); }

    QQuickItem* topPage() const { return navigator->property("currentItem").value<QQuickItem*>(); }

    test::QmlTestLoader loader;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> navigator;
};

TEST_F(AdPagesViewTest, PromoTeaserShowsItsCardsInARowAndClosesWithTrue) {
    AdPageRequest request;
    request.kind = AdPageKind::NativePromo;
    request.variant.title = QStringLiteral("Пока запускается серия");
    request.variant.badgeText = QStringLiteral("Реклама");
    request.variant.footerText = QStringLiteral("Закройте рекламу, чтобы вернуться к серии");
    request.variant.skipDelaySeconds = 1;
    request.items = {card("Новая подборка", "collection", "https://promo.test/a", "Подборка"),
                     card("Игра недели", "game", "https://promo.test/b"), card("Без ссылки", "news", "")};
    request.items[0].imageUrl = test::titleTestImageUrl(QStringLiteral("/card.png"));
    Task<std::optional<bool>> shown = pushAdPage(navigator.get(), adPageSource(request.kind), adPageProperties(request));
    ASSERT_TRUE(spinUntil([&] { return topPage() && topPage()->objectName() == "nativePromoScreen"; }));
    QQuickItem* page = topPage();
    ASSERT_NE(findItem(page, "nativePromoCardsRow"), nullptr) << "1280 × 720: a row";
    // A card's picture is as round as the card's placeholder, not square.
    QQuickItem* picture = findItem(page, "nativePromoCardPicture");
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->parentItem(), nullptr);
    EXPECT_EQ(picture->parentItem()->objectName(), "roundedClipContent");
    EXPECT_GT(picture->parentItem()->parentItem()->property("radius").toDouble(), 0);
    auto* state = page->findChild<NativePromoScreenState*>();
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(spinUntil([&] { return state->revealedCount() == 3; }));
    EXPECT_FALSE(findItem(page, "nativePromoCardButton2")->isEnabled()) << "no link";
    pressKey(window, Qt::Key_Escape);
    test::spinFor(50ms);
    EXPECT_FALSE(shown.isReady()) << "Escape does nothing before the countdown ends";
    ASSERT_TRUE(spinUntil([&] { return state->canClose(); }));
    ASSERT_TRUE(spinUntil([&] { return findItem(page, "nativePromoAdClose")->hasActiveFocus(); }));
    test::spinFor(500ms);
    test::saveViewShot(window, QStringLiteral("ad-promo-teaser"));
    pressKey(window, Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return shown.isReady(); }));
    EXPECT_EQ(shown.result(), std::optional<bool>(true));
    EXPECT_TRUE(spinUntil([&] { return navigator->property("depth").toInt() == 1; }));
}

// The ad break comes in the step that starts an episode: its page is made
// between frames and goes on the stack only once whole.
TEST_F(AdPagesViewTest, APageIsMadeBetweenFramesAndPushedWhole) {
    test::SteppedIncubation frames;
    loader.engine().setIncubationController(&frames);
    const AdPageRequest request = promoBreak({card("Новая подборка", "collection", "https://promo.test/a", "Подборка")});
    Task<std::optional<bool>> shown = pushAdPage(navigator.get(), adPageSource(request.kind), adPageProperties(request));
    ASSERT_TRUE(spinUntil([&] { return frames.incubatingObjectCount() > 0; })) << "nothing is being made";
    frames.step();
    EXPECT_EQ(navigator->property("depth").toInt(), 1) << "pushed before it was whole";
    ASSERT_TRUE(frames.finish());
    ASSERT_TRUE(spinUntil([&] { return topPage() && topPage()->objectName() == "nativePromoScreen"; }));
    QQuickItem* page = topPage();
    EXPECT_TRUE(page->isVisible());
    EXPECT_NE(findItem(page, "nativePromoCardsRow"), nullptr);
    auto* state = page->findChild<NativePromoScreenState*>();
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(spinUntil([&] { return state->canClose(); }));
    pressKey(window, Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return shown.isReady(); }));
    EXPECT_EQ(shown.result(), std::optional<bool>(true));
    loader.engine().setIncubationController(nullptr);
}

// On a loaded machine a page's cards come over several frames, the window
// arranging the page between them: each card still takes its share of the row.
TEST_F(AdPagesViewTest, PromoCardsMadeOverSeveralFramesEachTakeTheirShareOfTheRow) {
    test::SteppedIncubation frames;
    loader.engine().setIncubationController(&frames);
    const AdPageRequest request =
        promoBreak({card("Новая подборка", "collection", "https://promo.test/a", "Подборка"),
                    card("Игра недели", "game", "https://promo.test/b"), card("Без рекламы", "premium", "")});
    Task<std::optional<bool>> shown = pushAdPage(navigator.get(), adPageSource(request.kind), adPageProperties(request));
    ASSERT_TRUE(spinUntil([&] { return frames.incubatingObjectCount() > 0; })) << "nothing is being made";
    const auto cardsMade = [&] {
        QQuickItem* row = findItem(navigator.get(), "nativePromoCardsRow");
        return row ? int(row->childItems().size()) : 0;
    };
    // A frame each time another card has come.
    int made = 0;
    for (int n = 0; n < 1000000 && frames.incubatingObjectCount() > 0; ++n) {
        frames.stepOnce();
        if (cardsMade() == made) continue;
        made = cardsMade();
        window.grabWindow();
    }
    ASSERT_EQ(frames.incubatingObjectCount(), 0);
    ASSERT_TRUE(spinUntil([&] {
        return topPage() && topPage()->objectName() == "nativePromoScreen" && !navigator->property("busy").toBool();
    }));
    window.grabWindow();
    QQuickItem* page = topPage();
    QQuickItem* row = findItem(page, "nativePromoCardsRow");
    ASSERT_NE(row, nullptr);
    const qreal share = (row->width() - 2 * 14) / 3;
    qreal right = 0;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QQuickItem* cardItem = findItem(page, QStringLiteral("nativePromoCard%1").arg(i));
        ASSERT_NE(cardItem, nullptr);
        EXPECT_NEAR(cardItem->width(), share, 1.0);
        EXPECT_GE(cardItem->x(), right) << "cards overlap";
        right = cardItem->x() + cardItem->width();
    }
    auto* state = page->findChild<NativePromoScreenState*>();
    ASSERT_TRUE(spinUntil([&] { return state->canClose(); }));
    pressKey(window, Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return shown.isReady(); }));
    loader.engine().setIncubationController(nullptr);
}

// What the result starts may push its own page at once (the voice-over
// player does, after its ad break): the ad page leaves, that page stays on top.
Task<void> pushAfterAdPage(QQuickItem* navigator, AdPageRequest request, QQuickItem* next) {
    co_await pushAdPage(navigator, adPageSource(request.kind), adPageProperties(request));
    QQmlEngine* engine = qmlEngine(navigator);
    QJSValue stack = engine->toScriptValue(navigator);
    stack.property(QStringLiteral("push")).callWithInstance(stack, {engine->toScriptValue(next)});
}

TEST_F(AdPagesViewTest, APagePushedOnItsResultStaysWhenTheAdPageLeaves) {
    const AdPageRequest request = promoBreak({card("Новая подборка", "collection", "https://promo.test/a", "Подборка")});
    QQmlComponent component(&loader.engine());
    component.setData("import QtQuick\nItem { objectName: \"afterAd\" }", QUrl("qrc:/test/AfterAd.qml"));
    std::unique_ptr<QQuickItem> next(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(next);
    Task<void> flow = pushAfterAdPage(navigator.get(), request, next.get());
    ASSERT_TRUE(spinUntil([&] { return topPage() && topPage()->objectName() == "nativePromoScreen"; }));
    auto* state = topPage()->findChild<NativePromoScreenState*>();
    ASSERT_TRUE(spinUntil([&] { return state->canClose(); }));
    pressKey(window, Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return flow.isReady(); }));
    ASSERT_TRUE(spinUntil([&] { return !navigator->property("busy").toBool(); }));
    test::spinFor(100ms);
    EXPECT_EQ(navigator->property("depth").toInt(), 2);
    ASSERT_TRUE(topPage());
    EXPECT_EQ(topPage()->objectName(), QStringLiteral("afterAd")) << "the ad page took the next page with it";
    // The stack lets go of the page it did not make.
    QQmlExpression clear(qmlContext(navigator.get()), navigator.get(), QStringLiteral("clear(StackView.Immediate)"));
    clear.evaluate();
}

TEST_F(AdPagesViewTest, GameTeaserFlipsItsCardsAndTheSystemBackLeavesWithoutAValue) {
    AdPageRequest request;
    request.kind = AdPageKind::GameTeaser;
    request.variant.badgeText = QStringLiteral("Игровой тизер");
    request.variant.skipDelaySeconds = 0;
    request.items = {card("Лесной мир", "game", "https://play.test/1"), card("Пустыня", "game", "https://play.test/2"),
                     card("Город", "game", "")};
    Task<std::optional<bool>> shown = pushAdPage(navigator.get(), adPageSource(request.kind), adPageProperties(request));
    ASSERT_TRUE(spinUntil([&] { return topPage() && topPage()->objectName() == "gameTeaserAdScreen"; }));
    QQuickItem* page = topPage();
    EXPECT_NE(findItem(page, "gameTeaserWide"), nullptr);
    // The hero floats over 2,200 ms each way along the cubic (0.42, 0, 0.58, 1).
    int floats = 0;
    for (QObject* animation : page->findChildren<QObject*>()) {
        if (!animation->inherits("QQuickNumberAnimation") || animation->property("duration").toInt() != 2200) continue;
        ++floats;
        const QEasingCurve curve = animation->property("easing").value<QEasingCurve>();
        EXPECT_EQ(curve.type(), QEasingCurve::BezierSpline);
        EXPECT_NEAR(curve.valueForProgress(0.25), 0.12916, 1e-3);
        EXPECT_NEAR(curve.valueForProgress(0.5), 0.5, 1e-3);
    }
    EXPECT_EQ(floats, 2);
    // The hero's box has rounded corners and a glow behind it.
    QQuickItem* hero = findItem(page, "gameTeaserHero");
    ASSERT_NE(hero, nullptr);
    EXPECT_NE(findItem(hero, "gameTeaserHeroGlow"), nullptr);
    QQuickItem* clip = findItem(hero, "roundedClipContent");
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->parentItem()->property("radius").toDouble(), 0);
    auto* state = page->findChild<GameTeaserAdScreenState*>();
    ASSERT_TRUE(spinUntil([&] { return state->revealedCount() == 3; }, 5s));
    QQuickItem* first = findItem(page, "gameTeaserCard0");
    ASSERT_NE(first, nullptr);
    QMetaObject::invokeMethod(first, "toggle");
    ASSERT_TRUE(spinUntil([&] { return first->property("flip").toDouble() == 1.0; }));
    EXPECT_TRUE(findItem(first, "gameTeaserCardBack")->isVisible());
    QMetaObject::invokeMethod(first, "toggle");
    ASSERT_TRUE(spinUntil([&] { return first->property("flip").toDouble() == 0.0; })) << "twice: the front again";
    // Mid-flip: below 0.5 a tap goes on to the back.
    QMetaObject::invokeMethod(first, "toggle");
    test::spinFor(60ms);
    ASSERT_LT(first->property("flip").toDouble(), 0.5);
    QMetaObject::invokeMethod(first, "toggle");
    ASSERT_TRUE(spinUntil([&] { return first->property("flip").toDouble() == 1.0; }));
    QMetaObject::invokeMethod(first, "toggle");
    ASSERT_TRUE(spinUntil([&] { return first->property("flip").toDouble() == 0.0; }));
    test::spinFor(400ms);
    test::saveViewShot(window, QStringLiteral("ad-game-teaser"));
    EXPECT_EQ(findItem(page, "gamePromoAdClose")->isEnabled(), true) << "a delay of 0";
    QMetaObject::invokeMethod(page, "systemBack");
    ASSERT_TRUE(spinUntil([&] { return shown.isReady(); }));
    EXPECT_EQ(shown.result(), std::nullopt) << "read as false by the ad service";
}

// A press on a control of the card's back is that control's alone: the play
// button opens the link and the card stays on its back; the flip button
// turns it to the front once. The card alone, as the page places it.
TEST_F(AdPagesViewTest, TheGameCardsButtonsDoNotAlsoFlipTheCard) {
    QQmlComponent component(&loader.engine());
    component.setData("import QtQuick\nimport Quorvinel.Ads\nGameTeaserFlipCard { width: 360; large: true }",
                      QUrl("qrc:/test/FlipCard.qml"));
    GameTeaserAdScreenState cards;
    cards.setItems({adItemToMap(card("Лесной мир", "game", "https://play.test/1"))});
    std::unique_ptr<QObject> made(component.createWithInitialProperties({{"card", cards.cardsFor(true).first()}}));
    auto* flipCard = qobject_cast<QQuickItem*>(made.get());
    ASSERT_NE(flipCard, nullptr) << component.errorString().toStdString();
    flipCard->setParentItem(window.contentItem());
    QSignalSpy open(flipCard, SIGNAL(openRequested()));
    QObject* turn = flipCard->findChild<QObject*>("gameTeaserFlipAnimation");
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->property("easing").value<QEasingCurve>().type(), QEasingCurve::Linear)
        << "the angle is the flip value × 180°";
    const auto flip = [&] { return flipCard->property("flip").toDouble(); };
    // Every shade laid over the rounded card is rounded the same: a square
    // one shows its dark corners past the card's.
    QQuickItem* ground = findItem(flipCard, "gameTeaserCardGround");
    ASSERT_NE(ground, nullptr);
    for (QQuickItem* layer : ground->childItems()) {
        if (!layer->inherits("QQuickRectangle")) continue;
        EXPECT_EQ(layer->property("radius").toDouble(), ground->property("radius").toDouble());
    }

    ASSERT_TRUE(test::click(window, flipCard)) << "a tap on the card's front";
    ASSERT_TRUE(spinUntil([&] { return flip() == 1.0; }));
    ASSERT_TRUE(test::click(window, findItem(flipCard, "gameTeaserPlayButton")));
    EXPECT_EQ(open.count(), 1);
    // A flip would have started with the click's release.
    EXPECT_FALSE(turn->property("running").toBool()) << "play turned the card away as well";
    EXPECT_EQ(flip(), 1.0);
    ASSERT_TRUE(test::click(window, findItem(flipCard, "gameTeaserFlipBack")));
    ASSERT_TRUE(spinUntil([&] { return flip() == 0.0; })) << "the flip button: the front";
}

TEST_F(AdPagesViewTest, WebInterstitialWithoutAPageOrAnEngineStillCloses) {
    DesktopWebViewWarmupService::instance().resetWarmUpForTesting([] { return std::optional<QString>(); });
    for (const char* url : {"http://[bad", "https://ad.test/page"}) {
        SCOPED_TRACE(url);
        AdPageRequest request;
        request.kind = AdPageKind::WebInterstitial;
        request.variant.url = QString::fromUtf8(url);
        request.variant.skipDelaySeconds = 0;
        Task<std::optional<bool>> shown = pushAdPage(navigator.get(), adPageSource(request.kind), adPageProperties(request));
        ASSERT_TRUE(spinUntil([&] { return topPage() && topPage()->objectName() == "appWebInterstitialScreen"; }));
        QQuickItem* page = topPage();
        const bool bad = QString::fromUtf8(url).contains('[');
        ASSERT_TRUE(spinUntil([&] { return findItem(page, bad ? "adNoPagePanel" : "adLoadFailedPanel")->isVisible(); }));
        test::spinFor(50ms);
        pressKey(window, Qt::Key_Escape);
        ASSERT_TRUE(spinUntil([&] { return shown.isReady(); }));
        EXPECT_EQ(shown.result(), std::optional<bool>(true));
        ASSERT_TRUE(spinUntil([&] { return navigator->property("depth").toInt() == 1; }));
    }
    DesktopWebViewWarmupService::instance().resetWarmUpForTesting();
}

// The ad pages are dark in both themes: their white texts and icons read on
// them in either, and none takes the light theme's dark ink.
TEST_F(AdPagesViewTest, TheAdPagesReadInBothThemes) {
    DesktopWebViewWarmupService::instance().resetWarmUpForTesting([] { return std::optional<QString>(); });
    AdPageRequest promo = promoBreak({card("Новая подборка", "collection", "https://promo.test/a", "Подборка"),
                                      card("Игра недели", "game", "https://promo.test/b")});
    promo.variant.badgeText = QStringLiteral("Реклама");
    promo.variant.footerText = QStringLiteral("Закройте рекламу, чтобы вернуться к серии");
    promo.variant.skipDelaySeconds = 0;
    AdPageRequest teaser;
    teaser.kind = AdPageKind::GameTeaser;
    teaser.variant.badgeText = QStringLiteral("Игровой тизер");
    teaser.variant.skipDelaySeconds = 0;
    teaser.items = {card("Лесной мир", "game", "https://play.test/1", "Новинка"), card("Город", "game", "")};
    AdPageRequest emptyTeaser = teaser;
    emptyTeaser.items.clear();
    AdPageRequest web;
    web.kind = AdPageKind::WebInterstitial;
    web.variant.url = QStringLiteral("http://[bad");
    web.variant.skipDelaySeconds = 0;
    struct Case {
        const char* name;
        AdPageRequest request;
        const char* page;
        // Shown once the page has drawn what it reads.
        const char* shown;
    };
    const Case cases[] = {
        {"promo", promo, "nativePromoScreen", "nativePromoCardButton1"},
        {"teaser", teaser, "gameTeaserAdScreen", "gameTeaserCard1"},
        {"empty-teaser", emptyTeaser, "gameTeaserAdScreen", "gameTeaserEmpty"},
        {"web-failed", web, "appWebInterstitialScreen", "adNoPagePanel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Task<std::optional<bool>> shown = pushAdPage(navigator.get(), adPageSource(c.request.kind), adPageProperties(c.request));
        ASSERT_TRUE(spinUntil([&] { return topPage() && topPage()->objectName() == QLatin1String(c.page); }));
        QQuickItem* page = topPage();
        ASSERT_TRUE(spinUntil([&] {
            QQuickItem* item = findItem(page, c.shown);
            return item && item->isVisible() && item->opacity() == 1.0 && item->parentItem()->opacity() == 1.0;
        }, 5s));
        for (const bool dark : {false, true}) {
            AppThemeController::instance().setDark(dark);
            test::spinFor(400ms);
            const QImage shot = window.grabWindow();
            test::saveViewShot(window, QStringLiteral("ad-%1-%2").arg(QLatin1String(c.name), QLatin1String(dark ? "dark" : "light")));
            const QStringList faint = test::faintTexts(page, shot, 3.0);
            EXPECT_TRUE(faint.isEmpty()) << (dark ? "dark: " : "light: ") << faint.join('\n').toStdString();
        }
        AppThemeController::instance().setDark(false);
        QMetaObject::invokeMethod(page, "systemBack");
        ASSERT_TRUE(spinUntil([&] { return shown.isReady() && navigator->property("depth").toInt() == 1; }));
    }
    DesktopWebViewWarmupService::instance().resetWarmUpForTesting();
}

}  // namespace
}  // namespace quorvinel
