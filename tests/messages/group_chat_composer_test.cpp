// What group chat members see and do around their messages: the rows and
// day labels, the bubble's rules, excerpts, reactions with their rollback,
// the composer's rules and its edit path, and the outgoing queue with the
// search for the server's copy of a lost send.

#include "../core/messages/conversation_test_support.h"
#include "core/composer/format_menu_state.h"
#include "core/decorations/profile_decor_catalog.h"
#include "core/errors.h"
#include "core/messages/conversations_store.h"
#include "core/messages/open_conversations.h"
#include "core/texts/translate.h"
#include "group_chat_fake_server.h"
#include "messages/group_chat/group_chat_bubble_rules.h"
#include "messages/group_chat/group_chat_rows.h"
#include "support/fake_clock.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <deque>
#include <map>
#include <memory>

using namespace quorvinel;
using namespace std::chrono_literals;
using test::FakeGroupChatServer;
using test::runTask;

namespace {

struct Dated {
    QDateTime date;
};

QList<Dated> dated(std::initializer_list<QDateTime> dates) {
    QList<Dated> out;
    for (const QDateTime& d : dates) out << Dated{d};
    return out;
}

QDateTime at(int y, int mo, int d, int h, int mi = 0, int s = 0) { return QDateTime(QDate(y, mo, d), QTime(h, mi, s)); }

TEST(DayBoundaryTest, DayGroupStartIndexAcrossMidnightAndYears) {
    // Newest first: two messages of 1 Jan 2025 around midnight's other side,
    // then 31 Dec 2024 twice, then 30 Dec.
    const QList<Dated> list = dated({at(2025, 1, 1, 0, 5), at(2025, 1, 1, 0, 0), at(2024, 12, 31, 23, 59, 59),
                                     at(2024, 12, 31, 8), at(2024, 12, 30, 12)});
    const auto dateOf = [](const Dated& d) { return d.date; };
    struct Case {
        qsizetype index;
        bool top;
        qsizetype expected;
    };
    const Case cases[] = {{0, false, 1}, {1, false, 1}, {2, false, 3}, {3, false, 3}, {4, false, 4},
                          {0, true, 0},  {1, true, 0},  {3, true, 2},  {-5, false, 1}, {99, true, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(dayGroupStartIndex(list, c.index, dateOf, c.top), c.expected) << c.index << ' ' << c.top;
        // The header row is where the day boundary is.
        const qsizetype header = dayGroupStartIndex(list, c.index, dateOf, c.top);
        EXPECT_TRUE(isDayBoundary(list, header, dateOf, c.top)) << c.index;
    }
    EXPECT_EQ(dayGroupStartIndex(QList<Dated>{}, 3, dateOf, false), 0);
}

TEST(GroupChatRowsTest, FloatingLabelHidesWhileTheHeaderStillShows) {
    const QList<ListItemPosition> items = {{0, 0.0, 0.3}, {1, 0.3, 0.7}, {2, 0.7, 1.05}};
    ASSERT_TRUE(farthestItem(items));
    EXPECT_EQ(farthestItem(items)->index, 2);
    EXPECT_TRUE(dayHeaderShown(items, 2));
    EXPECT_FALSE(dayHeaderShown({{0, 0.0, 0.3}, {2, 0.7, 1.1}}, 2));
    EXPECT_FALSE(dayHeaderShown(items, 5));  // not in view
    // Equal edges: the first reported wins.
    EXPECT_EQ(farthestItem({{4, 0.1, 0.9}, {5, 0.2, 0.9}})->index, 4);
    EXPECT_FALSE(farthestItem({}));
}

GroupChatMessage composerMsg(qint64 id, QString text = QStringLiteral("hi"), qint64 user = 2) {
    GroupChatMessage m;
    m.id = id;
    m.chatId = 40;
    m.userId = user;
    m.userName = QStringLiteral("newnick");
    m.text = std::move(text);
    m.date = at(2024, 3, 5, 11, 30);
    return m;
}

TEST(GroupChatBubbleTest, WidthsBadgesAspectsAndRankFrames) {
    struct Width {
        double wanted, available, expected;
    };
    for (const Width& w : {Width{500, 1000, 340}, Width{120, 1000, 120}, Width{500, 200, 200}, Width{-5, 300, 0},
                           Width{std::nan(""), 300, 0}, Width{100, -1, 0}, Width{1e9, INFINITY, 0}}) {
        EXPECT_DOUBLE_EQ(groupBubbleFrameWidth(w.wanted, w.available), w.expected) << w.wanted << ' ' << w.available;
    }
    EXPECT_EQ(authorBadgeLabel(1), u"Админ");
    for (const qint64 g : {0, 2, 4, -1}) EXPECT_EQ(authorBadgeLabel(g), QString()) << g;
    EXPECT_EQ(systemMessageKey(42), u"msg_42");
    EXPECT_DOUBLE_EQ(attachmentPhotoAspect(0, 0), 280.0 / 180.0);
    EXPECT_DOUBLE_EQ(attachmentPhotoAspect(100, 1000), 0.7);
    EXPECT_DOUBLE_EQ(attachmentPhotoAspect(5000, 100), 2.0);
    EXPECT_DOUBLE_EQ(attachmentPhotoAspect(400, 300), 400.0 / 300.0);

    GroupChatMessage m = composerMsg(5);
    m.rankFrameKey = QStringLiteral("rank_gold");
    m.rankFrameYm = 202403;
    EXPECT_EQ(authorFrameKey(m, 202403), u"rank_gold");
    EXPECT_FALSE(authorFrameKey(m, 202404));  // only in its own month
    m.profileFrameKey = QStringLiteral("sakura");
    EXPECT_EQ(authorFrameKey(m, 202404), u"sakura");
    m.profileFrameKey = QStringLiteral("none");
    EXPECT_FALSE(authorFrameKey(m, 202312));

    m.editedAt = 1;
    EXPECT_TRUE(groupMessageMetaText(m).endsWith(u" · изменено")) << groupMessageMetaText(m).toStdString();
    m.editedAt = 0;
    EXPECT_FALSE(groupMessageMetaText(m).contains(u"изменено"));
}

TEST(GroupChatBubbleTest, SystemMessagesNamesAndEscaping) {
    GroupChatMessage m = composerMsg(9, QStringLiteral("ignored"), 5);
    m.isSystem = true;
    m.userName = QStringLiteral("<b>Боб</b> & Co");
    m.forwardFromMsgId = 1;
    m.forwardFromUserId = 7;
    QHash<qint64, QString> names;
    std::optional<QString> line = systemEventLine(m, names);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->contains(u"&lt;b&gt;Боб&lt;/b&gt; &amp; Co")) << line->toStdString();
    EXPECT_FALSE(line->contains(u"<b>Боб"));
    EXPECT_TRUE(line->contains(u" добавил "));
    EXPECT_TRUE(line->contains(u"пользователя"));
    EXPECT_TRUE(line->contains(u"href=\"user:5\""));
    names.insert(7, QStringLiteral("عليّ"));  // a right-to-left name
    line = systemEventLine(m, names);
    EXPECT_TRUE(line->contains(u"عليّ"));
    EXPECT_TRUE(line->contains(u"href=\"user:7\""));
    m.forwardFromMsgId = 2;
    EXPECT_TRUE(systemEventLine(m, names)->contains(u" исключил "));

    // No event: the stripped text, or nothing.
    for (const auto& [code, target] : {std::pair{3, 7}, std::pair{1, 0}}) {
        m.forwardFromMsgId = code;
        m.forwardFromUserId = target;
        EXPECT_FALSE(systemEventLine(m, names)) << code;
    }
    m.text = QStringLiteral("<p>Беседа &amp; правила</p>");
    EXPECT_EQ(systemMessagePlainText(m), u"Беседа & правила");
    m.userId = 0;
    m.forwardFromMsgId = 1;
    m.forwardFromUserId = 7;
    EXPECT_FALSE(systemEventLine(m, names));  // no actor

    EXPECT_EQ(forwardedHeaderTitle(0, names), u"Переслано");
    EXPECT_EQ(forwardedHeaderTitle(9, names), u"Переслано от пользователя");
    EXPECT_EQ(forwardedHeaderTitle(7, names), u"Переслано от عليّ");
}

// In English the event line is an English sentence: the stand-ins for names
// still loading and the verb, with the links where English puts them; names
// that are already known stay as they are.
TEST(GroupChatBubbleTest, SystemEventLineInEnglish) {
    GroupChatMessage m = composerMsg(9, QStringLiteral("ignored"), 5);
    m.isSystem = true;
    m.forwardFromUserId = 7;
    const QString actor = QStringLiteral("<a href=\"user:5\" style=\"text-decoration:none\"><b>%1</b></a>");
    const QString target = QStringLiteral("<a href=\"user:7\" style=\"text-decoration:none\"><b>%1</b></a>");
    struct Row {
        qint64 code;
        const char* actorName;
        const char* targetName;
        QString line;
    } rows[] = {
        {1, "", "", actor.arg("User") + " added " + target.arg("a user")},
        {2, "", "", actor.arg("User") + " removed " + target.arg("a user")},
        {1, "Боб", "Пользователь", actor.arg("Боб") + " added " + target.arg("Пользователь")},
    };
    setAppLanguageSource([] { return QStringLiteral("en"); });
    for (const Row& row : rows) {
        m.forwardFromMsgId = row.code;
        m.userName = QString::fromUtf8(row.actorName);
        QHash<qint64, QString> names;
        if (*row.targetName) names.insert(7, QString::fromUtf8(row.targetName));
        EXPECT_EQ(systemEventLine(m, names).value_or(QString()), row.line) << row.code << row.actorName;
    }
    setAppLanguageSource({});
}

// A forward's header and an author's line read in the interface's language
// while a forwarded author's name is still loading, and so does a forwarded
// text that is only markup; a loaded name stays as the person wrote it.
TEST(GroupChatBubbleTest, ForwardHeaderAndAuthorLineInEveryLanguage) {
    struct Case {
        const char* language;
        const char* waiting;   // the title while user 9's name loads
        const char* nobody;    // the title without a forwarded author
        const char* bare;      // the forwarded text of a preview that is only markup
        const char* userWord;  // an author the server names with the app's word
        const char* title;     // a custom title that is the app's word
    };
    const QList<Case> cases = {
        {"ru", "Переслано от пользователя", "Переслано", "Сообщение", "Пользователь", "Админ"},
        {"uk", "Переслано від користувача", "Переслано", "Повідомлення", "Користувач", "Адмін"},
        {"en", "Forwarded from a user", "Forwarded", "Message", "User", "Admin"},
    };
    const QString bareText = QStringLiteral("мой\n<<<FWD>>>\n[b][/b]");
    for (const Case& c : cases) {
        const QString language = QString::fromLatin1(c.language);
        setAppLanguageSource([language] { return language; });
        EXPECT_EQ(forwardedHeaderTitle(9, {}), QString::fromUtf8(c.waiting)) << c.language;
        EXPECT_EQ(forwardedHeaderTitle(0, {}), QString::fromUtf8(c.nobody)) << c.language;
        EXPECT_TRUE(forwardedHeaderTitle(7, {{7, QStringLiteral("Пользователь")}}).endsWith(u" Пользователь"))
            << c.language << " a loaded name is the person's own";
        EXPECT_EQ(GroupChatBubbleContent::of(composerMsg(6, bareText), 1).forwardText, QString::fromUtf8(c.bare))
            << c.language;
        GroupChatMessage author = composerMsg(5);
        author.userName = QStringLiteral("Пользователь");
        author.authorTitle = QStringLiteral(" Админ ");
        const QVariantMap row = groupChatBubbleMap(author, 1, {}, 0);
        EXPECT_EQ(row.value("authorName").toString(), QString::fromUtf8(c.userWord)) << c.language;
        EXPECT_EQ(row.value("authorTitle").toString(), QString::fromUtf8(c.title)) << c.language;
    }
    setAppLanguageSource({});
}

TEST(GroupChatBubbleTest, ContentOfRecommendationsForwardsAndMarkup) {
    const QString card = QStringLiteral(
        "[[[PM_ATTACHMENT]]]{\"type\":\"anime_recommendation\",\"items\":[{\"post_id\":7,\"title\":\"Ева\"}]}"
        "[[[/PM_ATTACHMENT]]]\nпосмотри");
    QVariantMap row = groupChatBubbleMap(composerMsg(3, card), 1, {}, 202403);
    EXPECT_EQ(row.value("hasText").toBool(), false) << "a filled card hides the text";
    EXPECT_EQ(row.value("items").toList().size(), 1);
    EXPECT_EQ(row.value("attachmentLayout").toString(), u"single");

    const QString empty = QStringLiteral(
        "[[[PM_ATTACHMENT]]]{\"type\":\"anime_recommendation\",\"items\":[]}[[[/PM_ATTACHMENT]]]\nпосмотри");
    EXPECT_TRUE(groupChatBubbleMap(composerMsg(3, empty), 1, {}, 0).value("hasText").toBool());

    row = groupChatBubbleMap(composerMsg(4, QStringLiteral("<b>жирный</b> &amp; www.example.org")), 1, {}, 0);
    const QString html = row.value("textHtml").toString();
    EXPECT_FALSE(html.contains(u"<b>жирный")) << html.toStdString();
    EXPECT_TRUE(html.contains(u"href=\"https://www.example.org\"")) << html.toStdString();
    EXPECT_FALSE(row.value("isMine").toBool());
    EXPECT_TRUE(groupChatBubbleMap(composerMsg(4, QStringLiteral("x"), 1), 1, {}, 0).value("isMine").toBool());

    // A forward block: the comment is the text, the preview the header's.
    const QString forwarded = QStringLiteral("мой комментарий\n<<<FWD>>>\nисходный текст\n<<<FWD_META>>>{}");
    const ForwardBlockParts parts = forwardBlockParts(forwarded);
    EXPECT_EQ(parts.comment, u"мой комментарий");
    EXPECT_EQ(parts.preview, u"исходный текст");
    row = groupChatBubbleMap(composerMsg(6, forwarded), 1, {}, 0);
    EXPECT_TRUE(row.value("forwarded").toBool());
    EXPECT_EQ(row.value("plainText").toString(), u"мой комментарий");
    EXPECT_EQ(row.value("forwardTitle").toString(), u"Переслано");
    // Forward ids only: the whole text in the header and below it.
    GroupChatMessage ids = composerMsg(8, QStringLiteral("целиком"));
    ids.forwardFromUserId = 7;
    row = groupChatBubbleMap(ids, 1, {{7, QStringLiteral("newnick")}}, 0);
    EXPECT_EQ(row.value("forwardTitle").toString(), u"Переслано от newnick");
    EXPECT_EQ(row.value("plainText").toString(), u"целиком");
    EXPECT_TRUE(row.value("forwardHtml").toString().contains(u"целиком"));

    // Photos: a strip for several, a column once a file is among them.
    const QString photos = QStringLiteral(
        "[[[PM_ATTACHMENT]]][{\"type\":\"image\",\"url\":\"https://x.invalid/a.jpg\"},"
        "{\"type\":\"image\",\"url\":\"https://x.invalid/b.jpg\"}][[[/PM_ATTACHMENT]]]");
    EXPECT_EQ(groupChatBubbleMap(composerMsg(10, photos), 1, {}, 0).value("attachmentLayout").toString(), u"strip");
    const QString mixed = QStringLiteral(
        "[[[PM_ATTACHMENT]]][{\"type\":\"pdf\",\"name\":\"doc.pdf\",\"url\":\"https://x.invalid/d.pdf\"},"
        "{\"type\":\"image\",\"url\":\"https://x.invalid/a.jpg\"},{\"type\":\"image\",\"url\":\"https://x.invalid/b.jpg\"}]"
        "[[[/PM_ATTACHMENT]]]");
    row = groupChatBubbleMap(composerMsg(11, mixed), 1, {}, 0);
    EXPECT_EQ(row.value("attachmentLayout").toString(), u"column");
    const QVariantList items = row.value("items").toList();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].toMap().value("photoIndex").toInt(), -1);
    EXPECT_EQ(items[2].toMap().value("photoIndex").toInt(), 1);

    // A local message cannot be answered or reacted to.
    EXPECT_FALSE(groupChatBubbleMap(composerMsg(-5), 1, {}, 0).value("canReply").toBool());
    EXPECT_TRUE(groupChatBubbleMap(composerMsg(5), 1, {}, 0).value("canReply").toBool());
}

