#include "games/tournaments/director_rating_records.h"
#include "games/tournaments/tournament_candidates.h"
#include "games/tournaments/tournament_readers.h"
#include "games/tournaments/tournament_records.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cmath>
#include <functional>

#include "support/qt_printers.h"

namespace quorvinel {
namespace {

Json J(const char* text) { return Json::parse(text); }

// The payload of the stand-in's reply to `method` (the first case when the
// file has cases, else the one reply).
Json fixturePayload(const char* method, int caseIndex = 0) {
    QFile file(QStringLiteral(QUORVINEL_STAND_IN_FIXTURES "/%1.json").arg(QLatin1String(method)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << method;
    Json reply = Json::parse(file.readAll().toStdString());
    if (reply.contains("cases")) reply = reply["cases"][size_t(caseIndex)]["reply"];
    return unwrapTournamentReply(reply);
}

TEST(TournamentReaders, NumbersFlagsAndTypes) {
    struct IntCase {
        const char* json;
        qint64 expected;
    };
    const IntCase ints[] = {
        {"7", 7},        {"4.0", 4},     {"4.9", 4},         {"-4.9", -4},          {R"(" 12 ")", 12},
        {R"("-3")", -3}, {R"("4.0")", 0}, {R"("0x10")", 0},  {R"("abc")", 0},       {"null", 0},
        {"true", 0},     {R"("1e999")", 0}, {"1180591620717411303424", 0},  // 2^70 as a number
        {R"("1180591620717411303424")", 0},  // and as text
        {R"("nan")", 0}, {"[1]", 0},
    };
    for (const IntCase& c : ints) EXPECT_EQ(toIntOrZero(J(c.json)), c.expected) << c.json;
    EXPECT_EQ(toIntOrZero(Json(std::nan(""))), 0);
    EXPECT_EQ(toIntOrZero(Json(INFINITY)), 0);

    struct RealCase {
        const char* json;
        double expected;
    };
    const RealCase reals[] = {{R"("12,5")", 12.5}, {"3", 3.0},       {"2.25", 2.25},   {R"(" 7.5 ")", 7.5},
                              {R"("nan")", 0},     {R"("inf")", 0},  {R"("1e999")", 0}, {R"("x")", 0},
                              {"null", 0},         {"1e308", 1e308}, {R"("-0,5")", -0.5}};
    for (const RealCase& c : reals) {
        const double value = readTournamentReal(J(c.json));
        EXPECT_TRUE(std::isfinite(value)) << c.json;
        EXPECT_DOUBLE_EQ(value, c.expected) << c.json;
    }

    struct FlagCase {
        const char* json;
        bool expected;
    };
    const FlagCase flags[] = {{R"("on")", true}, {R"("YES")", true}, {"1", true},       {"true", true},
                              {"2.5", true},     {R"(" 1 ")", true}, {R"("no")", false}, {"0", false},
                              {R"("")", false},  {"null", false},    {"false", false},   {R"("0.0")", false}};
    for (const FlagCase& c : flags) EXPECT_EQ(readTournamentFlag(J(c.json)), c.expected) << c.json;

    const std::pair<const char*, const char*> types[] = {
        {R"("CHARACTERS")", "person"}, {R"("character")", "person"}, {R"(" person ")", "person"},
        {R"("DIRECTORS")", "director"}, {R"("director")", "director"}, {R"("manga")", "anime"},
        {R"("")", "anime"},            {"null", "anime"},          {"5", "anime"}};
    for (const auto& [json, type] : types) EXPECT_EQ(normalizeTournamentEntityType(J(json)), type) << json;

    for (const auto& [json, limit] : std::initializer_list<std::pair<const char*, qint64>>{
             {R"("0")", 10}, {"null", 10}, {R"("25")", 10}, {R"("4")", 4}, {"-3", 10}, {"1", 1}, {"10.7", 10}}) {
        EXPECT_EQ(clampCommentsLimit(J(json)), limit) << json;
    }

    EXPECT_EQ(unwrapTournamentReply(J(R"({"result":"text","data":{"a":1}})")), J(R"({"a":1})"));
    EXPECT_EQ(unwrapTournamentReply(J(R"({"result":[1],"message":{"m":2}})")), J(R"({"m":2})"));
    EXPECT_EQ(unwrapTournamentReply(J(R"({"message":404,"x":1})")), J(R"({"message":404,"x":1})"));
    EXPECT_EQ(asJsonObject(J("[1]")), Json::object());
    const QList<TournamentRound> rounds =
        parseJsonObjectList<TournamentRound>(J(R"([{"round_no":1},7,"x",{"round_no":2}])"), TournamentRound::fromJson);
    ASSERT_EQ(rounds.size(), 2);
    EXPECT_EQ(rounds[1].roundNo, 2);
}

TEST(TournamentRecords, TournamentKeyRulesAndDefaults) {
    struct Case {
        const char* json;
        std::function<void(const Tournament&)> check;
    };
    const Case cases[] = {
        {R"({})",
         [](const Tournament& t) {
             EXPECT_EQ(t.mode, "best");
             EXPECT_EQ(t.status, "draft");
             EXPECT_EQ(t.entityType, "anime");
             EXPECT_FALSE(t.leader);
         }},
        {R"({"entity_type":"Characters","mode":"Worst"})",
         [](const Tournament& t) {
             EXPECT_EQ(t.entityType, "person");
             EXPECT_EQ(t.mode, "Worst") << "not lower-cased";
         }},
        {R"({"participants_count":0,"voters_count":7})", [](const Tournament& t) { EXPECT_EQ(t.participantsCount, 7); }},
        {R"({"participants_count":"3","voters_count":9})", [](const Tournament& t) { EXPECT_EQ(t.participantsCount, 3); }},
        {R"({"ends_at":120})", [](const Tournament& t) { EXPECT_EQ(t.roundEndsAt, 120); }},
        {R"({"round_ends_at":null,"roundEndsAt":"5","ends_at":120})", [](const Tournament& t) { EXPECT_EQ(t.roundEndsAt, 5); }},
        {R"({"custom_mode_label":"Своё","format_label":"Другое"})",
         [](const Tournament& t) { EXPECT_EQ(t.modeLabelGeneric, "Своё"); }},
        {R"({"leader":{"id":0,"title":"","image":""},"top_entry_id":5,"leader_title":" Лидер "})",
         [](const Tournament& t) {
             ASSERT_TRUE(t.leader);
             EXPECT_EQ(t.leader->id, 5);
             EXPECT_EQ(t.leader->title, "Лидер");
         }},
        {R"({"leader":{"id":0},"top_entry_id":0})", [](const Tournament& t) { EXPECT_FALSE(t.leader); }},
        {R"({"top_entry":null,"winner":{"entry_id":"8","poster":"p.png"}})",
         [](const Tournament& t) {
             ASSERT_TRUE(t.leader);
             EXPECT_EQ(t.leader->id, 8);
             EXPECT_EQ(t.leader->coverImage(), "p.png");
         }},
        {R"({"topEntry":"x","leader_image":"l.png"})",
         [](const Tournament& t) { EXPECT_EQ(t.leader->image, "l.png") << "a nested value that is no object"; }},
        {R"({"votes_count":"nan","year_from":"1e999","entries_count":1180591620717411303424})",
         [](const Tournament& t) {
             EXPECT_EQ(t.votesCount, 0);
             EXPECT_EQ(t.yearFrom, 0);
             EXPECT_EQ(t.entriesCount, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        c.check(Tournament::fromJson(J(c.json)));
    }
}

TEST(TournamentRecords, EntriesPairsAndDetails) {
    const TournamentEntry nullTotal = TournamentEntry::fromJson(J(R"({"total_votes_for":null,"all_votes_for":9})"));
    EXPECT_FALSE(nullTotal.totalVotesFor) << "presence decides, not null";
    EXPECT_EQ(TournamentEntry::fromJson(J(R"({"all_votes_for":"9"})")).totalVotesFor, std::optional<qint64>(9));
    EXPECT_FALSE(TournamentEntry::fromJson(Json::object()).totalVotesFor);

    const TournamentOpponentResult bye = TournamentOpponentResult::fromJson(J(R"({"opponent_title":"  ","percent":"12,5"})"));
    EXPECT_EQ(bye.opponentTitle, "BYE");
    EXPECT_EQ(bye.result, "pending");
    EXPECT_DOUBLE_EQ(bye.percent, 12.5);
    EXPECT_DOUBLE_EQ(TournamentOpponentResult::fromJson(J(R"({"percent":"много"})")).percent, 0);
    EXPECT_EQ(TournamentOpponentResult::fromJson(J(R"({"post_id":4})")).opponentSourcePostId, 4);

    for (const auto& [json, skipped] : std::initializer_list<std::pair<const char*, bool>>{
             {R"({"user_skipped":"on"})", true},
             {R"({"userSkipped":"YES"})", true},
             {R"({"user_skipped":1})", true},
             {R"({"user_skipped":true})", true},
             {R"({"user_skipped":"no"})", false},
             {R"({"user_skipped":0})", false},
             {R"({"user_skipped":""})", false}}) {
        EXPECT_EQ(TournamentMatch::fromJson(J(json)).userSkipped, skipped) << json;
    }
    const TournamentMatch oneSided = TournamentMatch::fromJson(J(R"({"entry_a":{"id":1},"entry_b":7})"));
    EXPECT_TRUE(oneSided.entryA);
    EXPECT_FALSE(oneSided.entryB);

    const TournamentDetails bare = TournamentDetails::fromJson(J(R"({"tournament":"x","matches":[{"id":1},3,{"id":2}],
        "entries":[{"id":1},{"id":2},{"id":3},{"id":4},{"id":5}],"results":[],"comments_limit":"25"})"));
    EXPECT_EQ(bare.tournament, Tournament::fromJson(Json::object()));
    ASSERT_EQ(bare.matches.size(), 2);
    EXPECT_EQ(bare.matches[1].id, 2);
    EXPECT_EQ(bare.standings.size(), 5) << "empty results: the entries";
    EXPECT_EQ(bare.commentsScope, "round");
    EXPECT_EQ(bare.commentsLimit, 10);
    EXPECT_FALSE(bare.commentWrite);

    EXPECT_FALSE(TournamentCommentWriteState::fromJson(J(R"({"id":0,"mode":""})")));
    const auto merged = TournamentCommentWriteState::fromJson(J(R"({"mode":"merged","comment":{"user_name":""}})"));
    ASSERT_TRUE(merged);
    EXPECT_TRUE(merged->merged);
    EXPECT_EQ(merged->comment->userName, "Пользователь");

    const TournamentDetails paged = TournamentDetails::fromJson(J(R"({"comments_pagination":{"has_more":"1","limit":"4",
        "next_before_id":3,"next_cursor":{"before_created_at":50}},"comments_next_before_id":null})"));
    EXPECT_TRUE(paged.commentsHasMore);
    EXPECT_EQ(paged.commentsLimit, 4);
    EXPECT_EQ(paged.commentsBeforeCreatedAt, 50) << "the pagination's cursor";
    EXPECT_EQ(paged.commentsBeforeId, 3);

    EXPECT_EQ(TournamentVoteResult::fromJson(J(R"({"match":[1],"server_time":"9"})")).match.id, 0);
}

TEST(TournamentRecords, SharedFixtures) {
    const TournamentListPage list = TournamentListPage::fromJson(fixturePayload("getAnimeTournaments"));
    ASSERT_EQ(list.tournaments.size(), 2);
    const Tournament& active = list.tournaments[0];
    EXPECT_EQ(active.title, "Лучшее аниме 2026 года");
    EXPECT_EQ(active.status, "active");
    EXPECT_EQ(active.currentRound, 2);
    EXPECT_EQ(active.roundsTotal, 5);
    EXPECT_EQ(active.participantsCount, 57);
    ASSERT_TRUE(active.leader);
    EXPECT_EQ(active.leader->sourcePostId, 1001);
    ASSERT_TRUE(list.tournaments[1].leader) << "the finished one names its leader in flat keys";
    EXPECT_EQ(list.tournaments[1].leader->id, 3000);
    ASSERT_EQ(list.voteFormats.size(), 1);
    EXPECT_EQ(list.voteFormats[0].entityType, "person");
    EXPECT_EQ(list.voteFormats[0].labelEn, "Best waifu");

    const TournamentDetails details = TournamentDetails::fromJson(fixturePayload("getAnimeTournament", 1));
    EXPECT_EQ(details.entries.size(), 12);
    EXPECT_EQ(details.standings.size(), 12);
    EXPECT_EQ(details.rounds.size(), 2);
    ASSERT_EQ(details.matches.size(), 9);
    EXPECT_FALSE(details.matches[7].entryB) << "the free win";
    EXPECT_EQ(details.comments.size(), 3);
    EXPECT_EQ(details.comments[2].userName, "Пользователь");
    EXPECT_EQ(details.comments[2].userGroup, 1);
    EXPECT_TRUE(details.commentThreadsSupported);
    EXPECT_EQ(details.commentsBeforeId, 7001);
    ASSERT_TRUE(details.commentWrite);
    EXPECT_TRUE(details.commentWrite->merged);
    EXPECT_DOUBLE_EQ(details.entries[0].opponents[0].percent, 60.0);

    const TournamentDetails finished = TournamentDetails::fromJson(fixturePayload("getAnimeTournament", 2));
    EXPECT_EQ(finished.standings.size(), 10);
    EXPECT_EQ(finished.standings[9].rankPos, 10);
    EXPECT_EQ(finished.commentsScope, "final");
}

TEST(TournamentRecords, Labels) {
    const std::tuple<qint64, qint64, const char*> years[] = {
        {2023, 2025, "2023–2025"}, {2024, 2024, "2024"}, {0, 2025, "2025"}, {2024, 0, "2024"}, {0, 0, "Все годы"}};
    for (const auto& [from, to, label] : years) {
        Tournament t;
        t.yearFrom = from;
        t.yearTo = to;
        EXPECT_EQ(t.yearsLabel(), label) << from << ' ' << to;
    }

    Tournament t;
    t.mode = QStringLiteral("worst");
    EXPECT_EQ(t.modeLabel(QStringLiteral(" UK ")), "Найгірше");
    EXPECT_EQ(t.modeLabel(QStringLiteral("en")), "Worst");
    EXPECT_EQ(t.modeLabel(QStringLiteral("de")), "Худшее");
    t.mode = QStringLiteral("Worst");
    EXPECT_EQ(t.modeLabel(QStringLiteral("ru")), "Лучшее") << "the mode is compared exactly";
    t.mode = QStringLiteral("custom");
    EXPECT_EQ(t.modeLabel(QStringLiteral("ru")), "Пользовательский");
    EXPECT_EQ(t.modeLabel(QStringLiteral("uk")), "Користувацький");
    t.modeLabelEn = QStringLiteral(" Best waifu ");
    EXPECT_EQ(t.modeLabel(QStringLiteral("ru")), "Best waifu");

    EXPECT_EQ(localizedLabel("en", "generic", "", "укр", "uk"), "укр");
    EXPECT_EQ(localizedLabel("en", "generic", "ру", "укр", "en"), "en");
    EXPECT_EQ(localizedLabel("", "generic", "", "укр", "en"), "укр") << "ru, uk, en in that order";
    EXPECT_EQ(localizedLabel(" ", " generic ", "", "", "ru"), "generic");

    const std::pair<qint64, const char*> left[] = {
        {86400 + 3600 + 60 + 1, "1д 1ч 1м"}, {2 * 86400 + 3 * 3600 + 5 * 60, "2д 3ч 5м"}, {3600, "1ч 00м 00с"},
        {5 * 3600 + 3 * 60 + 9, "5ч 03м 09с"}, {3599, "59м 59с"}, {60, "1м 00с"}, {247, "4м 07с"},
        {59, "59с"}, {0, "0с"}, {-100, "0с"}};
    for (const auto& [seconds, text] : left) {
        EXPECT_EQ(formatTournamentCountdown(1'000'000 + seconds, 1'000'000), text) << seconds;
    }
    EXPECT_EQ(formatTournamentCountdown(0, 0), "0с") << "the device clock is long past 1970";
}

TEST(TournamentCommentsPage, ThreadAndRootPages) {
    const TournamentCommentsPage thread = TournamentCommentsPage::fromJson(fixturePayload("getAnimeTournamentCommentsPage"));
    EXPECT_EQ(thread.rootCommentId, 7001);
    ASSERT_EQ(thread.comments.size(), 2);
    EXPECT_EQ(thread.comments[1].rootId, 7001) << "thread_root_id";
    EXPECT_EQ(thread.comments[1].replyToAuthor, "newnick");
    EXPECT_FALSE(thread.hasMore);
    EXPECT_EQ(thread.beforeId, 7011) << "from the cursor";

    const TournamentCommentsPage after = TournamentCommentsPage::fromJson(
        J(R"({"thread_root_id":"5","next_after_id":9,"next_cursor":{"after_created_at":70},"has_more":"on"})"));
    EXPECT_EQ(after.rootCommentId, 5);
    EXPECT_EQ(after.beforeId, 9);
    EXPECT_EQ(after.beforeCreatedAt, 70);
    EXPECT_TRUE(after.hasMore);
    const TournamentCommentsPage order = TournamentCommentsPage::fromJson(
        J(R"({"next_after_id":9,"next_cursor":{"before_id":4}})"));
    EXPECT_EQ(order.beforeId, 4) << "the cursor's before id comes before the after id";

    QFile file(QStringLiteral(QUORVINEL_STAND_IN_FIXTURES "/getAnimeTournamentCommentsPage.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Json rootReply = Json::parse(file.readAll().toStdString())["otherwise"];
    const TournamentRootCommentsPage root = TournamentRootCommentsPage::fromJson(unwrapTournamentReply(rootReply));
    EXPECT_EQ(root.comments.size(), 3);
    EXPECT_TRUE(root.hasMore);
    EXPECT_EQ(root.beforeId, 7001);
    EXPECT_EQ(root.limit, 10);

    const TournamentRootCommentsPage cursor = TournamentRootCommentsPage::fromJson(J(
        R"({"next_cursor":null,"comments_next_cursor":{"before_created_at":33,"before_id":2},"comments_limit":"3","comments_has_more":1})"));
    EXPECT_EQ(cursor.beforeCreatedAt, 33);
    EXPECT_EQ(cursor.beforeId, 2);
    EXPECT_EQ(cursor.limit, 3);
    EXPECT_TRUE(cursor.hasMore);
}

TEST(TournamentSubscription, NarrowerFlagThanTheTournamentReader) {
    const std::pair<const char*, bool> cases[] = {
        {R"({"subscribed":"on"})", false},   {R"({"subscribed":"ON"})", false}, {R"({"subscribed":" yes "})", true},
        {R"({"subscribed":"TRUE"})", true},  {R"({"subscribed":1})", true},     {R"({"subscribed":2})", true},
        {R"({"subscribed":0})", false},      {R"({"subscribed":true})", true},  {R"({"subscribed":null})", false},
        {R"({})", false},                    {R"({"subscribed":"1"})", true},   {R"({"subscribed":0.5})", true}};
    for (const auto& [json, subscribed] : cases) {
        EXPECT_EQ(TournamentSubscription::fromJson(J(json)).subscribed, subscribed) << json;
    }
    EXPECT_TRUE(readTournamentFlag(J(R"("on")"))) << "the general reader does accept it";
    EXPECT_TRUE(TournamentSubscription::fromJson(fixturePayload("getAnimeTournamentNotificationSubscription")).subscribed);
}

TEST(TournamentCandidates, PageCandidatesAndLists) {
    const TournamentCandidatesPage page = TournamentCandidatesPage::fromJson(
        Json{{"status", "success"}, {"result", fixturePayload("getAnimeTournamentCandidates")}});
    ASSERT_EQ(page.candidates.size(), 2) << "candidates without key or title are dropped";
    EXPECT_EQ(page.total, 2) << "no total: the kept count";
    EXPECT_EQ(page.maxSelected, 512);
    EXPECT_FALSE(page.hasMore);
    EXPECT_EQ(page.nextOffset, 2);
    EXPECT_EQ(page.requestedNames, (QList<QString>{"Аска", "рэй"}));
    ASSERT_EQ(page.ambiguousNames.size(), 1);
    EXPECT_EQ(page.ambiguousNames[0].name, "Рэй");

    const TournamentCandidate& asuka = page.candidates[0];
    EXPECT_EQ(asuka.sourcePostIds, (QList<qint64>{1003, 1007, 1009})) << "a listed primary id stays in place";
    EXPECT_EQ(asuka.years, (QList<qint64>{2025, 2024, 2023}));
    EXPECT_EQ(asuka.homonymCount, 1);
    EXPECT_EQ(asuka.subtitle, "Аниме: Город ночных огней • Песнь далёкого моря");
    ASSERT_EQ(asuka.sourcePosts.size(), 1);
    EXPECT_EQ(asuka.sourcePosts[0].year, 2024);
    const TournamentCandidate& rei = page.candidates[1];
    EXPECT_EQ(rei.sourcePostIds, (QList<qint64>{1004})) << "from the meta";
    EXPECT_EQ(rei.sourceTitles, (QList<QString>{"Пламя сердца", "Тихий лес"}));
    EXPECT_EQ(rei.years, (QList<qint64>{2026}));
    EXPECT_EQ(rei.homonymCount, 2);

    const TournamentCandidate primary =
        TournamentCandidate::fromJson(J(R"({"source_post_ids":"3, 7; 9","source_post_id":5,"homonym_count":-4})"));
    EXPECT_EQ(primary.sourcePostIds, (QList<qint64>{5, 3, 7, 9}));
    EXPECT_EQ(primary.homonymCount, 1);
    EXPECT_EQ(primary.subtitle, "");
    EXPECT_EQ(TournamentCandidate::fromJson(J(R"({"homonym_count":"9999999999"})")).homonymCount, qint64(1) << 30);
    EXPECT_EQ(TournamentCandidate::fromJson(J(R"({"source_titles":["a","b","c","d"]})")).subtitle,
              "Аниме: a • b • c");

    struct MoreCase {
        const char* json;
        bool hasMore;
    };
    const MoreCase more[] = {
        {R"({"result":{"has_more":null,"offset":0,"total":50,"items":[{"key":"k","name":"n"}]}})", false},
        {R"({"result":{},"data":{"offset":"10","total":50,"items":[{"key":"k","name":"n"}]}})", true},
        {R"({"offset":49,"total":50,"items":[{"key":"k","name":"n"}]})", false},
        {R"({"more":"on"})", true},
    };
    for (const MoreCase& c : more) EXPECT_EQ(TournamentCandidatesPage::fromJson(J(c.json)).hasMore, c.hasMore) << c.json;

    EXPECT_EQ(readDistinctTextList(J(R"("A;b|a")")), (QList<QString>{"A", "b"}));
    EXPECT_EQ(readDistinctTextList(J(R"({"x":["<b>Имя</b>   Фамилия", null, "•"], "y": 5})")),
              (QList<QString>{"Имя Фамилия", "5"}));
    EXPECT_EQ(readPositiveIntList(J(R"([{"post_id":4},{"id":"5"},[6,[7]],"8 и 9",0,-1,4])"), {"post_id", "id"}),
              (QList<qint64>{4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(readPositiveIntList(J(R"({"12":true,"x":3,"0":0})"), {"post_id"}), (QList<qint64>{12, 3}))
        << "without the keys: each value, else its key";
    // Nested lists beyond the depth limit are not read, so a hostile reply
    // cannot exhaust the stack.
    std::string deep = "1";
    for (int i = 0; i < 5000; ++i) deep = "[" + deep + "]";
    const Json nested = Json::parse(deep);
    EXPECT_TRUE(readPositiveIntList(nested, {}).isEmpty());
    EXPECT_TRUE(readDistinctTextList(nested).isEmpty());
    std::string shallow = "2";
    for (int i = 0; i < 16; ++i) shallow = "[" + shallow + "]";
    EXPECT_EQ(readPositiveIntList(Json::parse(shallow), {}), (QList<qint64>{2}));
}

TEST(DirectorRatingRecords, PageDetailsAndDerivations) {
    const DirectorRatingPage page = DirectorRatingPage::fromJson(fixturePayload("getAnimeTournamentDirectors"));
    ASSERT_EQ(page.rows.size(), 2);
    EXPECT_EQ(page.rows[0].totalVotes, 540);
    EXPECT_EQ(page.rows[1].cover, "/uploads/fotos/title-1006.png") << "the first preview's image";
    EXPECT_EQ(page.availableYears, (QList<qint64>{2026, 2025, 2024}));
    EXPECT_TRUE(page.hasMore);
    EXPECT_EQ(page.nextOffset, 2);
    EXPECT_TRUE(page.analytics.analyticsAvailable);
    EXPECT_EQ(page.analytics.analyticsDiagnostics.value("top10_entries"), 20);

    const DirectorRatingDetails details = DirectorRatingDetails::fromJson(fixturePayload("getAnimeTournamentDirector"));
    EXPECT_EQ(details.name, "Хаяо Ито");
    ASSERT_EQ(details.items.size(), 2);
    EXPECT_EQ(details.items[0].mode, "worst");
    EXPECT_EQ(details.items[0].year, 2025);
    EXPECT_EQ(details.items[0].yearsLabel(), "2025");
    EXPECT_EQ(details.items[1].mode, "best");
    EXPECT_EQ(details.bestCount, 1);
    EXPECT_EQ(details.worstCount, 1);
    EXPECT_EQ(details.availableYears, (QList<qint64>{2026, 2025}));
    EXPECT_FALSE(details.hasMore);
    EXPECT_TRUE(details.analytics.analyticsAvailable);

    EXPECT_EQ(unwrapDirectorPayload(J(R"({"result":{},"data":{"a":1}})")), J(R"({"a":1})"));
    EXPECT_EQ(unwrapDirectorPayload(J(R"({"result":{}})")), J(R"({"result":{}})"));

    const std::pair<const char*, QList<qint64>> years[] = {
        {R"("2024; 2023, 2024 |2021")", {2024, 2023, 2021}},
        {R"([{"year":2019},2020,"x",0])", {2020, 2019}},
        {"2022", {2022}},
        {"0", {}},
        {"-5", {}},
        {R"("x")", {}}};
    for (const auto& [json, expected] : years) EXPECT_EQ(parseDirectorYears(J(json)), expected) << json;

    struct Derivation {
        const char* json;
        bool hasMore;
        qint64 nextOffset;
        bool available;
    };
    const Derivation derivations[] = {
        {R"({"offset":0,"total":40,"directors":[{},{}]})", true, 2, true},
        {R"({"offset":0,"total":0,"directors":[{}]})", false, 1, true},
        {R"({"has_more":"on","next_offset":30})", true, 30, true},
        {R"({"analytics_available":false,"analytics_unavailable":false})", false, 0, false},
        {R"({"analytics_unavailable":"1"})", false, 0, false},
    };
    for (const Derivation& d : derivations) {
        const DirectorRatingPage p = DirectorRatingPage::fromJson(J(d.json));
        EXPECT_EQ(p.hasMore, d.hasMore) << d.json;
        EXPECT_EQ(p.nextOffset, d.nextOffset) << d.json;
        EXPECT_EQ(p.analytics.analyticsAvailable, d.available) << d.json;
    }
    EXPECT_EQ(DirectorRatingPage::fromJson(J(R"({"analytics_status":" building "})")).analytics.analyticsStatus,
              " building ");
    EXPECT_EQ(DirectorRatingPage::fromJson(Json::object()).analytics.analyticsStatus, "ready");
    EXPECT_TRUE(parseDirectorDiagnostics(J("[1]")).isEmpty());

    DirectorTournamentResult r = DirectorTournamentResult::fromJson(J(R"({"year":2030,"year_from":2019,"year_to":2021})"));
    EXPECT_EQ(r.yearsLabel(), "2019–2021");
    r = DirectorTournamentResult::fromJson(J(R"({"mode":"custom"})"));
    EXPECT_EQ(r.mode, "best");
    EXPECT_EQ(r.yearsLabel(), "Все годы");
}

}  // namespace
}  // namespace quorvinel
