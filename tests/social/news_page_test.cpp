// The article page and the by-id screen against fake services: the by-id
// map and its reading, refresh toasts and their guards, which links and
// videos open where, the comment counts, the desktop refresh handler, the
// by-id screen's wait and its outcomes on a fake clock, and the list's card
// opening the page with the whole article.

#include "core/errors.h"
#include "core/ui/desktop_navigation_controller.h"
#include "social/news/site_news_list_state.h"
#include "social/news/site_news_page_state.h"
#include "social/news/site_news_services.h"
#include "social/news/site_post_by_id_screen_state.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

SiteNewsArticle articleWith(qint64 id, qint64 comments, int links = 0) {
    SiteNewsArticle a;
    a.id = id;
    a.title = QStringLiteral("Новость ") + QString::number(id);
    a.comments = comments;
    for (int i = 0; i < links; ++i)
        a.links << SiteNewsLink{QStringLiteral("Ссылка %1").arg(i), QStringLiteral("https://example.org/%1").arg(i)};
    return a;
}

Json replyWith(const Json& result) {
    Json reply = Json::object();
    reply["result"] = result;
    return reply;
}

class SiteNewsPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = SiteNewsServices::instance();
        s.requestRest = [this](Json request) -> Task<Json> {
            requests << request;
            Completer<Json> reply;
            pending << reply;
            return reply.task();
        };
        s.showToast = [this](QQuickItem*, QString text) { toasts << text; };
        s.openLink = [this](QPointer<QQuickItem>, QString link) -> Task<void> {
            opened << QStringLiteral("warned:") + link;
            if (linkFails) throw MessageException(QStringLiteral("no launcher"));
            co_return;
        };
        s.openInAppPage = [this](QQuickItem*, QUrl url) {
            if (!inAppPage) return false;
            opened << QStringLiteral("in-app:") + url.toString();
            return true;
        };
        s.openInBrowser = [this](QUrl url) -> Task<bool> {
            opened << QStringLiteral("browser:") + url.toString();
            co_return true;
        };
        page.setContext(&context);
    }
    void TearDown() override { SiteNewsServices::resetForTesting(); }

    void answer(int index, const Json& reply) {
        pending[index].complete(reply);
        test::spinFor(std::chrono::milliseconds(1));
    }

    QList<Json> requests;
    QList<Completer<Json>> pending;
    QStringList toasts;
    QStringList opened;
    bool linkFails = false;
    bool inAppPage = true;
    QQuickItem context;
    SiteNewsPageState page;
};