TEST(MessageExcerptTest, CutsInUtf16UnitsWithoutSplittingPairs) {
    EXPECT_EQ(messageExcerpt(QString(200, u'a')), QString(80, u'a') + QStringLiteral("…"));
    EXPECT_EQ(messageExcerpt(QString(121, u'b'), 120), QString(120, u'b') + QStringLiteral("…"));
    EXPECT_EQ(messageExcerpt(QString(120, u'b'), 120), QString(120, u'b'));
    for (const char* blank : {"", "   ", "\n\t "}) EXPECT_EQ(messageExcerpt(QString::fromUtf8(blank)), u"Сообщение");
    EXPECT_EQ(messageExcerpt(QStringLiteral("a  b\n\nc")), u"a b c");
    // 79 letters and an emoji (two units): the pair is not split at 80.
    const QString pair = QString(79, u'x') + QStringLiteral("😀") + QStringLiteral("tail");
    const QString cut = messageExcerpt(pair);
    EXPECT_EQ(cut, QString(79, u'x') + QStringLiteral("…"));
    EXPECT_FALSE(cut.at(cut.size() - 2).isHighSurrogate());
}

TEST(GroupChatComposerTest, NewlinesNoncesAndSplices) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c : {Case{"\r\n\r\nword\r\n", "word"}, Case{"  word  ", "  word  "}, Case{"\n\n", ""},
                          Case{"a\rb\r\nc", "a\nb\nc"}, Case{"\n \nx\n", " \nx"}}) {
        EXPECT_EQ(normalizeComposedText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    }
    const QString nonce = groupChatClientNonce(40, 1710000000123456, 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^chat-40-[0-9a-z]+-1$")).match(nonce).hasMatch()) << nonce.toStdString();
    EXPECT_EQ(nonce.section(u'-', 2, 2).toLongLong(nullptr, 36), 1710000000123456);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9._:-]{8,100}$")).match(nonce).hasMatch());
    EXPECT_NE(groupChatClientNonce(40, 5, 1), groupChatClientNonce(40, 5, 2));

    ComposerSplice s = spliceComposerText(QStringLiteral("abcdef"), 3, 6, QStringLiteral("\n"));
    EXPECT_EQ(s.text, u"abc\n");
    EXPECT_EQ(s.cursor, 4);
    s = spliceComposerText(QStringLiteral("ab"), -1, -1, QStringLiteral("😀"));
    EXPECT_EQ(s.text, u"ab😀");
    EXPECT_EQ(s.cursor, 4);  // UTF-16 units
    s = spliceComposerText(QStringLiteral("abc"), 2, 0, QStringLiteral("-"));
    EXPECT_EQ(s.text, u"-c");
    s = spliceComposerText(QStringLiteral("abc"), 10, 20, QStringLiteral("!"));
    EXPECT_EQ(s.text, u"abc!");
}

