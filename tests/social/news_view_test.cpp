// The news views against the stand-in's thirty news posts: the list with its
// two-half cards, paging and search; the article page with its video,
// sections and links and its comments sheet; the by-id screen's outcomes.
// Named shots of the news tab and of an article.

#include "core/catalog/anime_lookup.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/ui/floating_nav_bar_metrics.h"
#include "core/users/user_account.h"
#include "social/comments/anime_comments_sheet_state.h"
#include "social/news/site_news_list_state.h"
#include "social/news/site_news_page_state.h"
#include "social/news/site_news_services.h"
#include "social/news/site_post_by_id_screen_state.h"
#include "shell/notices/notice_presenter.h"
#include "shell/rootview/root_view_rules.h"
#include "support/look_check.h"
#include "support/test_http_server.h"
#include "support/qml_test_loader.h"
#include "support/view_shot.h"
#include "tools/stand_in_client_test.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJSValue>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextDocument>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::findItem;
using test::shownTexts;
using test::spinUntil;

class NewsViewTest : public test::StandInClientTest {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        test::StandInClientTest::SetUp();
        SiteNewsServices::resetForTesting();
        // The title area registers the server's lookup at start-up.
        setAnimeByIdLookup([](qint64 id) { return lookupAnimeByIdOnServer(id); });
        AnimeCommentsSheetServices::resetForTesting();
        AnimeCommentsSheetServices::instance().refreshDecorCatalog = [] { return Task<void>::ready(); };
    }
    void TearDown() override {
        setAnimeByIdLookup({});
        SiteNewsServices::resetForTesting();
        AnimeCommentsSheetServices::resetForTesting();
        test::StandInClientTest::TearDown();
    }

    QQuickItem* show(test::QmlTestLoader& loader, QQuickWindow& window, const char* file, const QVariantMap& props) {
        window.resize(1280, 900);
        window.show();
        QObject* root = loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/News/") + QLatin1String(file)), props);
        auto* item = qobject_cast<QQuickItem*>(root);
        if (!item) return nullptr;
        item->setParentItem(window.contentItem());
        item->setSize(QSizeF(1280, 900));
        return item;
    }
};

