#include "core/apiclient/apiclient_test_support.h"
#include "core/catalog/anime_catalog_loader.h"
#include "core/catalog/anime_lookup.h"
#include "core/catalog/anime_top_list.h"
#include "core/catalog/catalog_requests.h"
#include "core/catalog/site_categories.h"
#include "support/fake_clock.h"

#include <set>

using namespace std::chrono_literals;

namespace quorvinel {
namespace {

using test::failureMessage;
using test::jsonReply;
using test::kControllerPath;
using test::kRestPath;
using test::runTask;
using test::spinUntil;

QList<qint64> transportIdsOf(const QList<AnimeDetails>& titles) {
    QList<qint64> ids;
    for (const AnimeDetails& title : titles) ids << title.id();
    return ids;
}

class CatalogTransportTest : public test::ApiClientTestBase {
protected:
    void SetUp() override {
        ApiClientTestBase::SetUp();
        resetSiteCategoriesForTesting();
    }
    // Every mirror answers `replies` on the REST path.
    void scriptAll(const std::deque<test::TestHttpReply>& replies) {
        for (int i = 0; i < 4; ++i) mirrors.script(i, replies, kRestPath);
    }
    int restCount() const {
        int total = 0;
        for (int i = 0; i < 4; ++i) total += mirrors.count(i, kRestPath);
        return total;
    }
    QList<Json> restBodies() const {
        QList<Json> bodies;
        for (const auto& server : mirrors.servers) {
            for (const auto& request : server->requests()) {
                if (request.path == kRestPath) bodies << bodyOf(request);
            }
        }
        return bodies;
    }
};

TEST_F(CatalogTransportTest, IdenticalPagesInFlightShareOnePost) {
    scriptAll({jsonReply(R"({"status":"success","result":[{"id":4,"title":"A"},{"id":0},{"id":5,"title":"B"}]})")});
    Task<QList<AnimeDetails>> first = searchAnimeCatalog(QString("4"), 20, 1);
    Task<QList<AnimeDetails>> second = searchAnimeCatalog(QString("4"), 20, 1);
    EXPECT_EQ(runTask(first).size(), 3);
    EXPECT_EQ(runTask(second).size(), 3);
    EXPECT_EQ(restCount(), 1);
    EXPECT_EQ(dumpJson(restBodies().front()),
              R"({"method":"searchAnimeCatalog","start":0,"limit":20,"sort":"date","order":"DESC","category":"4","exclude_category_ids":[277]})");

    // The loader sends the same map for the same query.
    AnimeCatalogQuery query;
    query.categoryId = "9";
    query.page = 2;
    query.includeChina = true;
    runTask(AnimeCatalogLoader().loadPage(query));
    EXPECT_EQ(dumpJson(restBodies().back()),
              R"({"method":"searchAnimeCatalog","start":24,"limit":24,"sort":"date","order":"DESC","category":"9","include_china_on_home":1})");
}

TEST_F(CatalogTransportTest, ATransientFailureIsRetriedOnceAfter450ms) {
    test::FakeClock clock;
    scriptAll({test::badGateway(), jsonReply(R"({"status":"success","result":[{"id":7}]})")});
    Task<QList<AnimeDetails>> page = searchAnimeCatalog(QString("17"), 20, 1);
    // The first attempt has gone through every mirror and waits for its retry.
    ASSERT_TRUE(spinUntil([&] { return clock.nextDue() && *clock.nextDue() <= 450ms; }));
    const int firstAttempt = restCount();
    EXPECT_GE(firstAttempt, 1);
    clock.advance(449ms);
    test::spinFor(20ms);
    EXPECT_EQ(restCount(), firstAttempt);
    clock.advance(1ms);
    EXPECT_EQ(transportIdsOf(runTask(page)), QList<qint64>({7}));
    EXPECT_EQ(restCount(), firstAttempt + 1);
}

TEST_F(CatalogTransportTest, AFailedGroupedSearchFallsBackToSixSections) {
    // A refused search; a reply with a stray value among its sections is no
    // failure (the value is passed over), so it does not fall back.
    const char* mixed = R"({"status":"success","result":[{"label":"A","items":[{"id":1}]},"B"]})";
    for (const char* grouped : {R"({"status":"error","message":"Поиск недоступен"})", mixed}) {
        SCOPED_TRACE(grouped);
        for (int i = 0; i < 4; ++i) {
            mirrors.servers[i]->setHandler([grouped](const test::TestHttpRequest& request) {
                const Json body = parseJson(request.body);
                if (body["method"] == "searchAnimeGroupedCatalog") return jsonReply(grouped);
                const std::string category = body.value("category", "");
                if (category == "17") {
                    QByteArray items;
                    for (int id = 1; id <= 12; ++id) items += (id > 1 ? "," : "") + QByteArray::number(100 + id).prepend("{\"id\":") + "}";
                    return jsonReply("{\"status\":\"success\",\"result\":[" + items + "]}");
                }
                if (category == "277") return jsonReply(R"({"status":"success","result":[{"id":277001}]})");
                if (category == "6") return jsonReply(R"({"status":"success","result":[]})");
                return jsonReply(R"({"status":"error","message":"Раздел закрыт"})");
            });
        }
        const qsizetype before = restBodies().size();
        GroupedSearchOptions options;
        options.query = " Ван ";
        options.genreIds = {19};
        const QList<CatalogSearchSection> sections = runTask(searchAnimeGroupedCatalog(options));
        if (grouped == mixed) {
            ASSERT_EQ(sections.size(), 1);
            EXPECT_EQ(sections[0].label, "A");
            EXPECT_EQ(restBodies().size(), before + 1) << "the grouped reply alone";
            continue;
        }
        ASSERT_EQ(sections.size(), 2);
        EXPECT_EQ(sections[0].label, "Сериалы");
        EXPECT_TRUE(sections[0].hasMore);
        EXPECT_EQ(sections[0].items.size(), 12);
        EXPECT_EQ(sections[1].label, "Китай");
        EXPECT_FALSE(sections[1].hasMore);

        const QList<Json> bodies = restBodies().mid(before);
        ASSERT_EQ(bodies.size(), 7);  // one grouped try, six sections, no retries
        EXPECT_EQ(bodies[0]["method"], "searchAnimeGroupedCatalog");
        std::set<std::string> categories;
        for (const Json& body : bodies.mid(1)) {
            categories.insert(body["category"].get<std::string>());
            EXPECT_EQ(dumpJson(body),
                      R"({"method":"searchAnimeCatalog","start":0,"limit":12,"sort":"date","order":"DESC","category":")" +
                          body["category"].get<std::string>() +
                          R"(","include_china_on_home":1,"genre_category_ids":[19],"query":"Ван"})");
        }
        EXPECT_EQ(categories, (std::set<std::string>{"6", "17", "10", "9", "338", "277"}));
    }
}