TEST(FindServerEchoTest, MatchesTextReplyForwardAndMinutes) {
    PendingGroupChatSend send;
    send.text = QStringLiteral(" привет ");
    send.createdAt = at(2024, 3, 5, 12, 0);
    send.maxKnownId = 30;
    send.replyTo = 12;
    const auto echo = [&](qint64 id, qint64 seconds) {
        GroupChatMessage m = composerMsg(id, QStringLiteral("привет"), 1);
        m.replyTo = 12;
        m.date = send.createdAt.addSecs(seconds);
        return m;
    };
    struct Case {
        const char* name;
        std::function<void(GroupChatMessage&)> change;
        qint64 seconds;
        bool found;
    };
    const Case cases[] = {
        {"3:59 later", {}, 239, true},
        {"3:59 earlier", {}, -239, true},
        {"4:00 later", {}, 240, false},
        {"4:00 earlier", {}, -240, false},
        {"another author", [](GroupChatMessage& m) { m.userId = 2; }, 0, false},
        {"deleted", [](GroupChatMessage& m) { m.deletedAt = 5; }, 0, false},
        {"known id", [](GroupChatMessage& m) { m.id = 30; }, 0, false},
        {"other reply", [](GroupChatMessage& m) { m.replyTo = 0; }, 0, false},
        {"forwarded", [](GroupChatMessage& m) { m.forwardFromMsgId = 3; }, 0, false},
        {"other text", [](GroupChatMessage& m) { m.text = QStringLiteral("пока"); }, 0, false},
    };
    for (const Case& c : cases) {
        GroupChatMessage m = echo(31, c.seconds);
        if (c.change) c.change(m);
        EXPECT_EQ(findServerEcho({m}, send, 1).has_value(), c.found) << c.name;
    }
    // The first match in the order given.
    EXPECT_EQ(findServerEcho({echo(33, 0), echo(32, 0)}, send, 1)->id, 33);

    // Recommendations: the same set of titles, no more, no fewer.
    PendingGroupChatSend rec = send;
    rec.recommendationIds = {7, 9};
    const auto card = [&](const char* ids) {
        GroupChatMessage m = echo(40, 0);
        m.text = QStringLiteral("[[[PM_ATTACHMENT]]]{\"type\":\"anime_recommendation\",\"items\":[%1]}[[[/PM_ATTACHMENT]]]")
                     .arg(QString::fromUtf8(ids));
        return m;
    };
    EXPECT_TRUE(findServerEcho({card("{\"post_id\":9,\"title\":\"B\"},{\"post_id\":7,\"title\":\"A\"}")}, rec, 1));
    EXPECT_FALSE(findServerEcho({card("{\"post_id\":7,\"title\":\"A\"}")}, rec, 1));
}

