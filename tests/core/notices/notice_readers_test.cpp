#include "core/errors.h"
#include "core/notices/app_notices_api.h"
#include "core/notices/notice_dialog_content.h"
#include "core/notices/notice_readers.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

Json parse(const char* text) { return Json::parse(text); }

TEST(NoticeIdsTest, EveryPlaceThatMayHoldIdsIsRead) {
    struct Case {
        const char* value;  // JSON
        QList<qint64> ids;
    };
    const Case cases[] = {
        {R"(12)", {12}},
        {R"("12")", {12}},
        {R"(" 12 ")", {12}},
        {R"("x")", {}},
        {R"("12,13")", {12, 13}},
        {R"("4, 5")", {4, 5}},
        {R"("[1,2]")", {1, 2}},
        {R"("[4,5]")", {4, 5}},
        {R"("[\"6\", 7, \"x\"]")", {6, 7}},
        {R"("[1,2")", {2}},  // broken JSON read as text: "[1" and "2"
        {R"("null")", {}},
        {R"(null)", {}},
        {R"("-3")", {}},
        {R"("abc")", {}},
        {R"(0)", {}},
        {R"(4.0)", {}},
        {R"([3, "3", [4, "5,6"], null, -1])", {3, 4, 5, 6}},
        {R"("{\"a\": 1}")", {}},
        {R"("")", {}},
    };
    for (const Case& c : cases) {
        QList<qint64> ids;
        addNoticeIdsFrom(parse(c.value), ids);
        EXPECT_EQ(ids, c.ids) << c.value;
    }
}

TEST(NoticePayloadTest, MapsAndJsonTextRead) {
    struct Case {
        const char* notice;
        const char* payload;
    };
    const Case cases[] = {
        {R"({"payload": {"a": 1}})", R"({"a": 1})"},
        {R"({"payload": "{\"a\": 1}"})", R"({"a": 1})"},
        {R"({"payload": "[1]"})", R"({})"},
        {R"({"payload": "{broken"})", R"({})"},
        {R"({"payload": "null"})", R"({})"},
        {R"({"payload": 5})", R"({})"},
        {R"({})", R"({})"},
    };
    for (const Case& c : cases) EXPECT_EQ(noticePayloadMap(parse(c.notice)), parse(c.payload)) << c.notice;

    EXPECT_EQ(noticeMapValue(parse(R"({"a": 1})")), parse(R"({"a": 1})"));
    EXPECT_EQ(noticeMapValue(parse(R"(" {\"b\": 2} ")")), parse(R"({"b": 2})"));
    for (const char* none : {R"("")", R"("NULL")", R"(null)", R"("[1]")", R"(7)", R"("{x")"}) {
        EXPECT_FALSE(noticeMapValue(parse(none))) << none;
    }
}

TEST(NoticeNormalizeTest, TargetsFromTheManyKeys) {
    struct Case {
        const char* name;
        const char* notice;
        const char* kind;  // "" when no target is resolved
        qint64 targetId;
        bool hasTarget;
    };
    const Case cases[] = {
        {"material type with the notice's own id", R"({"id": 42, "material_type": "news_post"})", "anime", 42, true},
        {"type is not a kind key", R"({"id": 42, "type": "news_post"})", "", 42, false},
        {"admin notice of that form is info", R"({"id": 42, "type": "news_post", "admin_notice": "1"})", "info", 42, false},
        {"post id wins over profile", R"({"material_type": "profile", "post_id": 10})", "anime", 10, true},
        {"user post id makes a user post",
         R"({"material_type": "profile", "post_id": 10, "user_post_id": 5})", "user_post", 5, true},
        {"payload as JSON text", R"({"payload": "{\"material_type\": \"chat\", \"chat_id\": \"77\"}"})", "chat", 77, true},
        {"payload null text ignored", R"({"id": 3, "type": "achievement", "payload": "null"})", "", 3, false},
        {"open action without id", R"({"action": "open-feed"})", "feed", 0, true},
        {"profile from target user", R"({"action": "open_profile", "target_user_id": 9})", "profile", 9, true},
        {"data inside payload read in turn",
         R"({"payload": {"data": {"material_type": "user_post", "material_id": 8}}})", "user_post", 8, true},
        {"admin info without kind or id", R"({"id": 5, "type": "admin_info"})", "info", 5, false},
    };
    for (const Case& c : cases) {
        const Json normalized = normalizeNotice(parse(c.notice));
        EXPECT_EQ(noticeTargetKind(normalized), QString::fromUtf8(c.kind)) << c.name;
        EXPECT_EQ(noticeTargetId(normalized), c.targetId) << c.name;
        EXPECT_EQ(noticeHasTarget(parse(c.notice)), c.hasTarget) << c.name;
    }
    const Json resolved = normalizeNotice(parse(R"({"id": 42, "material_type": "news_post", "admin_notice": "true"})"));
    EXPECT_EQ(resolved["type"], "admin_info");
    EXPECT_EQ(resolved["notice_type"], "admin_info");
    EXPECT_EQ(resolved["admin_notice"], "true");
    EXPECT_EQ(resolved["post_id"], "42");
    EXPECT_EQ(resolved["action"], "open_anime");
    EXPECT_EQ(normalizeNotice(parse(R"({"material_type": "anime", "material_id": 1})"))["admin_notice"], 1);
}

TEST(NoticeRouteTest, ScreensAndTitles) {
    using Screen = NoticeTargetRoute::Screen;
    struct Case {
        const char* notice;
        std::optional<NoticeTargetRoute> route;
    };
    const Case cases[] = {
        {R"({"material_type": "news", "material_id": 4})", NoticeTargetRoute{Screen::SitePost, 4, {}}},
        {R"({"material_type": "user_post", "material_id": 6})", NoticeTargetRoute{Screen::UserPost, 6, {}}},
        {R"({"material_type": "profile", "material_id": 3})", NoticeTargetRoute{Screen::PublicProfile, 3, {}}},
        {R"({"material_type": "chat", "chat_id": 8, "title": " Клуб "})", NoticeTargetRoute{Screen::GroupChat, 8, "Клуб"}},
        {R"({"material_type": "chat", "chat_id": 8, "chat_title": "Свой", "title": "Другой"})",
         NoticeTargetRoute{Screen::GroupChat, 8, "Свой"}},
        {R"({"material_type": "chat", "chat_id": 8})", NoticeTargetRoute{Screen::GroupChat, 8, "Беседа"}},
        {R"({"material_type": "feed"})", NoticeTargetRoute{Screen::UsersFeed, 0, {}}},
        {R"({"id": 2, "type": "achievement"})", std::nullopt},
        {R"({"material_type": "quiz", "material_id": 2})", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(noticeTargetRoute(parse(c.notice)), c.route) << c.notice;
}

TEST(NoticeDialogContentTest, GeneralAndMonthRank) {
    const NoticeDialogContent plain = buildNoticeDialog(parse(R"({"id": 3, "type": "achievement", "title": "  "})"));
    EXPECT_EQ(plain.title, "Новое уведомление");
    EXPECT_EQ(plain.body, "У вас есть новое системное уведомление.");
    EXPECT_EQ(plain.bullets, QStringList{"Откройте приложение, чтобы увидеть подробности."});
    EXPECT_EQ(plain.buttonLabel, "Понятно");
    EXPECT_EQ(plain.icon, "bell");

    const NoticeDialogContent target =
        buildNoticeDialog(parse(R"({"id": 3, "title": " Новость ", "body": "Текст", "material_type": "news", "material_id": 9})"));
    EXPECT_EQ(target.title, "Новость");
    EXPECT_EQ(target.buttonLabel, "Открыть");
    EXPECT_EQ(target.bullets, (QStringList{"Откроется выбранное аниме или новость.",
                                           "Нажмите кнопку ниже, чтобы перейти к материалу."}));

    const NoticeDialogContent second = buildNoticeDialog(parse(R"({"type": "month_rank_result", "position": "2"})"));
    EXPECT_EQ(second.kicker, "Топ-2");
    EXPECT_EQ(second.highlight, "Место в рейтинге: #2");
    EXPECT_EQ(second.buttonLabel, "Супер");
    EXPECT_EQ(second.icon, "trophy");
    const NoticeDialogContent none = buildNoticeDialog(parse(R"({"type": "month_rank_result", "position": 0})"));
    EXPECT_EQ(none.kicker, "Месячный рейтинг");
    EXPECT_TRUE(none.highlight.isEmpty());
    EXPECT_EQ(buildMonthRankNoticeContent(7).kicker, "Месячный рейтинг");
    EXPECT_TRUE(buildMonthRankNoticeContent(7).body.contains("#7"));
}

TEST(NoticeKindsTest, DesktopKindsAndTheirPayloadIds) {
    struct Case {
        const char* notice;
        bool newEpisode, evening, tournament;
    };
    const Case cases[] = {
        {R"({"type": " New_Episode "})", true, false, false},
        {R"({"type": "release"})", true, false, false},
        {R"({"payload": {"type": "anime_release"}})", true, false, false},
        {R"({"payload": {"notice_type": "evening_open"}})", false, true, false},
        {R"({"payload": "{\"type\": \"new_episode\"}"})", false, false, false},  // map payloads only
        {R"({"type": "admin_info", "payload": {"type": "new_episode"}})", false, false, false},
        {R"({"type": "TOURNAMENT_ROUND"})", false, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isNewEpisodeNotice(parse(c.notice)), c.newEpisode) << c.notice;
        EXPECT_EQ(isEveningOpenNotice(parse(c.notice)), c.evening) << c.notice;
        EXPECT_EQ(isTournamentRoundNotice(parse(c.notice)), c.tournament) << c.notice;
    }
    EXPECT_EQ(noticeAnimeId(parse(R"({"payload": "{\"post_id\": \"101\"}", "post_id": 5})")), 101);
    EXPECT_EQ(noticeAnimeId(parse(R"({"target_id": 6})")), 6);
    EXPECT_EQ(newEpisodeToastPayload(parse(R"({"type": "new_episode"})"), 12), "notice:12");
    EXPECT_EQ(newEpisodeToastPayload(parse(R"({"post_id": 44})"), 12), "anime:44");
    EXPECT_EQ(noticeEveningChatId(parse(R"({"payload": {"material_id": 9}, "chat_id": 3})")), 9);
    EXPECT_EQ(noticeEveningChatId(parse(R"({"payload": "{\"chat_id\": 9}", "chat_id": 3})")), 3);
    const NoticeTournamentTarget round = noticeTournamentTarget(parse(R"({"payload": {"tournament_id": 5}, "round_no": "2"})"));
    EXPECT_EQ(round.tournamentId, 5);
    EXPECT_EQ(round.round, 2);
    EXPECT_EQ(noticeIdOf(parse(R"({"id": "17"})")), 17);
    EXPECT_EQ(noticeIdOf(parse(R"({"id": "x"})")), 0);
}

// The title of a new-episode notice: the first positive id, in the payload
// (a map or JSON text) before the notice; zeros, blanks and words give way.
TEST(NoticePostIdTest, TheFirstPositiveIdWins) {
    struct Case {
        const char* notice;
        qint64 postId;
    };
    const Case cases[] = {
        {R"({"payload": {"post_id": 101, "target_id": 5}, "post_id": 6})", 101},
        {R"({"payload": {"post_id": 0, "target_id": 55}})", 55},
        {R"({"payload": {"post_id": "", "material_id": "9"}, "post_id": 4})", 9},
        {R"({"payload": {"post_id": "abc", "target_id": -3}, "post_id": "0", "target_id": 8})", 8},
        {R"({"payload": "{\"post_id\": 0, \"target_id\": 12}"})", 12},
        {R"({"payload": {"post_id": null}, "post_id": 7})", 7},
        {R"({"payload": {"post_id": 0}, "post_id": 0})", 0},
    };
    for (const Case& c : cases) {
        const Json notice = parse(c.notice);
        EXPECT_EQ(noticeAnimeId(notice), c.postId) << c.notice;
        const QString payload = c.postId > 0 ? QStringLiteral("anime:%1").arg(c.postId) : QStringLiteral("notice:3");
        EXPECT_EQ(newEpisodeToastPayload(notice, 3), payload) << c.notice;
    }
}

TEST(AppNoticesReplyTest, ItemsFromResultOrTheReplyAndOnlyExactSuccess) {
    struct Case {
        const char* reply;
        int count;
    };
    const Case cases[] = {
        {R"({"status": "success", "result": {"items": [{"id": 1}, 5, {"id": 2}]}})", 2},
        {R"({"status": "success", "result": [1], "items": [{"id": 1}]})", 1},
        {R"({"status": "success", "items": [{"id": 1}]})", 1},
        {R"({"status": "success", "result": {"items": {"id": 1}}})", 0},
        {R"({"status": "success", "result": {"items": "[]"}})", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(appNoticesFromReply(parse(c.reply)).size(), c.count) << c.reply;

    for (const auto& [reply, message] : {std::pair{R"({"status": "ok", "result": {"items": []}})", "Не удалось получить уведомления"},
                                         std::pair{R"({"status": "error", "message": "Нет доступа"})", "Нет доступа"}}) {
        try {
            appNoticesFromReply(parse(reply));
            ADD_FAILURE() << reply;
        } catch (const MessageException& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(message));
        }
    }
}

TEST(AppNoticesMarkTest, IdListOrderRepeatsAndCap) {
    EXPECT_EQ(noticeIdsToMark(5, {5, 0, -1, 6, 6, 7}), (QList<qint64>{5, 6, 7}));
    EXPECT_EQ(noticeIdsToMark(0, {3}), QList<qint64>{3});
    EXPECT_TRUE(noticeIdsToMark(0, {}).isEmpty());
    QList<qint64> many;
    for (qint64 id = 2; id <= 80; ++id) many << id;
    const QList<qint64> capped = noticeIdsToMark(1, many);
    ASSERT_EQ(capped.size(), 50);
    EXPECT_EQ(capped.first(), 1);
    EXPECT_EQ(capped.last(), 50);
}

}  // namespace
}  // namespace quorvinel