TEST_F(CatalogTransportTest, AllSixFallbacksFailingRaiseTheGroupedFailure) {
    for (int i = 0; i < 4; ++i) {
        mirrors.servers[i]->setHandler([](const test::TestHttpRequest& request) {
            const Json body = parseJson(request.body);
            if (body["method"] == "searchAnimeGroupedCatalog") {
                return jsonReply(R"({"status":"error","message":"Поиск недоступен"})");
            }
            return jsonReply(R"({"status":"error","message":"Раздел закрыт"})");
        });
    }
    GroupedSearchOptions options;
    options.query = "Ван";
    EXPECT_EQ(failureMessage(searchAnimeGroupedCatalog(options)), "Поиск недоступен");
    EXPECT_EQ(restCount(), 7);

    options.query = "   ";
    EXPECT_TRUE(runTask(searchAnimeGroupedCatalog(options)).isEmpty());
    EXPECT_EQ(restCount(), 7);
}

TEST_F(CatalogTransportTest, TheFallbackSearchesRunAtOnce) {
    // Every section's reply waits; all six must be asked before any answers.
    for (int i = 0; i < 4; ++i) {
        mirrors.servers[i]->setHandler([](const test::TestHttpRequest& request) {
            const Json body = parseJson(request.body);
            if (body["method"] == "searchAnimeGroupedCatalog") {
                return jsonReply(R"({"status":"error","message":"Поиск недоступен"})");
            }
            test::TestHttpReply reply = jsonReply(R"({"status":"success","result":[{"id":1}]})");
            reply.delayMs = 1000;
            return reply;
        });
    }
    GroupedSearchOptions options;
    options.query = "Ван";
    Task<QList<CatalogSearchSection>> search = searchAnimeGroupedCatalog(options);
    // One after another, the second would only leave after the first's second.
    ASSERT_TRUE(spinUntil([&] { return restCount() == 1 + 6; }, 900ms)) << restCount();
    EXPECT_FALSE(search.isReady());
    EXPECT_EQ(runTask(search).size(), 6);
}