// The screen over the fake chat, with its writes scripted.
class GroupChatComposerStateTest : public test::SignedInStoreTest {
protected:
    void SetUp() override {
        SignedInStoreTest::SetUp();
        // The screen refreshes the decorations at its start and builds again
        // when that ends; a real fetch would end at a moment of its own.
        ProfileDecorCatalog::markLoadedForTesting();
        OpenConversations::resetForTesting();
        ConversationsStore::instance().resetForTesting();
        ConversationFetchers fetchers;
        fetchers.groupChats = [](int, int, qint64) -> Task<QList<GroupChat>> { co_return QList<GroupChat>{}; };
        ConversationsStore::instance().setFetchersForTesting(fetchers);
        GroupChatScreenApi api = server.api();
        api.messages = [this, base = api.messages](qint64 chat, int limit, bool markRead, qint64 user,
                                                   qint64 before) -> Task<GroupChatMessagePage> {
            // The reconciliation's read (the newest 15, not marking read).
            if (scriptedPage && limit == 15 && !markRead && before == 0) {
                ++scriptedReads;
                GroupChatMessagePage page = *scriptedPage;
                return [](GroupChatMessagePage p) -> Task<GroupChatMessagePage> { co_return p; }(page);
            }
            return base(chat, limit, markRead, user, before);
        };
        api.send = [this](qint64, MessagesApi::GroupChatSend message, qint64) { return send(std::move(message)); };
        api.edit = [this](qint64, qint64 id, QString text, qint64) { return edit(id, std::move(text)); };
        api.react = [this](qint64, qint64 id, QString key, qint64) { return react(id, std::move(key)); };
        api.userName = [](qint64 id) -> Task<QString> { co_return QStringLiteral("user %1").arg(id); };
        api.recommend = [this](qint64, QList<qint64> ids, QString, qint64, bool evening, qint64) -> Task<Json> {
            recommended << ids;
            recommendedEvening = evening;
            co_return Json{{"message_id", 900}};
        };
        GroupChatScreenState::setApiForTesting(api);
        GroupChatScreenHooks::instance() = {};
    }
    void TearDown() override {
        state.reset();
        GroupChatScreenState::setApiForTesting({});
        ConversationsStore::instance().resetForTesting();
        SignedInStoreTest::TearDown();
    }
    GroupChatScreenState& open() {
        state = std::make_unique<GroupChatScreenState>();
        state->setChatId(server.record.id);
        state->setTitle(server.record.title);
        QObject::connect(state.get(), &GroupChatScreenState::toastRequested, [this](const QString& t) { toasts << t; });
        state->start();
        return *state;
    }

    struct HeldSend {
        MessagesApi::GroupChatSend message;
        Completer<Json> reply;
    };
    Task<Json> send(MessagesApi::GroupChatSend message) {
        sent << message.text;
        HeldSend held{message, {}};
        held.reply = Completer<Json>();
        heldSends.push_back(held);
        co_return co_await heldSends.back().reply.task();
    }
    Task<void> edit(qint64 id, QString text) {
        edits << qMakePair(id, text);
        if (editFailure) throw MessageException(*editFailure);
        co_return;
    }
    Task<void> react(qint64 id, QString key) {
        reactions << qMakePair(id, key);
        if (reactFailure) {
            Completer<void> wait;
            heldReacts.push_back(wait);
            co_await wait.task();
            throw MessageException(*reactFailure);
        }
        co_return;
    }
    QList<qint64> ids() const {
        QList<qint64> out;
        for (const auto& m : state->list().messages()) out << m.id;
        return out;
    }
    const GroupChatMessage* find(qint64 id) const {
        for (const auto& m : state->list().messages()) {
            if (m.id == id) return &m;
        }
        return nullptr;
    }
    void type(const QString& text) { state->setComposerText(text); }
    static void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    void sendNow() { runTask(state->sendComposed()); }

    test::FakeClock clock{QDateTime::currentDateTime()};
    FakeGroupChatServer server;
    std::unique_ptr<GroupChatScreenState> state;
    QStringList sent;
    std::deque<HeldSend> heldSends;
    QList<QPair<qint64, QString>> edits;
    QList<QPair<qint64, QString>> reactions;
    std::optional<QString> editFailure;
    std::optional<QString> reactFailure;
    std::deque<Completer<void>> heldReacts;
    QStringList toasts;
    std::optional<GroupChatMessagePage> scriptedPage;
    QList<QList<qint64>> recommended;
    bool recommendedEvening = false;
    int scriptedReads = 0;
};