TEST_F(NewsViewTest, TheNewsTabPagesAndSearchesTheStandInNews) {
    test::QmlTestLoader loader;
    QQuickWindow window;
    QQuickItem* list = show(loader, window, "SiteNewsList.qml", {});
    ASSERT_NE(list, nullptr) << loader.warnings().join('\n').toStdString();
    auto* state = list->property("newsState").value<SiteNewsListState*>();
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(spinUntil([&] { return !state->loading() && state->items().size() == 12; }));
    EXPECT_EQ(state->items().first().id, 101) << "newest first";
    ASSERT_TRUE(spinUntil([&] { return findItem(list, QStringLiteral("site-news-card-101")) != nullptr; }));
    QQuickItem* card = findItem(list, QStringLiteral("site-news-card-101"));
    EXPECT_TRUE(card->property("wide").toBool()) << "two halves from 720";
    EXPECT_TRUE(findItem(card, QStringLiteral("siteNewsVideoBadge"))->isVisible());
    {
        // The picture is masked to the card's corners; beside the text the
        // mask's right corners fall past it, so only its left ones round.
        QQuickItem* clip = findItem(card, QStringLiteral("site-news-card-picture-clip"));
        ASSERT_TRUE(clip) << "the picture stands in a rounded clip";
        EXPECT_DOUBLE_EQ(clip->property("radius").toDouble(), card->property("radius").toDouble());
        EXPECT_DOUBLE_EQ(clip->width(), card->width() / 2 + card->property("radius").toDouble());
    }
    test::spinFor(std::chrono::milliseconds(300));
    test::saveViewShot(window, QStringLiteral("site-news-list"));

    state->onScroll(5000, 5000);
    ASSERT_TRUE(spinUntil([&] { return !state->loadingMore() && state->items().size() == 24; }));
    state->onScroll(9000, 9000);
    ASSERT_TRUE(spinUntil([&] { return !state->loadingMore() && state->items().size() == 30; }));
    EXPECT_FALSE(state->hasMore());

    list->setProperty("query", QStringLiteral(" карамель "));
    ASSERT_TRUE(spinUntil([&] { return !state->loading() && state->items().size() == 1; }));
    EXPECT_EQ(state->items().first().id, 130);
    list->setProperty("query", QStringLiteral("ничего такого нет"));
    ASSERT_TRUE(spinUntil([&] { return !state->loading() && state->items().isEmpty(); }));
    EXPECT_TRUE(shownTexts(list).contains(QStringLiteral("По запросу «ничего такого нет» новостей не найдено")));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// In the phone's layout the floating navigation bar lies over the list's
// end: scrolled to the end, the last card and "Загрузить ещё" stand above it.
TEST_F(NewsViewTest, TheListsEndStandsAboveTheFloatingNavBar) {
    AppSettings::instance().setUiMode(AppUiMode::Mobile);
    test::QmlTestLoader loader;
    QQuickWindow window;
    window.resize(390, 844);
    window.show();
    auto* list = qobject_cast<QQuickItem*>(loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/News/SiteNewsList.qml")), {}));
    ASSERT_NE(list, nullptr) << loader.warnings().join('\n').toStdString();
    list->setParentItem(window.contentItem());
    list->setSize(QSizeF(390, 844));
    auto* state = list->property("newsState").value<SiteNewsListState*>();
    ASSERT_TRUE(spinUntil([&] { return !state->loading() && state->items().size() == 12 && state->hasMore(); }));
    const FloatingNavBarMetrics bar = floatingNavBarMetricsOf(list);
    ASSERT_TRUE(bar.visible);
    // The bar's top edge: its clearance less the 14 the content keeps above it.
    const double barTop = window.height() - (bar.contentBottomPadding - 14);
    auto* cards = qobject_cast<QQuickItem*>(findItem(list, QStringLiteral("siteNewsCards")));
    ASSERT_TRUE(cards);
    const auto bottomOf = [](QQuickItem* item) { return item->mapToScene(QPointF(0, item->height())).y(); };
    // "Загрузить ещё" ends its row more than the bar's height above the row's end.
    QQuickItem* more = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        QMetaObject::invokeMethod(cards, "positionViewAtEnd");
        return (more = findItem(list, QStringLiteral("siteNewsMore"))) != nullptr;
    }));
    QQuickItem* footer = more->parentItem();
    EXPECT_GE(footer->height() - (more->y() + more->height()), bar.contentBottomPadding - 14)
        << "the button would lie under the bar";
    // Every page read, the list scrolled to its end: the last card stands above the bar.
    QQuickItem* last = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        QMetaObject::invokeMethod(cards, "positionViewAtEnd");
        if (state->loadingMore() || state->hasMore()) return false;
        last = findItem(list, QStringLiteral("site-news-card-") + QString::number(state->items().last().id));
        return last != nullptr;
    }));
    QMetaObject::invokeMethod(cards, "positionViewAtEnd");
    test::spinFor(std::chrono::milliseconds(100));
    EXPECT_LE(bottomOf(last), barTop) << "the last card lies under the bar";
    AppSettings::instance().setUiMode(AppUiMode::Auto);
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

