#include "messages/starts/recommend_anime_picker.h"
#include "messages/starts/recommend_anime_sheet_state.h"

#include "core/errors.h"
#include "core/json.h"
#include "core/messages/anime_recommendation_lines.h"
#include "core/session/in_memory_secure_store.h"
#include "support/fake_clock.h"
#include "support/fresh_services.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace recommend_sheet_test {

using namespace std::chrono_literals;
using test::spinUntil;

AnimeRecommendationItem title(qint64 id, QString name = {}) {
    AnimeRecommendationItem item;
    item.postId = id;
    item.title = name.isEmpty() ? QStringLiteral("Тайтл %1").arg(id) : name;
    return item;
}

QList<AnimeRecommendationItem> titles(qint64 first, int count) {
    QList<AnimeRecommendationItem> out;
    for (int i = 0; i < count; ++i) out << title(first + i);
    return out;
}

QList<qint64> idsOf(const QList<AnimeRecommendationItem>& items) {
    QList<qint64> ids;
    for (const AnimeRecommendationItem& item : items) ids << item.postId;
    return ids;
}

// Every page request, answered by the test through its completer.
struct FakePages {
    QList<RecommendAnimePageRequest> requests;
    QList<Completer<QList<AnimeRecommendationItem>>> answers;

    RecommendAnimeSheetLoads loads() {
        return {nullptr, [this](RecommendAnimePageRequest request) {
                    requests << request;
                    answers << Completer<QList<AnimeRecommendationItem>>();
                    return answers.last().task();
                }};
    }
    void answer(int index, QList<AnimeRecommendationItem> page) { answers[index].complete(std::move(page)); }
};

class RecommendAnimeSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        sheet = std::make_unique<RecommendAnimeSheetState>(pages.loads(), false);
        sheet->onStart();
    }
    // Lets the awaiting loads resume.
    void settle() { QCoreApplication::processEvents(); }

    test::FakeClock clock;
    FakePages pages;
    std::unique_ptr<RecommendAnimeSheetState> sheet;
};

TEST_F(RecommendAnimeSheetTest, PagesOfThirtyGoOnFromTheRawCountAndAShortPageEndsPaging) {
    ASSERT_EQ(pages.requests.size(), 1);
    EXPECT_EQ(pages.requests[0], (RecommendAnimePageRequest{std::nullopt, 0, 30, QString()}));
    EXPECT_EQ(sheet->listMode(), "loading");
    // A title repeated at the end of the page still counts as one received.
    QList<AnimeRecommendationItem> first = titles(1, 29);
    first << title(1, QStringLiteral("Тайтл 1, позже"));
    pages.answer(0, first);
    ASSERT_TRUE(spinUntil([&] { return sheet->listMode() == "items"; }));
    EXPECT_EQ(sheet->items().size(), 29);
    EXPECT_EQ(sheet->items()[0].title, "Тайтл 1, позже") << "first place, later value";
    EXPECT_TRUE(sheet->hasMore());

    sheet->onListScrolled(100, 400);  // 300 left: not yet
    EXPECT_EQ(pages.requests.size(), 1);
    sheet->onListScrolled(150, 400);
    sheet->onListScrolled(160, 400);  // one next page at a time
    ASSERT_EQ(pages.requests.size(), 2);
    EXPECT_EQ(pages.requests[1].start, 30);
    EXPECT_TRUE(sheet->loadingMore());

    // The next page repeats title 5: listed once, where it first was.
    QList<AnimeRecommendationItem> second = titles(30, 28);
    second << title(5);
    pages.answer(1, second);
    ASSERT_TRUE(spinUntil([&] { return !sheet->loadingMore(); }));
    EXPECT_EQ(sheet->items().size(), 29 + 28);
    EXPECT_EQ(sheet->items()[4].postId, 5);
    EXPECT_EQ(sheet->loadedCount(), 59);
    EXPECT_FALSE(sheet->hasMore()) << "29 titles end paging";
    sheet->onListScrolled(400, 400);
    EXPECT_EQ(pages.requests.size(), 2);
}

