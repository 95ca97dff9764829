// The thread records read from odd server JSON, the reaction set and its
// recount, and the conversation helpers.

#include "core/messages/conversation_utils.h"
#include "core/messages/message_send_support.h"
#include "core/messages/pm_thread_records.h"
#include "core/errors.h"
#include "message_test_support.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <QTimeZone>

using namespace quorvinel;
using test::J;
using test::Q;

namespace {

QList<qint64> idsOf(const QList<PmMessage>& items) {
    QList<qint64> ids;
    for (const PmMessage& m : items) ids << m.id;
    return ids;
}

TEST(PmThreadPageTest, ReadsEveryForm) {
    struct Case {
        const char* json;
        QList<qint64> ids;
        qint64 nextAfterId;
        QList<qint64> deleted;
        std::optional<bool> hasMore;
    };
    const std::vector<Case> cases{
        {R"({"items":[{"id":40},{"id":41}],"next_after_id":0})", {40, 41}, 41, {}, std::nullopt},
        {R"({"items":[{"id":40},{"id":41}],"next_after_id":50})", {40, 41}, 50, {}, std::nullopt},
        {R"([{"id":3},{"id":9},{"id":5}])", {3, 9, 5}, 9, {}, std::nullopt},
        {R"({"messages":[{"id":1},7,"x",null,{"id":2}],"after_id":"1"})", {1, 2}, 2, {}, std::nullopt},
        {R"({"items":[],"deleted_ids":"12, 15;18|x 0 15"})", {}, 0, {12, 15, 18}, std::nullopt},
        {R"({"items":[],"deletedIds":[7,"3",-1,0,7]})", {}, 0, {3, 7}, std::nullopt},
        {R"({"items":{"id":1},"has_more":"YES "})", {}, 0, {}, true},
        {R"({"has_more":"maybe"})", {}, 0, {}, std::nullopt},
        {R"({"hasMore":0})", {}, 0, {}, false},
        {R"("nothing")", {}, 0, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        const PmThreadPage page = PmThreadPage::fromJson(J(c.json));
        EXPECT_EQ(idsOf(page.items), c.ids) << c.json;
        EXPECT_EQ(page.nextAfterId, c.nextAfterId) << c.json;
        EXPECT_EQ(page.deletedIds, c.deleted) << c.json;
        EXPECT_EQ(page.hasMore, c.hasMore) << c.json;
        EXPECT_EQ(page.typing, PmTypingState()) << c.json;
    }
}

TEST(PmMessageTest, MineReadAndMarkers) {
    struct Case {
        const char* json;
        bool mine, read, edited, deleted;
        const char* text;
    };
    const std::vector<Case> cases{
        {R"({"is_mine":1,"folder":"inbox"})", false, false, false, false, ""},
        {R"({"is_mine":true})", true, false, false, false, ""},
        {R"({"is_mine":false,"folder":"sent"})", true, false, false, false, ""},
        {R"({"folder":"outbox"})", true, false, false, false, ""},
        {R"({"pm_read":"1"})", false, true, false, false, ""},
        {R"({"pm_read":1})", false, true, false, false, ""},
        {R"({"pm_read":"2"})", false, false, false, false, ""},
        {R"({"pm_read":true})", false, false, false, false, ""},
        {R"({"pm_read":"true"})", false, false, false, false, ""},
        {R"({"text":"привет<!--pm_edited-->"})", false, false, true, false, "привет"},
        {R"({"text":"<!--pm_deleted-->a<!--pm_edited-->b<!--pm_edited-->"})", false, false, true, true, "ab"},
    };
    for (const Case& c : cases) {
        const PmMessage m = PmMessage::fromJson(J(c.json));
        EXPECT_EQ(m.isMine, c.mine) << c.json;
        EXPECT_EQ(m.isRead, c.read) << c.json;
        EXPECT_EQ(m.isEdited, c.edited) << c.json;
        EXPECT_EQ(m.isDeleted, c.deleted) << c.json;
        EXPECT_EQ(m.text, Q(c.text)) << c.json;
    }
    // Odd dates never fail the message.
    for (const char* date : {R"({"date":0})", R"({"date":1000000000000})", R"({"date":"x"})"}) {
        EXPECT_EQ(PmMessage::fromJson(J(date)).id, 0) << date;
    }
    EXPECT_EQ(PmMessage::fromJson(J(R"({"date":1700000000})")).date.toSecsSinceEpoch(), 1700000000);
}

TEST(PmMessageTest, ReactionsAndChangeSignature) {
    const PmMessage m = PmMessage::fromJson(
        J(R"({"id":5,"date":100,"myReaction":"love","reactions":{"like":2,"heart":"1","bogus":3,"fire":0}})"));
    EXPECT_EQ(m.myReaction, u"heart");
    ASSERT_EQ(m.reactions.size(), 2);
    EXPECT_EQ(m.reactions[0], (MessageReaction{"heart", Q("\u2764\ufe0f"), 1, true}));
    EXPECT_EQ(m.reactions[1].key, u"like");

    PmMessage copy = m;
    EXPECT_EQ(copy.changeSignature(), m.changeSignature());
    // Each field the screen shows changes the signature; the order of the
    // reactions as received does not.
    const std::vector<std::function<void(PmMessage&)>> changes{
        [](PmMessage& x) { x.isRead = true; },
        [](PmMessage& x) { x.isEdited = true; },
        [](PmMessage& x) { x.isDeleted = true; },
        [](PmMessage& x) { x.date = x.date.addMSecs(1); },
        [](PmMessage& x) { x.myReaction = QStringLiteral("like"); },
        [](PmMessage& x) { x.reactions[1].count = 3; },
        [](PmMessage& x) { x.reactions[0].mine = false; },
        [](PmMessage& x) { x.text = QStringLiteral("x"); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        PmMessage changed = m;
        changes[i](changed);
        EXPECT_NE(changed.changeSignature(), m.changeSignature()) << i;
    }
    std::swap(copy.reactions[0], copy.reactions[1]);
    EXPECT_EQ(copy.changeSignature(), m.changeSignature());
    EXPECT_EQ(pmListSignature({m, m}), m.changeSignature() + "||" + m.changeSignature());
}

TEST(PmTypingStateTest, ExpiryFromTheServersClock) {
    test::FakeClock clock;
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(clock::nowMs());
    struct Case {
        const char* json;
        bool typing;
        std::optional<qint64> expiresInSeconds;
    };
    const std::vector<Case> cases{
        {R"({"is_typing":true,"server_time":1000,"expires_at":1100})", true, 30},
        {R"({"is_typing":true,"server_time":1000,"expires_at":1004})", true, 4},
        {R"({"is_typing":true,"server_time":1000,"expires_at":990})", false, 0},
        {R"({"is_typing":true})", true, std::nullopt},
        {R"({"is_typing":1})", true, std::nullopt},
        {R"({"is_typing":"1"})", true, std::nullopt},
        {R"({"is_typing":"true"})", false, std::nullopt},
        {R"({"is_typing":null,"typing":1})", true, std::nullopt},
        {R"({"typing":2})", false, std::nullopt},
    };
    for (const Case& c : cases) {
        const PmTypingState state = PmTypingState::fromJson(J(c.json));
        EXPECT_EQ(state.isTyping, c.typing) << c.json;
        ASSERT_EQ(state.expiresAt.has_value(), c.expiresInSeconds.has_value()) << c.json;
        if (c.expiresInSeconds) EXPECT_EQ(now.secsTo(*state.expiresAt), *c.expiresInSeconds) << c.json;
    }
    // Without the server's time the expiry is the instant itself.
    const qint64 later = now.toSecsSinceEpoch() + 60;
    const PmTypingState absolute =
        PmTypingState::fromJson(J(QStringLiteral(R"({"is_typing":true,"expires_at":%1,"peer_id":"4","name":"Аня",
                                                     "updated_at":5})").arg(later).toUtf8().constData()));
    EXPECT_TRUE(absolute.isTyping);
    EXPECT_EQ(absolute.expiresAt->toSecsSinceEpoch(), later);
    EXPECT_EQ(absolute.userId, 4);
    EXPECT_EQ(absolute.name, Q("Аня"));
    EXPECT_EQ(absolute.updatedAt->toSecsSinceEpoch(), 5);
}

TEST(PmThreadPageTest, OptionalBool) {
    const std::vector<std::pair<const char*, std::optional<bool>>> cases{
        {"null", std::nullopt}, {"true", true},        {"false", false},   {"0", false},
        {"2.5", true},          {"\" Yes \"", true},   {"\"NO\"", false},  {"\"1\"", true},
        {"\"0\"", false},       {"\"y\"", std::nullopt}, {"[1]", std::nullopt},
    };
    for (const auto& [json, expected] : cases) EXPECT_EQ(parseOptionalBool(J(json)), expected) << json;
}

TEST(ReactionKeyTest, AliasesAndEmoji) {
    const std::vector<std::pair<const char*, const char*>> cases{
        {"\u2764\ufe0f", "heart"}, {"\u2764", "heart"}, {" LOVE ", "heart"}, {"👍", "like"}, {"thumbsup", "like"},
        {"up", "like"},           {"😀", "smile"},     {"laugh", "smile"},  {"shock", "wow"}, {"support", "handshake"},
        {"down", "dislike"},      {"cute", "hug"},     {"Fire", "fire"},    {"ok", "ok"},     {"none", ""},
        {"NULL", ""},             {"0", ""},           {"", ""},            {"🙂", ""},       {"star", ""},
    };
    for (const auto& [text, key] : cases) EXPECT_EQ(normalizeReactionKey(Q(text)), Q(key)) << text;
    EXPECT_EQ(normalizeReactionKey(J("null")), QString());
    EXPECT_EQ(readOwnReactionKey(J(R"({"my_reaction":null,"selected_reaction":"👎"})")), u"dislike");
    EXPECT_EQ(readOwnReactionKey(J(R"({"mine_reaction":"what"})")), QString());
    EXPECT_EQ(ReactionOption::all().size(), 9);
    EXPECT_EQ(ReactionOption::all().last().label, Q("Милота"));
}

QStringList summaryOf(const QList<MessageReaction>& list) {
    QStringList out;
    for (const MessageReaction& r : list) {
        out << r.key + ":" + QString::number(r.count) + (r.mine ? "*" : "") + (r.emoji == reactionEmojiFor(r.key) ? "" : "!");
    }
    return out;
}

TEST(MessageReactionsTest, ReadEveryForm) {
    struct Case {
        const char* json;
        const char* own;
        QStringList expected;
    };
    const std::vector<Case> cases{
        {R"([{"key":"hug","count":2},{"reaction":"👍","total":"3","my":"yes","emoji":"X"},{"key":"x","count":4},
            {"key":"fire","count":0}])", "", {"like:3*", "hug:2"}},
        {R"(["fire","❤","fire","bogus"])", "fire", {"heart:1", "fire:1*", "fire:1*"}},
        {R"({"wow":"2","ok":"x","heart":1})", "heart", {"heart:1*", "wow:2"}},
        {R"("like")", "", {}},
        {R"([{"key":"like","count":2000000000}])", "", {"like:1073741824"}},
    };
    for (const Case& c : cases) EXPECT_EQ(summaryOf(readMessageReactions(J(c.json), Q(c.own))), c.expected) << c.json;
}

TEST(MessageReactionsTest, ApplyChange) {
    const QList<MessageReaction> held{{"like", "👍", 2, true}, {"heart", "?", 1, false}, {"", "", 5, false},
                                      {"fire", "🔥", 0, false}};
    struct Case {
        const char* newKey;
        const char* oldKey;
        QStringList expected;
    };
    const std::vector<Case> cases{
        {"", "like", {"heart:1", "like:1"}},       // taken back
        {"heart", "like", {"heart:2*", "like:1"}},  // moved
        {"hug", "heart", {"like:2", "hug:1*"}},     // old one at 1 goes away
        {"fire", "", {"heart:1", "like:2", "fire:1*"}},
        {"", "", {"heart:1", "like:2"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(summaryOf(applyReactionChange(Q(c.newKey), Q(c.oldKey), held)), c.expected) << c.newKey << c.oldKey;
    }
}

TEST(ConversationUtilsTest, ActiveFrameKey) {
    test::FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(12, 0)));
    const auto profile = [](qint64 group, bool decor, std::optional<QString> frame, std::optional<QString> rank,
                            std::optional<qint64> month) {
        UserProfile p;
        p.groupId = group;
        p.decorActive = decor;
        p.frameKey = frame;
        p.rankFrameKey = rank;
        p.rankFrameMonth = month;
        return p;
    };
    EXPECT_EQ(activeFrameKey(profile(1, false, "gold", std::nullopt, std::nullopt)), u"gold");
    EXPECT_EQ(activeFrameKey(profile(4, false, "gold", "rank1", 202403)), u"rank1");
    EXPECT_EQ(activeFrameKey(profile(4, true, "gold", "rank1", 202403)), u"gold");
    EXPECT_EQ(activeFrameKey(profile(4, true, " NONE ", "rank1", 202403)), std::nullopt);
    EXPECT_EQ(activeFrameKey(profile(4, true, "null", "rank1", 202403)), u"rank1");
    EXPECT_EQ(activeFrameKey(profile(4, true, std::nullopt, "rank1", 202402)), std::nullopt);
    EXPECT_EQ(activeFrameKey(profile(4, false, "gold", std::nullopt, std::nullopt)), std::nullopt);
}

TEST(ConversationUtilsTest, LayoutAndPresence) {
    EXPECT_FALSE(isWideLandscape({1000, 700}, 519.9));
    EXPECT_TRUE(isWideLandscape({1000, 700}, 520));
    EXPECT_FALSE(isWideLandscape({700, 1000}, 700));
    EXPECT_TRUE(isWideLandscape({1280, 820}));
    EXPECT_EQ(conversationRailWidth({500, 800}), 76);
    EXPECT_DOUBLE_EQ(conversationRailWidth({600, 400}), 204);
    EXPECT_EQ(conversationRailWidth({530, 400}), 188);
    EXPECT_EQ(conversationRailWidth({2000, 900}), 260);

    test::FakeClock clock;
    UserProfile p;
    EXPECT_FALSE(isOnlineNow(p));
    p.lastSeenAt = QDateTime::fromMSecsSinceEpoch(clock::nowMs()).addSecs(-9 * 60);
    EXPECT_TRUE(isOnlineNow(p));
    p.lastSeenAt = p.lastSeenAt->addSecs(-60);
    EXPECT_FALSE(isOnlineNow(p));
    p.lastSeenAt = QDateTime::fromMSecsSinceEpoch(clock::nowMs()).addSecs(90);
    EXPECT_TRUE(isOnlineNow(p)) << "seen ahead of this clock";
    p.isOnline = true;
    EXPECT_TRUE(isOnlineNow(p));
}

TEST(ConversationUtilsTest, Labels) {
    test::FakeClock clock(QDateTime(QDate(2024, 1, 2), QTime(0, 0, 30)));
    EXPECT_EQ(messageDayLabel(QDateTime(QDate(2024, 1, 1), QTime(23, 59)), "ru"), Q("Вчера"));
    EXPECT_EQ(messageDayLabel(QDateTime(QDate(2024, 1, 2), QTime(0, 0)), "en"), Q("Сегодня"));
    EXPECT_EQ(messageDayLabel(QDateTime(QDate(2023, 12, 31), QTime(10, 0)), "ru"), Q("31 декабря 2023"));
    EXPECT_EQ(messageDayLabel(QDateTime(QDate(2023, 12, 31), QTime(10, 0)), "UK"), Q("31 грудня 2023"));
    EXPECT_EQ(messageDayLabel(QDateTime(QDate(2023, 12, 31), QTime(10, 0)), "en"), Q("31 December 2023"));
    EXPECT_EQ(messageMonthName(13, "ru"), QString());
    EXPECT_EQ(messageMonthName(0, "en"), QString());
    EXPECT_EQ(formatClockTime(QDateTime(QDate(2024, 1, 2), QTime(7, 3))), u"07:03");
    EXPECT_EQ(formatClockTime(QDateTime(QDate(2024, 1, 2), QTime(0, 0))), u"00:00");
    // A time given in another zone keeps its own fields: one of the two
    // offsets differs from this machine's, so a conversion would show.
    for (const int offset : {5 * 3600, -7 * 3600}) {
        EXPECT_EQ(formatClockTime(QDateTime(QDate(2024, 1, 2), QTime(7, 3), QTimeZone(offset))), u"07:03") << offset;
    }
    EXPECT_EQ(formatConversationTime(QDateTime(QDate(2024, 1, 2), QTime(9, 5))), u"09:05");
    EXPECT_EQ(formatConversationTime(QDateTime(QDate(2023, 11, 7), QTime(9, 5))), u"07.11");
    for (const int months : {2, 12, 0}) EXPECT_EQ(messageRetentionLabel(months), Q("Не удалять")) << months;
    EXPECT_EQ(messageRetentionLabel(3), Q("Старше 3 месяцев"));
}

TEST(ConversationUtilsTest, DayLabelsCountCalendarDaysAcrossDaylightSaving) {
    // Central Europe moves the clocks forward on 31 March 2024: the day has
    // 23 hours, so dividing by 24 h puts a message of the 30th at 0:30 one
    // day back.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    {
        test::FakeClock clock(QDateTime(QDate(2024, 4, 1), QTime(0, 10)));
        EXPECT_EQ(messageDayLabel(QDateTime(QDate(2024, 3, 31), QTime(0, 30)), "ru"), Q("Вчера"));
        EXPECT_EQ(messageDayLabel(QDateTime(QDate(2024, 3, 30), QTime(23, 30)), "ru"), Q("30 марта"));
    }
    qunsetenv("TZ");
    tzset();
}

struct Row {
    qint64 id;
    QString tag;
    qint64 rowId() const { return id; }
    bool operator==(const Row&) const = default;
};

TEST(ConversationUtilsTest, MergeConversationPage) {
    const QList<Row> held{{1, "a"}, {2, "b"}, {3, "c"}};
    EXPECT_EQ(mergeConversationPage(held, {{2, "B"}, {4, "d"}}), (QList<Row>{{1, "a"}, {2, "B"}, {3, "c"}, {4, "d"}}));
    EXPECT_EQ(mergeConversationPage(held, {}), held);
    QList<Row> full;
    for (qint64 id = 1; id <= 120; ++id) full << Row{id, "x"};
    const QList<Row> merged = mergeConversationPage(full, {{150, "new"}, {5, "y"}});
    ASSERT_EQ(merged.size(), 100);
    EXPECT_EQ(merged[4].tag, u"x");  // stopped at the first new row
    EXPECT_EQ(merged.last().id, 100);
}

TEST(ConversationUtilsTest, AttachmentMessageAndTransientErrors) {
    PmAttachment image;
    image.kind = PmAttachmentKind::Image;
    image.url = QStringLiteral("https://x.invalid/a.png");
    const QString one = composeAttachmentMessage({image}, QStringLiteral("  hi "));
    EXPECT_TRUE(one.startsWith(u"[[[PM_ATTACHMENT]]]{"));
    EXPECT_TRUE(one.endsWith(u"[[[/PM_ATTACHMENT]]]\nhi"));
    const QString two = composeAttachmentMessage({image, image}, QStringLiteral(" "));
    EXPECT_TRUE(two.startsWith(u"[[[PM_ATTACHMENT]]]["));
    EXPECT_TRUE(two.endsWith(u"]"));
    PmAttachment empty;
    empty.kind = PmAttachmentKind::AnimeRecommendation;
    EXPECT_THROW(composeAttachmentMessage({}, {}), PreconditionError);
    EXPECT_THROW(composeAttachmentMessage({empty}, {}), PreconditionError);

    const auto fail = [](auto error) { return std::make_exception_ptr(error); };
    EXPECT_TRUE(isTransientNetworkError(fail(TimeoutException("x"))));
    EXPECT_TRUE(isTransientNetworkError(fail(MessageException("SocketException: reset"))));
    EXPECT_TRUE(isTransientNetworkError(fail(MessageException("Connection Reset by peer"))));
    EXPECT_FALSE(isTransientNetworkError(fail(MessageException(Q("Не удалось отправить сообщение")))));
    EXPECT_FALSE(isTransientNetworkError(nullptr));
}

}  // namespace