TEST_F(GroupChatComposerStateTest, GroupChatQueueSendsInOrderAndConfirmsInPlace) {
    open();
    ASSERT_FALSE(state->loading());
    type(QStringLiteral("\r\nпервое\r\n"));
    sendNow();
    type(QStringLiteral("второе"));
    sendNow();
    // Both show at once, newest first, as local messages.
    ASSERT_GE(ids().size(), 2);
    EXPECT_LT(ids()[0], 0);
    EXPECT_LT(ids()[1], 0);
    EXPECT_EQ(state->list().messages()[1].text, u"первое");
    EXPECT_EQ(state->composerTextValue(), QString());
    EXPECT_EQ(sent, QStringList{QStringLiteral("первое")}) << "the second waits for the first reply";
    EXPECT_TRUE(state->draining());
    // No poll while the queue is busy.
    const int afterCalls = server.callsOf(QStringLiteral("after"));
    clock.advance(2s);
    EXPECT_EQ(server.callsOf(QStringLiteral("after")), afterCalls);

    heldSends.front().reply.complete(Json{{"message_id", 101}, {"date", 1710000000}});
    settle();
    EXPECT_EQ(sent.size(), 2);
    ASSERT_TRUE(find(101));
    EXPECT_EQ(find(101)->text, u"первое");
    EXPECT_EQ(find(101)->date, QDateTime::fromSecsSinceEpoch(1710000000));
    EXPECT_EQ(state->chat()->lastMessageId, 101);
    // A confirmation without an id keeps the local message and the last id.
    heldSends.back().reply.complete(Json::object());
    settle();
    EXPECT_FALSE(state->draining());
    EXPECT_TRUE(state->pendingSends().isEmpty());
    EXPECT_LT(ids()[0], 0);
    EXPECT_EQ(state->list().messages()[0].text, u"второе");
    EXPECT_EQ(state->chat()->lastMessageId, 101);
    EXPECT_EQ(state->chat()->lastText, u"второе");
}

TEST_F(GroupChatComposerStateTest, GroupChatQueueReconcilesALostSendWithoutADuplicate) {
    open();
    type(QStringLiteral("дошло?"));
    sendNow();
    const qint64 local = ids()[0];
    // The server stored it, then the connection went.
    GroupChatMessage stored = composerMsg(77, QStringLiteral("дошло?"), 1);
    stored.date = clock::localNow().addSecs(30);
    GroupChatMessagePage page;
    page.messages = {stored};
    scriptedPage = page;
    heldSends.front().reply.completeError(std::make_exception_ptr(MessageException(QStringLiteral("Connection reset by peer"))));
    clock.advance(899ms);
    EXPECT_TRUE(find(local)) << "900 ms pass before the look";
    clock.advance(1ms);
    EXPECT_FALSE(state->draining());
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join('|').toStdString();
    EXPECT_FALSE(find(local));
    ASSERT_TRUE(find(77));
    const QList<qint64> shownIds = ids();
    EXPECT_EQ(std::count(shownIds.begin(), shownIds.end(), 77), 1);
    EXPECT_EQ(state->chat()->lastMessageId, 77);
    EXPECT_EQ(scriptedReads, 1);
}

TEST_F(GroupChatComposerStateTest, GroupChatQueueDropsWhatTheServerRefusedOrLost) {
    open();
    struct Case {
        const char* name;
        const char* failure;
        std::optional<qint64> echoSeconds;  // the server's copy, this far from the send
        bool looks;                         // a network failure looks for it
    };
    const Case cases[] = {
        {"refusal", "Вы заблокированы в этой беседе", std::nullopt, false},
        {"network, no copy", "Connection reset by peer", std::nullopt, true},
        {"network, copy 4 minutes away", "Failed host lookup: 'x'", 240, true},
    };
    for (const Case& c : cases) {
        toasts.clear();
        scriptedReads = 0;
        scriptedPage = GroupChatMessagePage{};
        type(QStringLiteral("текст"));
        sendNow();
        const qint64 local = ids()[0];
        if (c.echoSeconds) {
            GroupChatMessage copy = composerMsg(500, QStringLiteral("текст"), 1);
            copy.date = clock::localNow().addSecs(*c.echoSeconds);
            scriptedPage->messages = {copy};
        }
        heldSends.back().reply.completeError(std::make_exception_ptr(MessageException(QString::fromUtf8(c.failure))));
        clock.advance(1s);
        EXPECT_FALSE(find(local)) << c.name;
        EXPECT_FALSE(find(500)) << c.name;
        EXPECT_EQ(toasts, QStringList{QString::fromUtf8(c.failure)}) << c.name;
        EXPECT_EQ(scriptedReads, c.looks ? 1 : 0) << c.name;
        EXPECT_FALSE(state->draining()) << c.name;
    }
}

TEST_F(GroupChatComposerStateTest, GroupChatQueueKeepsSendingAfterTheScreenCloses) {
    open();
    type(QStringLiteral("раз"));
    sendNow();
    type(QStringLiteral("два"));
    sendNow();
    const std::shared_ptr<GroupChatOutbox> outbox = state->outbox();
    state.reset();
    heldSends.front().reply.complete(Json{{"message_id", 201}});
    settle();
    EXPECT_EQ(sent, (QStringList{QStringLiteral("раз"), QStringLiteral("два")})) << "nothing typed is lost";
    heldSends.back().reply.complete(Json{{"message_id", 202}});
    settle();
    EXPECT_TRUE(outbox->sends.isEmpty());
    EXPECT_FALSE(outbox->draining);
}

TEST_F(GroupChatComposerStateTest, GroupChatComposerEnableRulesAndHints) {
    struct Case {
        const char* name;
        qint64 role;
        bool closed, blocked;
        bool canWrite;
        const char* hint;
        const char* englishHint;
    };
    const Case cases[] = {
        {"member", 0, false, false, true, "Сообщение…", "Message…"},
        {"closed member", 0, true, false, false, "Беседа закрыта", "The chat is closed"},
        {"closed moderator", 1, true, false, true, "Сообщение…", "Message…"},
        {"closed creator", 2, true, false, true, "Сообщение…", "Message…"},
        {"blocked creator", 2, true, true, false, "Вы заблокированы", "You are blocked"},
    };
    for (const Case& c : cases) {
        server.record.myRole = c.role;
        server.record.isClosed = c.closed;
        server.record.myBlocked = c.blocked;
        server.record.myBlockIsPermanent = c.blocked;
        open();
        EXPECT_EQ(state->canWrite(), c.canWrite) << c.name;
        EXPECT_EQ(state->inputEnabled(), c.canWrite) << c.name;
        EXPECT_EQ(state->sendBlocked(), !c.canWrite) << c.name;
        EXPECT_EQ(state->attachmentActionsEnabled(), c.canWrite) << c.name;
        EXPECT_EQ(state->composerHint(), QString::fromUtf8(c.hint)) << c.name;
        // The hint follows the interface language.
        setAppLanguageSource([] { return QStringLiteral("en"); });
        EXPECT_EQ(state->composerHint(), QString::fromUtf8(c.englishHint)) << c.name;
        setAppLanguageSource({});
        EXPECT_TRUE(state->showsComposer()) << c.name;
        // Enter in a blocked composer sends nothing and shows nothing.
        type(QStringLiteral("привет"));
        state->sendFromComposer();
        EXPECT_EQ(sent.isEmpty(), !c.canWrite) << c.name;
        EXPECT_TRUE(toasts.isEmpty()) << c.name;
        state.reset();
        sent.clear();
        heldSends.clear();
    }
    // Nothing to send: line feeds only.
    server.record.isClosed = false;
    server.record.myBlocked = false;
    open();
    type(QStringLiteral("\n\r\n"));
    sendNow();
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(ids()[0] > 0);
}