TEST_F(RecommendAnimeSheetTest, ANewerFirstPageOrAClosedSheetDropsLateAnswers) {
    sheet->selectStatusCode(6);
    ASSERT_EQ(pages.requests.size(), 2);
    EXPECT_EQ(pages.requests[1].status, 6);
    pages.answer(1, titles(100, 3));
    ASSERT_TRUE(spinUntil([&] { return sheet->listMode() == "items"; }));
    pages.answer(0, titles(1, 30));
    settle();
    EXPECT_EQ(idsOf(sheet->items()), (QList<qint64>{100, 101, 102}));

    sheet->loadFirstPage();
    sheet->dispose();
    int changes = 0;
    QObject::connect(sheet.get(), &RecommendAnimeSheetState::changed, [&] { ++changes; });
    pages.answer(2, titles(7, 1));
    settle();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(sheet->listMode(), "loading");
}

TEST_F(RecommendAnimeSheetTest, StatusChipsReloadOnlyOnAChangeAndKeepTheSelection) {
    pages.answer(0, titles(1, 3));
    ASSERT_TRUE(spinUntil([&] { return sheet->items().size() == 3; }));
    sheet->toggleTitle(2);
    sheet->selectStatusCode(0);  // already "Все"
    EXPECT_EQ(pages.requests.size(), 1);
    sheet->selectStatusCode(3);
    sheet->selectStatusCode(3);
    ASSERT_EQ(pages.requests.size(), 2);
    EXPECT_EQ(pages.requests[1].status, 3);
    pages.answer(1, {});
    ASSERT_TRUE(spinUntil([&] { return sheet->listMode() == "empty"; }));
    EXPECT_EQ(sheet->emptyTitle(), "В этом списке пока пусто");
    EXPECT_EQ(idsOf(sheet->selection()), (QList<qint64>{2}));
    EXPECT_EQ(sheet->submitLabel(), "Отправить подборку · 1");
    EXPECT_EQ(sheet->selectedCountLabel(), "1/5");
}

TEST_F(RecommendAnimeSheetTest, TypingWaitsForAPauseAndClearingReloadsAtOnce) {
    pages.answer(0, titles(1, 2));
    for (const char* text : {"Н", "На", "Нар"}) {
        sheet->onSearchChanged(QString::fromUtf8(text));
        clock.advance(200ms);
    }
    EXPECT_EQ(pages.requests.size(), 1);
    clock.advance(130ms);
    ASSERT_EQ(pages.requests.size(), 2);
    EXPECT_EQ(pages.requests[1].query, "Нар");
    pages.answer(1, {});
    ASSERT_TRUE(spinUntil([&] { return sheet->listMode() == "empty"; }));
    EXPECT_EQ(sheet->emptyTitle(), "Ничего не найдено");

    sheet->onSearchChanged(QStringLiteral("  Нару "));
    sheet->clearSearch();
    ASSERT_EQ(pages.requests.size(), 3);
    EXPECT_EQ(pages.requests[2].query, QString());
    clock.advance(1s);
    EXPECT_EQ(pages.requests.size(), 3) << "the pending search was dropped";
}

TEST_F(RecommendAnimeSheetTest, SelectionKeepsItsOrderAndStopsAtFive) {
    pages.answer(0, titles(1, 8));
    ASSERT_TRUE(spinUntil([&] { return sheet->items().size() == 8; }));
    QStringList notices;
    QObject::connect(sheet.get(), &RecommendAnimeSheetState::notice, [&](const QString& text) { notices << text; });
    EXPECT_FALSE(sheet->canSubmit());
    EXPECT_EQ(sheet->submitLabel(), "Выберите аниме");
    for (qint64 id : {2, 1, 3, 4, 5, 6}) sheet->toggleTitle(double(id));
    EXPECT_EQ(idsOf(sheet->selection()), (QList<qint64>{2, 1, 3, 4, 5}));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(notices[0], "В один совет можно добавить до 5 аниме");
    sheet->toggleTitle(2);  // the strip's remove button
    sheet->toggleTitle(2);
    EXPECT_EQ(idsOf(sheet->selection()), (QList<qint64>{1, 3, 4, 5, 2}));
    // The rows' check boxes follow the selection.
    const QVariantList rows = sheet->property("items").toList();
    EXPECT_TRUE(rows[1].toMap()["selected"].toBool());
    EXPECT_FALSE(rows[5].toMap()["selected"].toBool());

    QList<QVariantList> sent;
    QObject::connect(sheet.get(), &RecommendAnimeSheetState::submitted, [&](const QVariantList& items) { sent << items; });
    sheet->submitSelection();
    ASSERT_EQ(sent.size(), 1);
    QList<qint64> ids;
    for (const QVariant& v : sent[0]) ids << v.value<AnimeRecommendationItem>().postId;
    EXPECT_EQ(ids, (QList<qint64>{1, 3, 4, 5, 2}));
}