TEST_F(CatalogTransportTest, SiteCategoriesAreLoadedOnceAndKeptOnFailure) {
    scriptAll({jsonReply(R"({"status":"success","result":{"17":"Сериалы","9":{"title":"Фильмы"}}})"),
               jsonReply(R"({"status":"error"})")});
    Task<QList<SiteCategory>> first = loadSiteCategories();
    Task<QList<SiteCategory>> second = loadSiteCategories();
    EXPECT_EQ(runTask(first).size(), 2);
    EXPECT_EQ(runTask(second).size(), 2);
    EXPECT_EQ(runTask(loadSiteCategories()).front().name, "Сериалы");
    EXPECT_EQ(restCount(), 1);
    EXPECT_EQ(runTask(loadCategoryNames()), (QHash<qint64, QString>{{17, "Сериалы"}, {9, "Фильмы"}}));
    EXPECT_EQ(restCount(), 1);

    // The client's own text for an error without a message comes first.
    EXPECT_EQ(failureMessage(loadSiteCategories(true)), "Неизвестная ошибка API");
    EXPECT_EQ(restCount(), 2);
    EXPECT_EQ(runTask(loadSiteCategories()).size(), 2);
    EXPECT_EQ(restCount(), 2);
}

TEST_F(CatalogTransportTest, NothingIsCachedAfterAFailedFirstLoad) {
    scriptAll({jsonReply(R"({"status":"error","message":"Закрыто"})"),
               jsonReply(R"({"status":"success","result":[{"id":4,"name":"Аниме"}]})")});
    EXPECT_EQ(failureMessage(loadCategoryNames()), "Закрыто");
    EXPECT_EQ(runTask(loadCategoryNames()), (QHash<qint64, QString>{{4, "Аниме"}}));
}

TEST_F(CatalogTransportTest, TopListGoesThroughTheController) {
    for (int i = 0; i < 4; ++i) {
        mirrors.script(i, {jsonReply(R"({"status":"success","result":{"items":[{"id":3}],"total":"1"}})"),
                           jsonReply(R"({"status":"ok"})")});
    }
    AnimeTopListRequest request;
    request.listData = "all";
    request.listType = 1;
    EXPECT_EQ(runTask(fetchAnimeTopList(request))["total"], "1");
    const Json body = bodyOf(mirrors.last(0));
    EXPECT_EQ(body["method"], "getAnimeTopList");
    EXPECT_EQ(body["list_type"], "1");
    EXPECT_EQ(body["limit"], "30");
    request.page = 2;
    EXPECT_EQ(failureMessage(fetchAnimeTopList(request)), "Не удалось получить топ");
}

TEST_F(CatalogTransportTest, TheTitleLookupIsRegisteredByItsArea) {
    EXPECT_THROW(runTask(fetchAnimeById(5)), StateException);
    setAnimeByIdLookup([](qint64 id) -> Task<std::optional<AnimeDetails>> {
        if (id < 1) co_return std::nullopt;
        AnimeDetails::Fields fields;
        fields.id = id;
        co_return AnimeDetails(fields);
    });
    EXPECT_EQ(runTask(fetchAnimeById(5))->id(), 5);
    EXPECT_EQ(runTask(fetchAnimeById(0)), std::nullopt);
    setAnimeByIdLookup({});
}

}  // namespace
}  // namespace quorvinel
