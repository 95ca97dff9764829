// The site news list against scripted replies: the "getPostList" maps of
// list and search, paging by twelve, a new search during a next page (the
// newer load wins), silent refreshes, and the empty and error texts.

#include "core/errors.h"
#include "social/news/site_news_list_state.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"

#include <QQuickItem>

#include <QMap>

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::spinUntil;

Json newsPage(int count, int firstId) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        Json post = Json::object();
        post["id"] = firstId + i;
        post["title"] = "Новость " + std::to_string(firstId + i);
        post["full_story"] = "<p>Текст</p>";
        list.push_back(post);
    }
    list.push_back("not a map");
    Json reply = Json::object();
    reply["result"] = list;
    return reply;
}

class SiteNewsListTest : public ::testing::Test {
protected:
    void SetUp() override {
        SiteNewsServices::instance().requestRest = [this](Json request) -> Task<Json> {
            requests << request;
            Completer<Json> reply;
            pending << reply;
            return reply.task();
        };
    }
    void TearDown() override { SiteNewsServices::resetForTesting(); }

    void answer(int index, const Json& reply) {
        pending[index].complete(reply);
        test::spinFor(std::chrono::milliseconds(1));
    }

    QList<Json> requests;
    QList<Completer<Json>> pending;
};

TEST(SiteNewsRequests, GoldenMapsAndPageReading) {
    EXPECT_EQ(siteNewsPageRequest(1, QStringLiteral("  ")).dump(),
              R"({"method":"getPostList","category":"7","start":0,"limit":12,"sort":"date","order":"DESC"})");
    EXPECT_EQ(siteNewsPageRequest(3, QStringLiteral(" обновление ")).dump(),
              R"({"method":"getPostList","category":"7","start":24,"limit":12,"sort":"date","order":"DESC","query":"обновление"})");
    EXPECT_EQ(siteNewsPageRequest(-4, QString())["start"], 0);
    EXPECT_EQ(readSiteNewsPage(newsPage(2, 1)).size(), 2) << "elements that are no maps are skipped";
    EXPECT_TRUE(readSiteNewsPage(Json::parse(R"({"result":{"a":1}})")).isEmpty());
    SiteNewsArticle blank;
    blank.sections = {{QStringLiteral("Новость"), QStringLiteral("  ")}, {QStringLiteral("Кратко"), QStringLiteral(" Суть ")}};
    EXPECT_EQ(siteNewsExcerpt(blank), QStringLiteral("Суть"));
}

TEST_F(SiteNewsListTest, PagesByTwelveAndStopsOnAShortPage) {
    SiteNewsListState list;
    list.componentComplete();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(list.loading());
    list.onScroll(10000, 10000);
    EXPECT_EQ(requests.size(), 1) << "no next page beside a blocking load";
    answer(0, newsPage(12, 1));
    EXPECT_FALSE(list.loading());
    EXPECT_TRUE(list.hasMore());
    EXPECT_EQ(list.items().size(), 12);

    list.onScroll(100, 1000);
    EXPECT_EQ(requests.size(), 1) << "far from the end";
    list.onScroll(481, 1000);
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1]["start"], 12);
    EXPECT_TRUE(list.loadingMore());
    list.onScroll(1000, 1000);
    EXPECT_EQ(requests.size(), 2);
    answer(1, newsPage(0, 0));
    EXPECT_FALSE(list.hasMore());
    EXPECT_EQ(list.items().size(), 12);
    EXPECT_EQ(list.page(), 3);
    list.onScroll(1000, 1000);
    EXPECT_EQ(requests.size(), 2) << "nothing more to ask for";
}

TEST_F(SiteNewsListTest, ANewSearchDuringANextPageWins) {
    SiteNewsListState list;
    list.componentComplete();
    answer(0, newsPage(12, 1));
    list.onScroll(1000, 1000);
    ASSERT_EQ(requests.size(), 2);
    int scrolledUp = 0;
    QObject::connect(&list, &SiteNewsListState::scrollToTopRequested, [&] { ++scrolledUp; });
    list.setQuery(QStringLiteral("  "));
    EXPECT_EQ(requests.size(), 2) << "blanks are no new search";
    list.setQuery(QStringLiteral(" марафон "));
    ASSERT_EQ(requests.size(), 3) << "a reset is taken while a next page loads";
    EXPECT_EQ(requests[2]["query"], "марафон");
    EXPECT_EQ(scrolledUp, 1);
    EXPECT_EQ(list.items().size(), 12) << "the old cards stay until the new page comes";
    answer(2, newsPage(3, 500));
    answer(1, newsPage(12, 13));
    ASSERT_EQ(list.items().size(), 3) << "the older load's page is dropped";
    EXPECT_EQ(list.items().first().id, 500);
    EXPECT_FALSE(list.loadingMore());
    EXPECT_FALSE(list.hasMore());
    EXPECT_EQ(list.subtitle(), QStringLiteral("Поиск: «марафон»"));
}

TEST_F(SiteNewsListTest, SilentRefreshesEmptyAndErrorTexts) {
    SiteNewsListState list;
    list.setQuery(QStringLiteral("ничего"));
    list.componentComplete();
    ASSERT_EQ(requests.size(), 1);
    pending[0].completeError(MessageException(QStringLiteral("Сервер устал")));
    test::spinFor(std::chrono::milliseconds(1));
    EXPECT_EQ(list.errorText(), QStringLiteral("Сервер устал"));
    EXPECT_TRUE(list.items().isEmpty());
    EXPECT_FALSE(list.loading());

    list.refresh();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_TRUE(list.refreshing());
    EXPECT_FALSE(list.loading()) << "a refresh is silent";
    EXPECT_TRUE(list.errorText().isEmpty());
    answer(1, Json::parse(R"({"result":"nothing"})"));
    EXPECT_TRUE(list.items().isEmpty());
    EXPECT_FALSE(list.hasMore());
    EXPECT_EQ(list.emptyText(), QStringLiteral("По запросу «ничего» новостей не найдено"));
    list.setQuery(QString());
    EXPECT_EQ(list.emptyText(), QStringLiteral("Новостей пока нет"));
}

TEST_F(SiteNewsListTest, TheListViewShowsItsStates) {
    test::QmlTestLoader loader;
    auto* view = qobject_cast<QQuickItem*>(loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/News/SiteNewsList.qml")),
                                                       {{QStringLiteral("query"), QStringLiteral(" ")}}));
    ASSERT_NE(view, nullptr) << loader.warnings().join('\n').toStdString();
    view->setSize(QSizeF(900, 800));
    QQuickItem* busy = test::findItem(view, QStringLiteral("siteNewsLoading"));
    ASSERT_NE(busy, nullptr) << loader.warnings().join('\n').toStdString();
    EXPECT_TRUE(busy->isVisible());
    ASSERT_EQ(requests.size(), 1);
    Json reply = newsPage(2, 40);
    reply["result"][0]["xfields"] = "videonew|https://video.example.org/v/9";
    answer(0, reply);
    ASSERT_TRUE(spinUntil([&] { return test::findItem(view, QStringLiteral("site-news-card-40")) != nullptr; }));
    EXPECT_TRUE(test::findItem(view, QStringLiteral("siteNewsVideoBadge"))->isVisible());
    EXPECT_EQ(test::findItem(view, QStringLiteral("siteNewsSubtitle"))->property("text").toString(),
              QStringLiteral("Обновления, инструкции и важные материалы Quorvinel"));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