TEST_F(RecommendAnimeSheetTest, AFailedNextPageIsRetriedOnlyAfterAPause) {
    pages.answer(0, titles(1, 30));
    ASSERT_TRUE(spinUntil([&] { return sheet->items().size() == 30; }));
    sheet->onListScrolled(900, 1000);
    ASSERT_EQ(pages.requests.size(), 2);
    pages.answers[1].completeError(MessageException(QStringLiteral("сеть")));
    ASSERT_TRUE(spinUntil([&] { return !sheet->loadingMore(); }));
    EXPECT_EQ(sheet->listMode(), "items") << "the rows stay";
    EXPECT_TRUE(sheet->hasMore());
    for (int i = 0; i < 5; ++i) sheet->onListScrolled(950, 1000);
    EXPECT_EQ(pages.requests.size(), 2);
    clock.advance(RecommendAnimeSheetState::kNextPageRetry);
    sheet->onListScrolled(950, 1000);
    ASSERT_EQ(pages.requests.size(), 3);
    EXPECT_EQ(pages.requests[2].start, 30);

    // Failing again holds again; scrolling away from the end and back
    // is a new try without the wait.
    pages.answers[2].completeError(MessageException(QStringLiteral("сеть")));
    ASSERT_TRUE(spinUntil([&] { return !sheet->loadingMore(); }));
    sheet->onListScrolled(950, 1000);
    EXPECT_EQ(pages.requests.size(), 3);
    sheet->onListScrolled(100, 1000);
    sheet->onListScrolled(950, 1000);
    EXPECT_EQ(pages.requests.size(), 4);
}

TEST_F(RecommendAnimeSheetTest, AFailedFirstPageShowsTheErrorPanelUntilARetry) {
    pages.answers[0].completeError(MessageException(QStringLiteral("нет сети")));
    ASSERT_TRUE(spinUntil([&] { return sheet->listMode() == "error"; }));
    sheet->loadFirstPage();
    EXPECT_EQ(sheet->listMode(), "loading");
    EXPECT_EQ(pages.requests.size(), 2);
}

// The list loader and the sheet together, against a server whose first page
// of 30 holds one title without an id: the page still counts as 30, so more
// may follow and the next page starts at 30, not at 29 (asking one twice).
TEST_F(RecommendAnimeSheetTest, APageWithAnInvalidTitleStillPages) {
    sheet.reset();
    test::TempAppData appData;
    test::resetServicesWithKeyring(std::make_shared<InMemorySecureStore>());
    test::TestHttpServer server;
    ASSERT_TRUE(server.listen());
    qputenv("QUORVINEL_API_MIRRORS", server.baseUrl().toUtf8());
    resetServicesForTesting();
    QList<int> starts;
    server.setHandler([&](const test::TestHttpRequest& request) {
        const Json body = parseJson(request.body);
        if (body.value("method", Json()) != "getListFromUser") return test::TestHttpReply::json(R"({"status":"error"})");
        const Json asked = body.value("start", Json(0));
        const int start = asked.is_string() ? std::stoi(asked.get<std::string>()) : asked.get<int>();
        starts << start;
        Json result = Json::array();
        for (int i = 0; i < (start == 0 ? 30 : 4); ++i) {
            Json record{{"id", 500 + start + i}, {"title", "Тайтл " + std::to_string(start + i)}};
            if (start == 0 && i == 7) record.erase("id");
            result.push_back(record);
        }
        return test::TestHttpReply::json(dumpJsonBytes(Json{{"status", "success"}, {"result", result}}));
    });

    RecommendAnimeSheetState picker(
        {nullptr, [](RecommendAnimePageRequest request) { return loadRecommendationCandidates(3, request); }}, false);
    picker.onStart();
    ASSERT_TRUE(spinUntil([&] { return picker.listMode() != "loading"; }));
    ASSERT_EQ(picker.listMode(), "items");
    EXPECT_EQ(picker.items().size(), 29) << "the title without an id is not listed";
    EXPECT_EQ(picker.loadedCount(), 30);
    EXPECT_TRUE(picker.hasMore()) << "the server sent a full page";
    picker.onListScrolled(1000, 1000);
    ASSERT_TRUE(spinUntil([&] { return !picker.loadingMore(); }));
    EXPECT_EQ(starts, (QList<int>{0, 30}));
    EXPECT_EQ(picker.items().size(), 33);
    EXPECT_EQ(picker.items()[29].postId, 530) << "nothing asked twice";
    EXPECT_FALSE(picker.hasMore());
    qunsetenv("QUORVINEL_API_MIRRORS");
    resetServicesForTesting();
}