TEST_F(NewsViewTest, AnArticleShowsItsVideoSectionsLinksAndComments) {
    SiteNewsPageState loads;
    const std::optional<SiteNewsArticle> article = test::runTask(loads._loadNewsById(101));
    ASSERT_TRUE(article.has_value());
    ASSERT_FALSE(article->videoUrl.isEmpty());
    EXPECT_EQ(article->links.size(), 6) << "the javascript link is read, then refused when opened";

    test::QmlTestLoader loader;
    QQuickWindow window;
    QQuickItem* page = show(loader, window, "SiteNewsPage.qml", {{QStringLiteral("article"), QVariant::fromValue(*article)}});
    ASSERT_NE(page, nullptr) << loader.warnings().join('\n').toStdString();
    ASSERT_TRUE(spinUntil([&] { return findItem(page, QStringLiteral("site-news-section-0")) != nullptr; }));
    EXPECT_TRUE(findItem(page, QStringLiteral("site-news-video-card"))->isVisible());
    EXPECT_TRUE(findItem(page, QStringLiteral("site-news-links-card"))->isVisible());
    const QStringList texts = shownTexts(page);
    EXPECT_TRUE(texts.contains(QStringLiteral("Ссылки")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Правила сервиса")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Частые вопросы"))) << "an anchor's title is its label";
    EXPECT_TRUE(texts.contains(QStringLiteral("status.stand-in.invalid"))) << "a bare address shows its host";
    EXPECT_TRUE(texts.join('\n').contains(QStringLiteral("ёлки & прочее"))) << texts.join(" | ").toStdString();
    EXPECT_EQ(findItem(page, QStringLiteral("site-news-hero-title"))->property("text").toString(),
              QStringLiteral("Обновление клиента 3.4: новая лента и быстрый поиск"));
    EXPECT_TRUE(findItem(page, QStringLiteral("siteNewsPageCommentBadge"))->isVisible());
    {
        QQuickItem* hero = findItem(page, QStringLiteral("site-news-hero"));
        ASSERT_TRUE(hero);
        QQuickItem* clip = findItem(hero, QStringLiteral("site-news-hero-picture-clip"));
        ASSERT_TRUE(clip) << "the hero's picture stands in a rounded clip";
        EXPECT_DOUBLE_EQ(clip->property("radius").toDouble(), 24);
        EXPECT_NE(findItem(clip, QStringLiteral("site-news-hero-picture")), nullptr);
    }
    test::spinFor(std::chrono::milliseconds(300));
    test::saveViewShot(window, QStringLiteral("site-news-article"));

    ASSERT_TRUE(QMetaObject::invokeMethod(page, "showComments"));
    QQuickItem* surface = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        surface = findItem(window.contentItem(), QStringLiteral("site-news-comments-sheet-surface"));
        return surface && surface->height() > 0;
    }));
    EXPECT_NEAR(surface->height(), 900 * 0.82, 1.0);
    EXPECT_NE(findItem(window.contentItem(), QStringLiteral("site-news-comments-ime-inset")), nullptr);
    EXPECT_EQ(findItem(window.contentItem(), QStringLiteral("site-news-comments-title"))->property("text").toString(),
              QStringLiteral("Комментарии (23)"));
    test::spinFor(std::chrono::milliseconds(300));
    test::saveViewShot(window, QStringLiteral("site-news-article-comments"));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// Where the hero's texts lie over its picture (a desktop narrower than 900
// among them) they are white over a shade that keeps them readable on a
// light picture; beside the picture they keep the theme's text colours.
TEST_F(NewsViewTest, TheHerosTextsReadOverALightPicture) {
    QImage light(800, 410, QImage::Format_RGB32);
    light.fill(QColor(0xF4, 0xF4, 0xF0));
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(light.save(&buffer, "PNG"));
    }
    // On a loopback address of its own: the stand-in's would be taken for the site's.
    test::TestHttpServer server;
    ASSERT_TRUE(server.listenOnOwnAddress());
    server.setHandler([png](const test::TestHttpRequest&) { return test::TestHttpReply{200, png, "image/png"}; });
    const QString file = server.baseUrl() + QStringLiteral("/uploads/hero-light.png");
    const QVariantMap view{{QStringLiteral("imageUrl"), file},
                           {QStringLiteral("title"), QStringLiteral("Обновление клиента 3.4: новая лента")},
                           {QStringLiteral("dateLabel"), QStringLiteral("Сегодня, 12:30")},
                           {QStringLiteral("views"), QStringLiteral("1.2K")},
                           {QStringLiteral("comments"), QStringLiteral("23")}};
    struct Case {
        bool desktop;
        double width;
    };
    for (const Case c : {Case{true, 860}, Case{false, 860}, Case{true, 1200}}) {
        SCOPED_TRACE(testing::Message() << (c.desktop ? "desktop " : "other ") << c.width);
        test::QmlTestLoader loader;
        QQuickWindow window;
        QQuickItem* hero = show(loader, window, "SiteNewsHero.qml",
                                {{QStringLiteral("view"), view}, {QStringLiteral("desktop"), c.desktop}});
        ASSERT_NE(hero, nullptr) << loader.warnings().join('\n').toStdString();
        hero->setWidth(c.width);
        hero->setHeight(hero->implicitHeight());
        QQuickItem* slotA = findItem(hero, QStringLiteral("appImageSlotA"));
        QQuickItem* slotB = findItem(hero, QStringLiteral("appImageSlotB"));
        ASSERT_TRUE(slotA && slotB);
        ASSERT_TRUE(spinUntil([&] {
            return slotA->property("status").toInt() == 1 || slotB->property("status").toInt() == 1;
        })) << slotA->parentItem()->property("errorString").toString().toStdString();
        window.grabWindow();
        const QImage shot = window.grabWindow();
        test::saveViewShot(window, QStringLiteral("site-news-hero-light-picture-%1-%2")
                                       .arg(c.desktop ? QStringLiteral("desktop") : QStringLiteral("other"))
                                       .arg(c.width));
        const QStringList faint = test::faintTexts(hero, shot, 3.0);
        EXPECT_TRUE(faint.isEmpty()) << faint.join('\n').toStdString();
        EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
    }
}