TEST_F(GroupChatComposerStateTest, GroupChatComposerRepliesEditsAndRestoresARefusedEdit) {
    server.count = 12;  // message 12 is the user's own (id % 4 == 0)
    open();
    ASSERT_TRUE(find(12));
    ASSERT_EQ(find(12)->userId, 1);
    // A reply: the banner, then the quote travels with the send.
    state->startReply(11);
    EXPECT_EQ(state->bannerTitle(), u"Ответ");
    EXPECT_EQ(state->bannerLine(), u"newnick: message 11");
    type(QStringLiteral("ответ"));
    sendNow();
    EXPECT_FALSE(state->replyTarget);
    ASSERT_TRUE(state->list().messages()[0].reply);
    EXPECT_EQ(state->list().messages()[0].replyTo, 11);
    EXPECT_EQ(state->list().messages()[0].reply->text, u"message 11");
    // A local message offers no reply.
    state->startReply(double(ids()[0]));
    EXPECT_FALSE(state->replyTarget);
    heldSends.front().reply.complete(Json{{"id", 300}});
    settle();

    // The edit banner wins over a reply; an empty text saves nothing.
    state->startReply(11);
    state->startEdit(12);
    EXPECT_EQ(state->bannerTitle(), u"Редактирование");
    EXPECT_EQ(state->composerTextValue(), u"message 12");
    type(QStringLiteral("  \n"));
    sendNow();
    EXPECT_TRUE(edits.isEmpty());
    EXPECT_TRUE(state->editTarget);

    type(QStringLiteral("исправлено"));
    sendNow();
    ASSERT_EQ(edits.size(), 1);
    EXPECT_EQ(edits[0], qMakePair(qint64(12), QStringLiteral("исправлено")));
    EXPECT_EQ(find(12)->text, u"исправлено");
    EXPECT_GT(find(12)->editedAt, 0);
    EXPECT_FALSE(state->editTarget);
    EXPECT_FALSE(state->savingEdit);
    EXPECT_EQ(state->composerTextValue(), QString());

    // A refused edit puts the message back as it was, with the server's text.
    editFailure = QStringLiteral("Нет прав");
    const GroupChatMessage before = *find(12);
    state->startEdit(12);
    type(QStringLiteral("ещё раз"));
    sendNow();
    EXPECT_EQ(find(12)->text, before.text);
    EXPECT_EQ(find(12)->editedAt, before.editedAt);
    EXPECT_EQ(toasts, QStringList{QStringLiteral("Нет прав")});
    EXPECT_FALSE(state->savingEdit);

    // Closing the banner clears both targets and keeps the text.
    state->startReply(11);
    type(QStringLiteral("черновик"));
    state->clearComposerTargets();
    EXPECT_FALSE(state->replyTarget);
    EXPECT_EQ(state->composerTextValue(), u"черновик");
    // Emoji and line breaks go in at the selection.
    state->insertEmoji(QStringLiteral("🔥"), 0, 3);
    EXPECT_EQ(state->composerTextValue(), u"🔥новик");
    EXPECT_EQ(state->composerCursor(), 2);
    state->insertNewlineAtSelection(-1, -1);
    EXPECT_EQ(state->composerTextValue(), u"🔥новик\n");
}

// The input takes the focus back after a reply is started or an edit saved,
// but not while the format menu holds the keyboard.
TEST_F(GroupChatComposerStateTest, GroupChatComposerLeavesTheFocusToAnOpenFormatMenu) {
    server.count = 12;
    open();
    int focusRequests = 0;
    QObject::connect(state.get(), &GroupChatScreenState::composerFocusRequested, [&] { ++focusRequests; });
    FormatMenuState& menus = FormatMenuState::instance();
    menus.resetForTesting();
    const struct {
        const char* step;
        std::function<void()> run;
    } steps[] = {
        {"reply", [&] { state->startReply(11); }},
        {"edit saved", [&] {
             state->startEdit(12);
             type(QStringLiteral("исправлено"));
             sendNow();
         }},
    };
    for (const auto& s : steps) {
        menus.addOpenMenu();
        focusRequests = 0;
        s.run();
        EXPECT_EQ(focusRequests, 0) << s.step << " with the format menu open";
        menus.removeOpenMenu();
        state->clearComposerTargets();
        focusRequests = 0;
        s.run();
        EXPECT_GE(focusRequests, 1) << s.step;
        state->clearComposerTargets();
    }
    menus.resetForTesting();
}

TEST_F(GroupChatComposerStateTest, GroupChatComposerScrollsToTheNewestAfterASend) {
    open();
    int scrolls = 0;
    // The list's scroll controller: each scroll goes to the newest message.
    GroupChatListDriver driver;
    driver.attached = [] { return true; };
    driver.animateTo = [&scrolls](int index, double, int ms, QEasingCurve) -> Task<void> {
        EXPECT_EQ(index, 0);
        EXPECT_EQ(ms, 160);
        ++scrolls;
        co_return;
    };
    state->setListDriverForTesting(driver);
    // The delays count from the frame after the send.
    const auto frame = GroupChatScreenState::kFrameDelay;
    type(QStringLiteral("a"));
    sendNow();
    clock.advance(frame + 79ms);
    EXPECT_EQ(scrolls, 0);
    clock.advance(1ms);
    EXPECT_EQ(scrolls, 1);
    clock.advance(219ms);
    EXPECT_EQ(scrolls, 1);
    clock.advance(1ms);
    EXPECT_EQ(scrolls, 2) << "the second pass";
    // With the emoji panel open: 20 ms and no second pass.
    state->toggleEmojiPanel();
    EXPECT_TRUE(state->emojiPanelOpen);
    type(QStringLiteral("b"));
    sendNow();
    clock.advance(frame + 19ms);
    EXPECT_EQ(scrolls, 2);
    clock.advance(1ms);
    EXPECT_EQ(scrolls, 3);
    clock.advance(500ms);
    EXPECT_EQ(scrolls, 3);
    // A newer request drops the pending one.
    state->toggleEmojiPanel();
    state->scrollToNewest(true);
    state->scrollToNewest(false, 10ms);
    clock.advance(400ms);
    EXPECT_EQ(scrolls, 4);
}