TEST(SiteNewsById, GoldenMapAndReplyReading) {
    EXPECT_EQ(siteNewsByIdRequest(12345).dump(),
              R"({"method":"getPostList","category":"7","start":0,"limit":1,"sort":"id","order":"DESC","where":["id = 12345"]})");
    const struct {
        const char* reply;
        std::optional<qint64> id;
    } rows[] = {
        {R"({"result":[{"id":"#12345","title":"Ок"}]})", 12345},
        {R"({"result":[{"id":7},{"id":8}]})", 7},
        {R"({"result":[]})", std::nullopt},
        {R"({"result":["text"]})", std::nullopt},
        {R"({"result":{"id":7}})", std::nullopt},
        {R"({"status":"success"})", std::nullopt},
        {R"([{"id":7}])", std::nullopt},
    };
    for (const auto& row : rows) {
        const std::optional<SiteNewsArticle> read = readSiteNewsById(Json::parse(row.reply));
        ASSERT_EQ(read.has_value(), row.id.has_value()) << row.reply;
        if (read) EXPECT_EQ(read->id, *row.id) << row.reply;
    }
}

TEST_F(SiteNewsPageTest, RefreshReplacesTheArticleAndToastsOnce) {
    page.setArticle(articleWith(101, 0));
    EXPECT_EQ(page.commentsTitle(), QStringLiteral("Комментарии (0)"));
    EXPECT_TRUE(page.view()[QStringLiteral("commentBadge")].toString().isEmpty()) << "no badge for 0 comments";
    page.setArticle(articleWith(555, 9));
    EXPECT_EQ(page.article().id, 101) << "the page keeps the article it was first given";

    page.refresh();
    page.refresh();
    ASSERT_EQ(requests.size(), 1) << "a refresh while one runs is ignored";
    EXPECT_EQ(requests[0], siteNewsByIdRequest(101));
    EXPECT_TRUE(page.refreshing());
    Json fresh = Json::parse(R"([{"id":101,"title":"Свежая","comm_num":"1500"}])");
    answer(0, replyWith(fresh));
    EXPECT_FALSE(page.refreshing());
    EXPECT_EQ(page.article().title, QStringLiteral("Свежая"));
    EXPECT_EQ(page.commentsTitle(), QStringLiteral("Комментарии (1.5K)"));
    EXPECT_EQ(page.view()[QStringLiteral("commentBadge")].toString(), QStringLiteral("1.5K"));
    EXPECT_EQ(toasts, QStringList{QStringLiteral("Новость обновлена")});
}

TEST_F(SiteNewsPageTest, RefreshOutcomesThatKeepTheArticle) {
    page.setArticle(articleWith(101, 3));
    page.refresh();
    answer(0, replyWith(Json::array()));
    EXPECT_TRUE(toasts.isEmpty()) << "a post that is gone changes nothing, silently";
    EXPECT_FALSE(page.refreshing());

    page.refresh();
    pending[1].completeError(MessageException(QStringLiteral("Нет сети")));
    test::spinFor(std::chrono::milliseconds(1));
    EXPECT_EQ(toasts, QStringList{QStringLiteral("Не удалось обновить новость")});
    EXPECT_EQ(page.article().comments, 3);
    EXPECT_FALSE(page.refreshing());

    SiteNewsPageState unsaved;
    unsaved.setContext(&context);
    unsaved.setArticle(articleWith(0, 0));
    unsaved.refresh();
    test::spinFor(std::chrono::milliseconds(1));
    EXPECT_EQ(requests.size(), 2) << "id 0 sends nothing";
    EXPECT_FALSE(unsaved.refreshing());
    EXPECT_EQ(toasts.size(), 1);
}

TEST_F(SiteNewsPageTest, APageThatLeftDuringARefreshShowsNothing) {
    auto* shortLived = new SiteNewsPageState;
    shortLived->setContext(&context);
    shortLived->setArticle(articleWith(101, 0));
    shortLived->refresh();
    ASSERT_EQ(requests.size(), 1);
    delete shortLived;
    pending[0].completeError(MessageException(QStringLiteral("Нет сети")));
    test::spinFor(std::chrono::milliseconds(1));
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(SiteNewsPageTest, OnlyWebLinksOpenAndVideosInAppOnlyOverHttps) {
    const struct {
        const char* call;
        const char* link;
        const char* expected;  // "" when nothing opens
    } rows[] = {
        {"link", " https://example.org/a ", "warned:https://example.org/a"},
        {"link", "http://example.org/b", "warned:http://example.org/b"},
        {"link", "javascript:alert(1)", ""},
        {"link", "file:///etc/passwd", ""},
        {"link", "mailto:team@example.org", ""},
        {"link", "https://", ""},
        {"link", "not a link at all", ""},
        {"video", "  ", ""},
        {"video", "https://video.example.org/embed/1", "in-app:https://video.example.org/embed/1"},
        {"video", "http://video.example.org/embed/2", "warned:http://video.example.org/embed/2"},
        {"video", "data:text/html,<script>1</script>", ""},
    };
    for (const auto& row : rows) {
        opened.clear();
        if (QByteArray(row.call) == "link") page.openExternalLink(QString::fromUtf8(row.link));
        else page.openVideoInApp(QString::fromUtf8(row.link));
        test::spinFor(std::chrono::milliseconds(1));
        const QStringList expected = *row.expected ? QStringList{QString::fromUtf8(row.expected)} : QStringList{};
        EXPECT_EQ(opened, expected) << row.call << " " << row.link;
    }
    EXPECT_TRUE(toasts.isEmpty());

    inAppPage = false;
    opened.clear();
    page.openVideoInApp(QStringLiteral("https://video.example.org/embed/3"));
    test::spinFor(std::chrono::milliseconds(1));
    EXPECT_EQ(opened, QStringList{QStringLiteral("browser:https://video.example.org/embed/3")})
        << "without the app's web page the browser shows the video";

    linkFails = true;
    page.openExternalLink(QStringLiteral("https://example.org/c"));
    test::spinFor(std::chrono::milliseconds(1));
    EXPECT_EQ(toasts, QStringList{QStringLiteral("Не удалось открыть ссылку")});
}

TEST_F(SiteNewsPageTest, LinksCardHoldsAllAndTheHeroTheFirstTwo) {
    page.setArticle(articleWith(101, 0, 5));
    const QVariantMap view = page.view();
    EXPECT_EQ(view[QStringLiteral("links")].toList().size(), 5);
    ASSERT_EQ(view[QStringLiteral("quickLinks")].toList().size(), 2);
    EXPECT_EQ(view[QStringLiteral("quickLinks")].toList()[1].toMap()[QStringLiteral("url")].toString(),
              QStringLiteral("https://example.org/1"));
    EXPECT_EQ(view[QStringLiteral("linkCount")].toInt(), 5);
}

TEST_F(SiteNewsPageTest, TheDesktopRefreshControlReloadsTheNewestPage) {
    auto& nav = DesktopNavigationController::instance();
    nav.resetForTesting();
    {
        SiteNewsPageState shown;
        shown.setContext(&context);
        shown.setArticle(articleWith(101, 0));
        shown.componentComplete();
        EXPECT_EQ(nav.screenRefreshHandlerCount(), 1);
        const Task<void> refreshing = nav.refresh();
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0], siteNewsByIdRequest(101));
        answer(0, replyWith(Json::array()));
        test::runTask(refreshing);
    }
    EXPECT_EQ(nav.screenRefreshHandlerCount(), 0) << "a page that leaves takes its handler along";
    nav.resetForTesting();
}