// Each section's text stands as it came, selectable, with its lines spaced
// at 1.42 of the font's height.
TEST_F(NewsViewTest, ArticleSectionsKeepTheirTextWithSpacedLines) {
    SiteNewsPageState loads;
    const std::optional<SiteNewsArticle> article = test::runTask(loads._loadNewsById(101));
    ASSERT_TRUE(article.has_value());
    ASSERT_FALSE(article->sections.isEmpty());
    test::QmlTestLoader loader;
    QQuickWindow window;
    QQuickItem* page = show(loader, window, "SiteNewsPage.qml", {{QStringLiteral("article"), QVariant::fromValue(*article)}});
    ASSERT_NE(page, nullptr) << loader.warnings().join('\n').toStdString();
    for (int i = 0; i < article->sections.size(); ++i) {
        SCOPED_TRACE(i);
        QQuickItem* edit = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            return (edit = findItem(page, QStringLiteral("site-news-section-text-") + QString::number(i))) != nullptr;
        }));
        EXPECT_EQ(edit->property("text").toString(), article->sections[i].text);
        EXPECT_TRUE(edit->property("selectByMouse").toBool());
        auto* document = edit->property("textDocument").value<QQuickTextDocument*>();
        ASSERT_TRUE(document && document->textDocument());
        EXPECT_EQ(document->textDocument()->toPlainText(), article->sections[i].text) << "the text is kept as it is";
        for (QTextBlock block = document->textDocument()->begin(); block.isValid(); block = block.next()) {
            EXPECT_EQ(block.blockFormat().lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
            EXPECT_DOUBLE_EQ(block.blockFormat().lineHeight(), 142);
        }
    }
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// The article's end keeps clear of the phone's floating navigation bar (its
// clearance plus 18) and ends 28 below the last card where no bar floats.
TEST_F(NewsViewTest, AnArticlesEndKeepsClearOfTheFloatingNavBar) {
    SiteNewsPageState loads;
    const std::optional<SiteNewsArticle> article = test::runTask(loads._loadNewsById(101));
    ASSERT_TRUE(article.has_value());
    struct Case {
        AppUiMode mode;
        QSize size;
        bool barShown;
    };
    for (const Case& c : {Case{AppUiMode::Mobile, QSize(390, 844), true}, Case{AppUiMode::Desktop, QSize(1280, 900), false}}) {
        SCOPED_TRACE(c.barShown ? "phone" : "desktop");
        AppSettings::instance().setUiMode(c.mode);
        test::QmlTestLoader loader;
        QQuickWindow window;
        window.resize(c.size);
        window.show();
        auto* page = qobject_cast<QQuickItem*>(loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/News/SiteNewsPage.qml")),
                                                           {{QStringLiteral("article"), QVariant::fromValue(*article)}}));
        ASSERT_NE(page, nullptr) << loader.warnings().join('\n').toStdString();
        page->setParentItem(window.contentItem());
        page->setSize(QSizeF(c.size));
        const FloatingNavBarMetrics bar = floatingNavBarMetricsOf(page);
        ASSERT_EQ(bar.visible, c.barShown);
        auto* body = findItem(page, QStringLiteral("siteNewsPageBody"));
        QQuickItem* links = findItem(page, QStringLiteral("site-news-links-card"));
        ASSERT_TRUE(body && links);
        ASSERT_TRUE(spinUntil([&] { return links->isVisible() && links->height() > 0; }));
        const double expected = c.barShown ? bar.contentBottomPadding + 18 : 28;
        ASSERT_TRUE(spinUntil([&] {
            const double end = body->property("contentHeight").toDouble();
            const double cardsEnd = links->mapToItem(body->property("contentItem").value<QQuickItem*>(),
                                                     QPointF(0, links->height())).y();
            return std::abs(end - cardsEnd - expected) < 0.5;
        })) << "the space under the links card is not " << expected;
        test::saveViewShot(window, c.barShown ? QStringLiteral("site-news-article-end-phone")
                                              : QStringLiteral("site-news-article-end-desktop"));
        AppSettings::instance().setUiMode(AppUiMode::Auto);
        EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
    }
}