// A send from older messages scrolls to the newest. The list reports where
// it stands on the way (and, first, where it stood before the scroll began);
// the reply confirming the send lands meanwhile. Neither is a reader's
// place: the list must not be sent back there, and follows the newest
// until the scroll has ended.
TEST_F(GroupChatComposerStateTest, GroupChatSendScrollIsNotSentBackByItsReply) {
    open();
    struct Scroll {
        int index;
        int ms;
    };
    std::vector<Scroll> scrolls;
    std::deque<Completer<void>> running;
    GroupChatListDriver driver;
    driver.attached = [] { return true; };
    driver.animateTo = [&](int index, double, int ms, QEasingCurve) -> Task<void> {
        scrolls.push_back({index, ms});
        if (ms == 0) co_return;
        running.emplace_back();
        co_await running.back().task();
    };
    state->setListDriverForTesting(driver);
    const auto rows = [](int from) {
        return QList<ListItemPosition>{{from, 0.1, 0.4}, {from + 1, 0.4, 0.7}, {from + 2, 0.7, 0.95}};
    };
    // Reading older messages.
    state->markUserScrolled();
    state->onListPositions(rows(10));
    ASSERT_FALSE(state->followNewest());
    ASSERT_TRUE(state->scrollAnchor());

    type(QStringLiteral("привет"));
    sendNow();
    EXPECT_TRUE(state->followNewest());
    state->onListPositions(rows(11));  // the new row above, before the scroll
    EXPECT_TRUE(state->followNewest());
    EXPECT_FALSE(state->scrollAnchor());
    clock.advance(GroupChatScreenState::kFrameDelay + 80ms);
    ASSERT_EQ(running.size(), 1u);
    state->onListPositions(rows(5));  // half-way
    heldSends.front().reply.complete(Json{{"message_id", 101}});
    settle();
    clock.advance(100ms);
    EXPECT_TRUE(state->followNewest());
    for (const Scroll& s : scrolls) EXPECT_EQ(s.index, 0) << "sent back to row " << s.index;

    // The scroll ends at the newest, then its second pass.
    running.front().complete();
    running.pop_front();
    state->onListPositions(rows(0));
    clock.advance(220ms);
    ASSERT_EQ(running.size(), 1u);
    running.front().complete();
    running.pop_front();
    settle();
    EXPECT_TRUE(state->followNewest());

    // Once it has ended, a reader's scroll away counts again; and a hand on
    // the list during a scroll to the newest takes over at once.
    state->onListPositions(rows(4));
    EXPECT_FALSE(state->followNewest());
    type(QStringLiteral("ещё"));
    sendNow();
    clock.advance(GroupChatScreenState::kFrameDelay + 80ms);
    state->markUserScrolled();
    state->onListPositions(rows(6));
    EXPECT_FALSE(state->followNewest());
    while (!running.empty()) {
        running.front().complete();
        running.pop_front();
    }
    for (auto& held : heldSends) held.reply.complete(Json{{"message_id", 102}});
    settle();
}

TEST_F(GroupChatComposerStateTest, GroupChatReactionsAreOptimisticAndRollBackOneMessage) {
    open();
    ASSERT_TRUE(find(30) && find(29));
    struct Step {
        const char* key;
        const char* sentKey;  // nullptr: nothing sent
        const char* mine;
    };
    const Step steps[] = {
        {"love", "heart", "heart"},  // an alias
        {"❤️", "", ""},              // the same key again takes it back
        {"👍", "like", "like"},
        {"xyz", nullptr, "like"},    // outside the set
        {"fire", "fire", "fire"},    // moves it
    };
    for (const Step& s : steps) {
        const int before = int(reactions.size());
        runTask(state->toggleReaction(30, QString::fromUtf8(s.key)));
        if (s.sentKey) {
            ASSERT_EQ(reactions.size(), before + 1) << s.key;
            EXPECT_EQ(reactions.back().second, QString::fromUtf8(s.sentKey)) << s.key;
        } else {
            EXPECT_EQ(reactions.size(), before) << s.key;
        }
        EXPECT_EQ(find(30)->myReaction, QString::fromUtf8(s.mine)) << s.key;
    }
    ASSERT_EQ(find(30)->reactions.size(), 1);
    EXPECT_EQ(find(30)->reactions[0].key, u"fire");
    EXPECT_EQ(find(30)->reactions[0].count, 1);
    EXPECT_TRUE(find(30)->reactions[0].mine);

    // Local, system and deleted messages take none.
    GroupChatMessage system = composerMsg(31);
    system.isSystem = true;
    GroupChatMessage local = composerMsg(-4);
    QList<GroupChatMessage> list = state->list().messages();
    list.prepend(system);
    list.prepend(local);
    state->list().replaceMessages(list);
    const int count = int(reactions.size());
    runTask(state->toggleReaction(31, QStringLiteral("heart")));
    runTask(state->toggleReaction(-4, QStringLiteral("heart")));
    EXPECT_EQ(reactions.size(), count);

    // A failure rolls back only that message; a change elsewhere stays.
    reactFailure = QStringLiteral("Не удалось поставить реакцию");
    Task<void> toggling = state->toggleReaction(29, QStringLiteral("ok"));
    EXPECT_EQ(find(29)->myReaction, u"ok");
    GroupChatMessage edited = *find(30);
    edited.text = QStringLiteral("изменено пока ждали");
    list = state->list().messages();
    for (auto& m : list) {
        if (m.id == 30) m = edited;
    }
    state->list().replaceMessages(list);
    heldReacts.front().complete();
    runTask(toggling);
    EXPECT_EQ(find(29)->myReaction, QString());
    EXPECT_TRUE(find(29)->reactions.isEmpty());
    EXPECT_EQ(find(30)->text, u"изменено пока ждали");
    EXPECT_EQ(toasts, QStringList{QStringLiteral("Не удалось поставить реакцию")});
}