Task<AnimeRecommendationQuota> quotaAllowing(int maxItems) {
    AnimeRecommendationQuota quota;
    quota.limit = 3;
    quota.remaining = 2;
    quota.maxItems = maxItems;
    co_return quota;
}

// What the sheet tells of its cap follows the cap it keeps: the header line,
// the counter and the refusal all name the quota's number of titles.
TEST(RecommendAnimeSheetQuotaTest, TheHeaderCounterAndRefusalNameTheCapInForce) {
    struct Case {
        std::optional<int> maxItems;  // none: no quota asked (the evening chat, a dialog)
        int cap;
        const char* hint;
    } cases[] = {
        {std::nullopt, 5, "Выберите до 5 тайтлов из своих списков"},
        {5, 5, "Выберите до 5 тайтлов из своих списков"},
        {9, 5, "Выберите до 5 тайтлов из своих списков"},
        {3, 3, "Выберите до 3 тайтлов из своих списков"},
        {2, 2, "Выберите до 2 тайтлов из своих списков"},
        {1, 1, "Выберите 1 тайтл из своих списков"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxItems.value_or(0));
        FakePages pages;
        RecommendAnimeSheetLoads loads = pages.loads();
        if (c.maxItems) loads.quota = [m = *c.maxItems] { return quotaAllowing(m); };
        RecommendAnimeSheetState sheet(std::move(loads), false);
        sheet.onStart();
        ASSERT_TRUE(spinUntil([&] { return !sheet.quotaLoading(); }));
        pages.answer(0, titles(1, 8));
        ASSERT_TRUE(spinUntil([&] { return sheet.items().size() == 8; }));
        QStringList notices;
        QObject::connect(&sheet, &RecommendAnimeSheetState::notice, [&](const QString& text) { notices << text; });
        EXPECT_EQ(sheet.pickHint(), QString::fromUtf8(c.hint));
        for (qint64 id = 1; id <= 6; ++id) sheet.toggleTitle(double(id));
        EXPECT_EQ(sheet.selection().size(), c.cap);
        EXPECT_EQ(sheet.selectedCountLabel(), QStringLiteral("%1/%1").arg(c.cap));
        ASSERT_FALSE(notices.isEmpty());
        EXPECT_EQ(notices[0], QStringLiteral("В один совет можно добавить до %1 аниме").arg(c.cap));
    }
}

TEST(RecommendationItemsTest, DedupeKeepsFirstPlacesAndDropsInvalidItems) {
    struct Case {
        QList<AnimeRecommendationItem> in;
        QList<qint64> ids;
    } cases[] = {
        {{title(1), title(2), title(1), title(3)}, {1, 2, 3}},
        {{title(0), title(-4), title(5, QStringLiteral("  "))}, {}},
        {{title(9), title(0), title(8), title(9)}, {9, 8}},
    };
    for (const Case& c : cases) EXPECT_EQ(idsOf(dedupeRecommendationItems(c.in)), c.ids);
}

}  // namespace recommend_sheet_test
}  // namespace quorvinel