TEST_F(NewsViewTest, TheByIdScreenTellsAMissingPost) {
    test::QmlTestLoader loader;
    QQuickWindow window;
    QQuickItem* screen = show(loader, window, "SitePostByIdScreen.qml", {{QStringLiteral("postId"), 999999}});
    ASSERT_NE(screen, nullptr) << loader.warnings().join('\n').toStdString();
    auto* state = screen->property("loadState").value<SitePostByIdScreenState*>();
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(findItem(screen, QStringLiteral("sitePostByIdLoading"))->isVisible());
    ASSERT_TRUE(spinUntil([&] { return state->phase() == QLatin1String("missing"); }));
    EXPECT_TRUE(findItem(screen, QStringLiteral("sitePostByIdError"))->isVisible());
    const QStringList texts = shownTexts(screen);
    EXPECT_TRUE(texts.contains(QStringLiteral("Материал не найден")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Назад")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Оповещение")));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// A notice's site post: the screen is pushed, loads the post as a title and
// shows the title page in its own place; going back from it closes both.
TEST_F(NewsViewTest, ANoticeOpensTheSitePostAndBackClosesBoth) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile fake(dir.filePath(QStringLiteral("FakeTitleRoute.qml")));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("import QtQuick\nItem { objectName: \"fakeTitleRoute\"; property var anime; property int initialTab: -1;"
               " property var closeAction }\n");
    fake.close();

    test::QmlTestLoader loader;
    QQuickWindow window;
    window.resize(1280, 900);
    window.show();
    QQmlComponent component(&loader.engine());
    component.setData("import QtQuick\nimport QtQuick.Controls\nStackView { initialItem: Item {} }", QUrl());
    std::unique_ptr<QQuickItem> stack(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(stack) << component.errorString().toStdString();
    stack->setParentItem(window.contentItem());
    stack->setSize(QSizeF(1280, 900));
    RootViewRules::instance().setNavigator(stack.get());

    NoticeScreenHooks::resetForTesting();
    registerSiteNewsHooks();
    const auto open = NoticeScreenHooks::instance().openRoute;

    Task<void> opened = open(NoticeTargetRoute{NoticeTargetRoute::Screen::SitePost, 101, {}});
    // The push is done when the call returns; the load waits its 80 ms.
    QQuickItem* screen = findItem(stack.get(), QStringLiteral("sitePostByIdScreen"));
    ASSERT_NE(screen, nullptr);
    screen->setProperty("titleRouteSource", QUrl::fromLocalFile(fake.fileName()));
    QQuickItem* route = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (route = findItem(screen, QStringLiteral("fakeTitleRoute"))); }));
    EXPECT_EQ(route->property("anime").value<AnimeDetails>().id(), 101);
    EXPECT_EQ(route->property("initialTab").toInt(), 0);
    EXPECT_EQ(stack->property("depth").toInt(), 2) << "the title page takes the screen's place, no route more";
    EXPECT_EQ(service.bodiesOf("getPostList").size(), 1);
    route->property("closeAction").value<QJSValue>().call();
    test::runTask(opened);
    EXPECT_EQ(stack->property("depth").toInt(), 1);
    RootViewRules::instance().setNavigator(nullptr);
    NoticeScreenHooks::resetForTesting();
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