TEST_F(GroupChatComposerStateTest, GroupChatQueueRecommendationsKeepTheComposerText) {
    GroupChatScreenState before;
    EXPECT_FALSE(before.showsComposer()) << "not during the first load";
    open();
    type(QStringLiteral("недописанное"));
    state->enqueueMessage({}, {}, 0, 1, QStringLiteral("user1"), std::nullopt, 0, QString(),
                          {.clearComposer = false, .clearReplyTarget = true, .recommendationIds = {7, 9}});
    settle();
    EXPECT_EQ(recommended, (QList<QList<qint64>>{{7, 9}}));
    EXPECT_FALSE(recommendedEvening);
    EXPECT_EQ(state->composerTextValue(), u"недописанное");
    EXPECT_TRUE(find(900));
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(GroupChatComposerStateTest, GroupChatRowsFloatingDayLabel) {
    open();
    // What the view is told, in order: the pill follows these.
    QList<bool> told;
    QObject::connect(state.get(), &GroupChatScreenState::dayLabelChanged,
                     [&] { told << state->property("dayLabelVisible").toBool(); });
    const QVariantList inView = {QVariantMap{{"index", 0}, {"leading", 0.0}, {"trailing", 0.4}},
                                 QVariantMap{{"index", 3}, {"leading", 0.4}, {"trailing", 0.9}}};
    // The day's header (the oldest row) is out of view: the label shows.
    state->updateFloatingDayLabel(true, inView);
    EXPECT_TRUE(state->dayLabelVisible);
    EXPECT_FALSE(state->dayLabelText.isEmpty());
    clock.advance(749ms);
    EXPECT_TRUE(state->dayLabelVisible);
    state->onScrollEnded();  // restarts the 750 ms
    clock.advance(749ms);
    EXPECT_TRUE(state->dayLabelVisible);
    clock.advance(1ms);
    EXPECT_FALSE(state->dayLabelVisible);
    EXPECT_EQ(told, (QList<bool>{true, false})) << "the view never heard the pill go";
    EXPECT_FALSE(state->dayLabelText.isEmpty()) << "kept for the fade-out";
    // With the header row in view (trailing 1.05) it stays hidden.
    const int header = state->dayGroupHeaderIndex(0);
    state->updateFloatingDayLabel(true, {QVariantMap{{"index", header}, {"leading", 0.8}, {"trailing", 1.05}}});
    EXPECT_FALSE(state->dayLabelVisible);
    state->updateFloatingDayLabel(true, {QVariantMap{{"index", header}, {"leading", 0.8}, {"trailing", 1.1}}});
    EXPECT_TRUE(state->dayLabelVisible);
    state->updateFloatingDayLabel(false, inView);
    EXPECT_FALSE(state->dayLabelVisible) << "only while scrolling";
}

TEST_F(GroupChatComposerStateTest, GroupChatRowsDayHeadersDividerAndNames) {
    open();
    // The fake's messages are a minute apart on one day: only the oldest
    // row carries the day header.
    const int n = int(state->list().messages().size());
    for (int i = 0; i < n; ++i) EXPECT_EQ(state->showsDayHeaderAt(i), i == n - 1) << i;
    EXPECT_FALSE(state->showsDayHeaderAt(n));
    EXPECT_EQ(state->dayGroupHeaderIndex(0), n - 1);
    state->list().setUnreadDivider(25);
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(state->showsUnreadDividerAt(i), state->list().messages()[i].id == 25) << i;
    }
    // A forwarded author's name is asked for once and fills the header.
    QList<GroupChatMessage> list = state->list().messages();
    list[0].forwardFromUserId = 9;
    state->list().replaceMessages(list);
    state->resolveUserName(9);
    state->resolveUserName(9);
    settle();
    EXPECT_EQ(state->userNamesById.value(9), u"user 9");
    const QVariantList rows = state->property("rows").toList();
    EXPECT_EQ(rows[0].toMap().value("forwardTitle").toString(), u"Переслано от user 9");
}

// The forwarded authors' names asked for together fill the rows in one
// build when the last answer comes, also when one of them cannot be loaded.
TEST_F(GroupChatComposerStateTest, NamesAskedForTogetherFillTheRowsInOneBuild) {
    struct Case {
        const char* name;
        bool secondLoads;
    };
    for (const Case& c : {Case{"both load", true}, Case{"the second fails", false}}) {
        SCOPED_TRACE(c.name);
        std::map<qint64, Completer<QString>> answers;
        GroupChatScreenApi api = server.api();
        api.userName = [&answers](qint64 id) { return answers[id].task(); };
        GroupChatScreenState::setApiForTesting(api);
        open();
        settle();
        QList<GroupChatMessage> list = state->list().messages();
        list[0].forwardFromUserId = 7;
        list[1].forwardFromUserId = 8;
        list[2].forwardFromUserId = 7;
        state->list().replaceMessages(list);
        state->rebuild();
        settle();
        ASSERT_EQ(answers.size(), 2u);
        int rowsChanges = 0;
        QObject::connect(state.get(), &GroupChatScreenState::rowsChanged, [&] { ++rowsChanges; });
        const auto forwardTitle = [&](int row) {
            return state->property("rows").toList().value(row).toMap().value("forwardTitle").toString();
        };
        answers[7].complete(QStringLiteral("user 7"));
        settle();
        EXPECT_EQ(rowsChanges, 0) << "the other answer is still out";
        if (c.secondLoads) answers[8].complete(QStringLiteral("user 8"));
        else answers[8].completeError(MessageException(QStringLiteral("Нет соединения")));
        settle();
        EXPECT_EQ(rowsChanges, 1);
        EXPECT_EQ(forwardTitle(0), u"Переслано от user 7");
        EXPECT_EQ(forwardTitle(2), u"Переслано от user 7");
        EXPECT_EQ(forwardTitle(1).contains(u"user 8"), c.secondLoads) << forwardTitle(1).toStdString();
        state.reset();
    }
}

// The view reads the rows again on every change; what it reads follows each
// rebuild, also once the rows were read before.
TEST_F(GroupChatComposerStateTest, GroupChatRowsFollowEveryRebuild) {
    open();
    const auto textOfNewest = [&] { return state->property("rows").toList().value(0).toMap().value("textHtml").toString(); };
    const QString before = textOfNewest();
    EXPECT_EQ(textOfNewest(), before);
    QList<GroupChatMessage> list = state->list().messages();
    list[0].text = QStringLiteral("исправлено");
    state->list().replaceMessages(list);
    state->rebuild();
    EXPECT_TRUE(textOfNewest().contains(u"исправлено")) << textOfNewest().toStdString();
    state->list().setUnreadDivider(list[0].id);
    state->rebuild();
    EXPECT_TRUE(state->property("rows").toList().value(0).toMap().value("showsUnreadDivider").toBool());
}

}  // namespace

namespace {

// A name that could not be loaded is asked for again at the next build, not
// only when its row is first made.
TEST_F(GroupChatComposerStateTest, AMissingSystemLineNameIsAskedForAgainAtTheNextBuild) {
    int lookups = 0;
    GroupChatScreenApi api = server.api();
    api.userName = [&lookups](qint64 id) -> Task<QString> {
        if (++lookups == 1) throw MessageException(QStringLiteral("Нет соединения"));
        co_return QStringLiteral("user %1").arg(id);
    };
    GroupChatScreenState::setApiForTesting(api);
    open();
    settle();
    QList<GroupChatMessage> list = state->list().messages();
    list[0].isSystem = true;
    list[0].forwardFromMsgId = 1;
    list[0].forwardFromUserId = 7;
    state->list().replaceMessages(list);
    const auto systemLine = [&] { return state->property("rows").toList().value(0).toMap().value("systemHtml").toString(); };
    state->rebuild();
    settle();
    EXPECT_EQ(lookups, 1);
    EXPECT_TRUE(systemLine().contains(u"пользователя")) << systemLine().toStdString();
    state->rebuild();
    settle();
    EXPECT_EQ(lookups, 2);
    EXPECT_TRUE(systemLine().contains(u"user 7")) << systemLine().toStdString();
    state->rebuild();
    settle();
    EXPECT_EQ(lookups, 2) << "a known name is not asked for";
}

}  // namespace