class SitePostByIdTest : public ::testing::Test {
protected:
    void SetUp() override {
        SiteNewsServices::instance().fetchAnimeById = [this](qint64 id) -> Task<std::optional<AnimeDetails>> {
            asked << id;
            Completer<std::optional<AnimeDetails>> reply;
            pending << reply;
            return reply.task();
        };
    }
    void TearDown() override { SiteNewsServices::resetForTesting(); }

    test::FakeClock clock;
    QList<qint64> asked;
    QList<Completer<std::optional<AnimeDetails>>> pending;
};

TEST_F(SitePostByIdTest, WaitsThenLoadsOnceAndShowsItsOutcome) {
    struct Row {
        const char* name;
        std::function<void(Completer<std::optional<AnimeDetails>>&)> finish;
        const char* phase;
        QString title;
        QString message;
    };
    const AnimeDetails title = AnimeDetails::fromSitePost(Json::parse(R"({"id":101,"title":"Сто один"})"));
    const Row rows[] = {
        {"found", [&](auto& c) { c.complete(title); }, "loaded", QString(), QString()},
        {"empty", [](auto& c) { c.complete(std::nullopt); }, "missing", QStringLiteral("Материал не найден"),
         QStringLiteral("Новость могла быть скрыта, удалена или ещё не опубликована.")},
        {"failed", [](auto& c) { c.completeError(MessageException(QStringLiteral("Сервер недоступен"))); }, "failed",
         QStringLiteral("Не удалось открыть материал"), QString()},
    };
    for (const Row& row : rows) {
        asked.clear();
        pending.clear();
        SitePostByIdScreenState screen;
        screen.setPostIdNumber(101);
        screen.componentComplete();
        screen.componentComplete();
        screen.start();
        clock.advance(std::chrono::milliseconds(79));
        EXPECT_TRUE(asked.isEmpty()) << row.name << ": nothing before 80 ms";
        EXPECT_EQ(screen.phase(), QStringLiteral("loading"));
        clock.advance(std::chrono::milliseconds(1));
        ASSERT_EQ(asked, QList<qint64>{101}) << row.name << ": one load however often it is built";
        row.finish(pending[0]);
        test::spinFor(std::chrono::milliseconds(1));
        EXPECT_EQ(screen.phase(), QString::fromUtf8(row.phase)) << row.name;
        EXPECT_EQ(screen.errorTitle(), row.title) << row.name;
        if (!row.message.isEmpty()) EXPECT_EQ(screen.errorMessage(), row.message) << row.name;
        if (QByteArray(row.name) == "failed") EXPECT_TRUE(screen.errorMessage().contains(QStringLiteral("Сервер недоступен")));
        if (QByteArray(row.name) == "found") EXPECT_EQ(screen.animeValue().value<AnimeDetails>().id(), 101);
    }
}

TEST_F(SitePostByIdTest, AScreenClosedDuringTheWaitAsksNothing) {
    auto* screen = new SitePostByIdScreenState;
    screen->setPostIdNumber(1e300);
    EXPECT_EQ(screen->postId(), 0) << "an id out of range names no post";
    screen->setPostIdNumber(7);
    screen->componentComplete();
    delete screen;
    clock.advance(std::chrono::milliseconds(100));
    EXPECT_TRUE(asked.isEmpty());
}

TEST(SiteNewsListOpening, ACardOpensThePageWithTheWholeArticle) {
    QList<SiteNewsArticle> shown;
    SiteNewsServices::instance().requestRest = [](Json) -> Task<Json> {
        co_return Json::parse(R"({"result":[{"id":5,"title":"Пять","xfields":"new5|https://a.example.org/x"}]})");
    };
    SiteNewsServices::instance().openArticlePage = [&](SiteNewsArticle a) -> Task<void> {
        shown << a;
        co_return;
    };
    SiteNewsListState list;
    list.componentComplete();
    ASSERT_TRUE(test::spinUntil([&] { return list.items().size() == 1; }));
    list.openArticle(3);
    list.openArticle(-1);
    list.openArticle(0);
    test::spinFor(std::chrono::milliseconds(1));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].id, 5);
    ASSERT_EQ(shown[0].links.size(), 1) << "the page gets the record, not the card's texts";
    EXPECT_EQ(shown[0].links[0].url, QStringLiteral("https://a.example.org/x"));
    SiteNewsServices::resetForTesting();
}

}  // namespace
}  // namespace quorvinel
