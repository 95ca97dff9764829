// Reading a group chat: the position rules fed with list positions, the
// jumps and the first positioning over a fake list, the pinned bar, the
// message menu's rules and actions, restricting an author, links, and
// forwarding a message with its target picker.

#include "../core/messages/conversation_test_support.h"
#include "core/decorations/decor_asset_resolvers.h"
#include "core/errors.h"
#include "core/messages/conversations_store.h"
#include "core/messages/message_body_blocks.h"
#include "core/messages/message_links.h"
#include "core/messages/open_conversations.h"
#include "core/values/date_texts.h"
#include "group_chat_fake_server.h"
#include "messages/group_chat/forward_target_picker_state.h"
#include "messages/group_chat/group_chat_bubble_rules.h"
#include "messages/group_chat/group_chat_menu_rules.h"
#include "messages/group_chat/group_chat_reading_rules.h"
#include "messages/shared/chat_links.h"
#include "support/fake_clock.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cmath>
#include <functional>
#include <memory>
#include <string_view>

using namespace quorvinel;
using namespace std::chrono_literals;
using test::FakeGroupChatServer;
using test::runTask;

namespace {

// Items 0..n-1 stacked from the leading edge, each a tenth of the viewport,
// scrolled by `offset` tenths.
QList<ListItemPosition> stacked(int first, int last, double offset = 0) {
    QList<ListItemPosition> out;
    for (int i = first; i <= last; ++i) out << ListItemPosition{i, (i - offset) / 10.0, (i + 1 - offset) / 10.0};
    return out;
}

TEST(GroupChatPositionTest, LoadsOlderWithinEightOfTheEnd) {
    const OlderPageGate open{false, false, false, true, true, 30};
    struct Case {
        const char* name;
        OlderPageGate gate;
        QList<ListItemPosition> visible;
        bool loads;
    };
    OlderPageGate loading = open;
    loading.loading = true;
    OlderPageGate older = open;
    older.loadingOlder = true;
    OlderPageGate hidden = open;
    hidden.listHidden = true;
    OlderPageGate noMore = open;
    noMore.hasMoreOlder = false;
    OlderPageGate notScrolled = open;
    notScrolled.userScrolled = false;
    const Case cases[] = {
        {"farthest 21 of 30", open, stacked(12, 21, 12), true},
        {"farthest 20 of 30", open, stacked(11, 20, 11), false},
        // An item laid out beyond the far edge is not in view.
        {"out of view ignored", open, stacked(11, 20, 11) << ListItemPosition{22, 1.1, 1.2}, false},
        {"nothing in view", open, {}, false},
        {"loading", loading, stacked(12, 21, 12), false},
        {"older page running", older, stacked(12, 21, 12), false},
        {"hidden list", hidden, stacked(12, 21, 12), false},
        {"no more older", noMore, stacked(12, 21, 12), false},
        {"programmatic scroll", notScrolled, stacked(12, 21, 12), false},
    };
    for (const Case& c : cases) EXPECT_EQ(shouldLoadOlderPage(c.gate, c.visible), c.loads) << c.name;
}

TEST(GroupChatPositionTest, FollowNewestAndFarthestIndex) {
    EXPECT_EQ(readFollowNewest(stacked(0, 9), false, 3), (FollowNewestReading{true, 9}));
    // A history window never follows, even at its own index 0.
    EXPECT_EQ(readFollowNewest(stacked(0, 9), true, 3), (FollowNewestReading{false, 9}));
    // Index 0 scrolled just out (its trailing edge at 0).
    EXPECT_EQ(readFollowNewest(stacked(0, 10, 1), false, 3), (FollowNewestReading{false, 10}));
    EXPECT_EQ(readFollowNewest({}, false, 7), (FollowNewestReading{false, 7}));
}

TEST(GroupChatPositionTest, ScrollAnchorPicksTheFarthestItemInsideTheView) {
    const QList<qint64> ids{50, 49, 48, 47, 46};
    // Index 4 reaches past the far edge (leading 0.9 is inside); index 3 is
    // fully inside: the highest trailing edge with a leading edge inside wins.
    QList<ListItemPosition> items{{2, 0.3, 0.6}, {3, 0.6, 0.9}, {4, 0.9, 1.3}};
    EXPECT_EQ(pickScrollAnchor(items, ids), (ScrollAnchor{46, 0.9}));
    // One tall item whose leading edge lies before the viewport.
    EXPECT_EQ(pickScrollAnchor({{1, -0.4, 1.4}}, ids), (ScrollAnchor{49, -0.4}));
    // Equal trailing edges: the lower index first.
    EXPECT_EQ(pickScrollAnchor({{3, 0.2, 0.8}, {2, 0.5, 0.8}}, ids), (ScrollAnchor{48, 0.5}));
    EXPECT_FALSE(pickScrollAnchor({{7, 0.2, 0.8}}, ids)) << "index outside the messages";
    EXPECT_FALSE(pickScrollAnchor({{0, 0.2, 0.8}}, {0})) << "a message without an id";
    EXPECT_FALSE(pickScrollAnchor({}, ids));
    const double nan = std::nan("");
    EXPECT_EQ(pickScrollAnchor({{1, nan, 0.5}}, ids), (ScrollAnchor{49, 0.0})) << "a broken edge counts as 0";
}

TEST(GroupChatPositionTest, JumpButtonRuleAndLabel) {
    struct Case {
        int count, unread, farthest;
        bool follow, window, shown;
    };
    const Case cases[] = {
        {30, 0, 49, false, false, false}, {60, 0, 50, false, false, true}, {30, 1, 3, false, false, true},
        {30, 0, 0, false, true, true},    {30, 5, 60, true, false, false}, {0, 5, 0, false, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(jumpButtonShown(c.count, c.follow, c.window, c.unread, c.farthest), c.shown)
            << c.count << " " << c.unread << " " << c.farthest;
    }
    EXPECT_EQ(jumpButtonLabel(0), u"К новым");
    EXPECT_EQ(jumpButtonLabel(7), u"7");
    EXPECT_EQ(jumpButtonLabel(999), u"999");
    EXPECT_EQ(jumpButtonLabel(1000), u"999+");
}

Json pinOf(Json id, const QString& text, const QString& author = {}) {
    return Json{{"msg_id", std::move(id)}, {"text", text.toStdString()}, {"user_name", author.toStdString()}};
}

TEST(GroupChatPinnedBarTest, TextAndTapTarget) {
    PinnedBarContent bar = pinnedBarOf({}, 57);
    EXPECT_EQ(bar.text, u"Закреплено сообщение #57");
    EXPECT_EQ(bar.jumpId, 57);
    EXPECT_FALSE(pinnedBarOf({}, 0).shown);

    bar = pinnedBarOf({pinOf("57", QStringLiteral("Сбор в субботу"))}, 0);
    EXPECT_EQ(bar.text, u"Закреплено: Сбор в субботу");
    EXPECT_EQ(bar.jumpId, 57);

    const QList<Json> three{pinOf(9, QStringLiteral("Правила"), QStringLiteral("demo")), pinOf(5, QStringLiteral("b")),
                            pinOf(2, QStringLiteral("c"))};
    bar = pinnedBarOf(three, 9);
    EXPECT_EQ(bar.text, u"Закреплено: demo: Правила  ·  3");
    EXPECT_EQ(bar.jumpId, 0);
    EXPECT_TRUE(bar.opensList);

    bar = pinnedBarOf({pinOf(4, QString(200, u'я'))}, 4);
    EXPECT_EQ(bar.text, QStringLiteral("Закреплено: ") + QString(80, u'я') + QStringLiteral("…"));
    // One pin without a readable id opens the list instead of a jump to 0.
    EXPECT_TRUE(pinnedBarOf({pinOf("x", QStringLiteral("a"))}, 0).opensList);
}

TEST(GroupChatPinnedBarTest, LocalChangesAndPinnedLookup) {
    const QList<Json> pins{pinOf(9, QStringLiteral("a")), Json{{"message_id", 5}, {"text", "b"}}};
    QList<Json> next = pinsWithLocalChange(pins, 5, true, QStringLiteral("new"), QStringLiteral("demo"));
    ASSERT_EQ(next.size(), 2);
    EXPECT_EQ(pinMessageIdOf(next.at(0)), 5);
    EXPECT_EQ(next.at(0)["user_name"], "demo");
    EXPECT_EQ(pinMessageIdOf(next.at(1)), 9);
    next = pinsWithLocalChange(next, 9, false, {}, {});
    ASSERT_EQ(next.size(), 1);
    EXPECT_EQ(pinMessageIdOf(next.at(0)), 5);
    EXPECT_TRUE(pinsWithLocalChange({}, 0, true, QStringLiteral("x"), {}).isEmpty());

    struct Case {
        qint64 id, chatPinned;
        bool loaded, pinned;
    };
    const Case cases[] = {{5, 0, true, true}, {7, 7, false, true}, {7, 7, true, false}, {0, 0, false, false},
                          {-3, -3, false, false}};
    for (const Case& c : cases) EXPECT_EQ(isPinnedAmong(c.id, c.chatPinned, pins, c.loaded), c.pinned) << c.id;
}

QStringList keysOf(const QList<MessageMenuEntry>& entries) {
    QStringList out;
    for (const auto& e : entries) out << e.key;
    return out;
}

TEST(GroupChatMessageMenuTest, EntryRules) {
    const QDateTime now(QDate(2024, 3, 5), QTime(12, 0));
    const auto message = [&](qint64 id, qint64 author, qint64 ageSeconds) {
        GroupChatMessage m;
        m.id = id;
        m.userId = author;
        m.userName = QStringLiteral("newnick");
        m.text = QStringLiteral("привет");
        m.date = now.addSecs(-ageSeconds);
        return m;
    };
    MessageMenuContext member;
    member.me = 1;
    member.now = now;
    member.pinsLoaded = true;
    MessageMenuContext moderator = member;
    moderator.moderator = true;
    MessageMenuContext eveningAdmin = member;
    eveningAdmin.evening = true;
    eveningAdmin.myGroup = 1;
    MessageMenuContext pinnedNotLoaded = moderator;
    pinnedNotLoaded.pinsLoaded = false;
    pinnedNotLoaded.pinnedMessageId = 10;

    GroupChatMessage withPhoto = message(10, 1, 5);
    withPhoto.text = QStringLiteral("[[[PM_ATTACHMENT]]]{\"type\":\"image\",\"url\":\"https://x.invalid/a.jpg\"}"
                                    "[[[/PM_ATTACHMENT]]]\nфото");
    GroupChatMessage deleted = message(10, 2, 5);
    deleted.deletedAt = 1;
    GroupChatMessage admin = message(10, 2, 5);
    admin.userGroup = 1;

    const QStringList base{"reply", "copy", "forward"};
    struct Case {
        const char* name;
        GroupChatMessage m;
        MessageMenuContext c;
        QStringList keys;
    };
    const Case cases[] = {
        {"own at 60 s", message(10, 1, 60), member, base + QStringList{"edit", "delete"}},
        {"own at 61 s", message(10, 1, 61), member, base + QStringList{"delete"}},
        {"own ahead of now", message(10, 1, -300), member, base + QStringList{"edit", "delete"}},
        {"own with a photo", withPhoto, member, base + QStringList{"delete"}},
        {"own at 86400 s", message(10, 1, 86400), member, base + QStringList{"delete"}},
        {"own at 86401 s", message(10, 1, 86401), member, base},
        {"other's, member", message(10, 2, 5), member, base},
        {"other's, moderator", message(10, 2, 86401), moderator, base + QStringList{"delete", "pin", "block_user"}},
        {"deleted, moderator", deleted, moderator, base + QStringList{"delete"}},
        {"pinned before the pins load", message(10, 2, 5), pinnedNotLoaded, base + QStringList{"unpin", "block_user"}},
        {"administrator's, moderator", admin, moderator, base + QStringList{"delete", "pin"}},
        {"evening, site administrator", message(10, 2, 5), eveningAdmin, base + QStringList{"block_user", "make_mod"}},
        {"own, evening administrator", message(10, 1, 5), eveningAdmin, base + QStringList{"edit", "delete"}},
        {"still being sent", message(-4, 1, 1), moderator, base},
    };
    for (const Case& c : cases) EXPECT_EQ(keysOf(groupMessageMenuEntries(c.m, c.c)), c.keys) << c.name;

    GroupChatMessage system = message(10, 2, 5);
    system.isSystem = true;
    EXPECT_TRUE(groupMessageMenuEntries(system, moderator).isEmpty());
    // A site administrator outside the evening chat gets no moderation.
    MessageMenuContext plainAdmin = member;
    plainAdmin.myGroup = 1;
    EXPECT_EQ(keysOf(groupMessageMenuEntries(message(10, 2, 5), plainAdmin)), base);
}

TEST(GroupChatMessageMenuTest, CopyTextIsThePreview) {
    GroupChatMessage m;
    m.id = 3;
    m.text = QStringLiteral("  <b>жирный</b> текст ");
    EXPECT_EQ(groupMessageCopyText(m), u"жирный текст");
    m.deletedAt = 100;
    EXPECT_EQ(groupMessageCopyText(m), u"Пользователь удалил сообщение");
    m.deletedAt = 0;
    m.text = ForwardBlock::write({}, QStringLiteral("исходное"), ForwardMeta{4, 5, 6, QStringLiteral("Чат"), QStringLiteral("n")});
    EXPECT_TRUE(groupMessageCopyText(m).contains(u"Переслано")) << groupMessageCopyText(m).toStdString();
    m.text = QStringLiteral("   ");
    EXPECT_EQ(groupMessageCopyText(m), u"Сообщение");
}

TEST(RestrictAuthorTest, OptionsAndAnswers) {
    QList<qint64> seconds;
    for (const RestrictOption& o : restrictOptions()) seconds << o.seconds;
    EXPECT_EQ(seconds, (QList<qint64>{3600, 43200, 86400, 2592000, 0}));
    EXPECT_EQ(restrictChoiceOf({{"seconds", 2592000}, {"deleteMessages", true}}), (RestrictChoice{2592000, false, true}));
    EXPECT_EQ(restrictChoiceOf({{"permanent", true}, {"deleteMessages", false}}), (RestrictChoice{0, true, false}));
    EXPECT_FALSE(restrictChoiceOf({}));
    EXPECT_FALSE(restrictChoiceOf({{"seconds", -5}}));
    EXPECT_EQ(restrictDoneText(QStringLiteral("newnick"), true), u"newnick заблокирован навсегда");
    EXPECT_EQ(restrictDoneText(QStringLiteral("newnick"), false), u"newnick получил мут");
}

TEST(LinkifyMessageTextTest, BoundariesAndSchemes) {
    struct Case {
        const char* text;
        QStringList links;
    };
    const Case cases[] = {
        {"(https://a.b/c)", {"https://a.b/c"}},
        {"https://a.b?!", {"https://a.b"}},
        {"WWW.A.B", {"https://WWW.A.B"}},
        {"javascript:alert(1)", {}},
        {"см. [www.x.ru/a], http://y.ru.", {"https://www.x.ru/a", "http://y.ru"}},
        {"https://a.b/c(d) {www.e.f}", {"https://a.b/c", "https://www.e.f"}},
    };
    for (const Case& c : cases) {
        QStringList links;
        for (const MessageTextPart& part : linkifyMessageText(QString::fromUtf8(c.text))) {
            if (!part.link.isEmpty()) links << part.link;
        }
        EXPECT_EQ(links, c.links) << c.text;
    }
    // The markup of the message itself never survives as markup.
    EXPECT_FALSE(linkifiedMessageHtml(QStringLiteral("<img src=x> https://a.b")).contains(u"<img"));
    EXPECT_EQ(chatLinkUri(QStringLiteral(" www.a.b ")), QUrl(QStringLiteral("https://www.a.b")));
    EXPECT_FALSE(chatLinkUri(QStringLiteral("   ")));
}

TEST(ForwardMessageTest, NoncesAndShortDates) {
    EXPECT_EQ(forwardClientNonce(true, 50, 7, 1700000000123456), u"chat-fwd-50-7-1700000000123456");
    EXPECT_EQ(forwardClientNonce(false, 1, 7, 42), u"pm-fwd-1-7-42");
    EXPECT_EQ(formatShortDateTime(QDateTime(QDate(2024, 3, 5), QTime(9, 7))), u"05.03 09:07");
    EXPECT_EQ(formatShortDateTime(QDateTime()), u"");
}

// The screen over a fake chat, a fake list and a fake clock.
class GroupChatReadingTest : public test::SignedInStoreTest {
protected:
    void SetUp() override {
        SignedInStoreTest::SetUp();
        OpenConversations::resetForTesting();
        ConversationsStore::instance().resetForTesting();
        ConversationFetchers fetchers;
        fetchers.groupChats = [this](int, int, qint64) -> Task<QList<GroupChat>> { co_return QList<GroupChat>{server.record}; };
        ConversationsStore::instance().setFetchersForTesting(fetchers);
        GroupChatScreenHooks::instance() = {};
        setApi();
    }
    void TearDown() override {
        state.reset();
        GroupChatScreenState::setApiForTesting({});
        GroupChatScreenHooks::instance() = {};
        ForwardTargetPickerState::setLoadersForTesting({});
        ConversationsStore::instance().resetForTesting();
        SignedInStoreTest::TearDown();
    }
    void setApi() {
        GroupChatScreenApi api = server.api();
        api.around = [this](qint64, qint64 id, qint64) -> Task<GroupChatMessagePage> {
            ++aroundCalls;
            if (aroundFailure) throw MessageException(*aroundFailure);
            if (holdAround) {
                heldAround.emplace();
                co_await heldAround->task();
            }
            GroupChatMessagePage page;
            for (qint64 i = std::max<qint64>(1, id - 7); i <= std::min(server.count, id + 7); ++i) {
                if (i != missingInWindow) page.messages << server.message(i);
            }
            co_return page;
        };
        api.deleteMessage = [this](qint64, qint64 id, qint64) -> Task<void> {
            writes << QStringLiteral("delete %1").arg(id);
            if (writeFailure) throw MessageException(*writeFailure);
            co_return;
        };
        api.pin = [this](qint64, qint64 id, qint64) -> Task<void> {
            writes << QStringLiteral("pin %1").arg(id);
            server.pinList.prepend(Json{{"msg_id", id}, {"text", server.message(id).text.toStdString()}});
            co_return;
        };
        api.unpin = [this](qint64, qint64 id, qint64) -> Task<void> {
            writes << QStringLiteral("unpin %1").arg(id);
            if (writeFailure) throw MessageException(*writeFailure);
            server.pinList.removeIf([id](const Json& p) { return pinMessageIdOf(p) == id; });
            co_return;
        };
        api.blockMember = [this](qint64, qint64 target, bool permanent, bool del, qint64 seconds, qint64) -> Task<void> {
            writes << QStringLiteral("block %1 %2 %3 %4").arg(target).arg(int(permanent)).arg(int(del)).arg(seconds);
            co_return;
        };
        api.setModerator = [this](qint64, qint64 target, bool on, qint64) -> Task<void> {
            writes << QStringLiteral("moderator %1 %2").arg(target).arg(int(on));
            co_return;
        };
        api.send = [this](qint64 chatId, MessagesApi::GroupChatSend send, qint64) -> Task<Json> {
            writes << QStringLiteral("send %1").arg(chatId);
            groupSends.push_back({chatId, send});
            co_return Json::object();
        };
        api.sendPm = [this](PmSend send, qint64) -> Task<Json> {
            writes << QStringLiteral("pm %1").arg(send.peerId);
            pmSends.push_back(send);
            if (writeFailure) throw MessageException(*writeFailure);
            co_return Json::object();
        };
        GroupChatScreenState::setApiForTesting(api);
    }
    GroupChatScreenState& open(qint64 target = 0) {
        state = std::make_unique<GroupChatScreenState>();
        state->setChatId(server.record.id);
        state->setTitle(server.record.title);
        state->setTargetMessageId(target);
        GroupChatListDriver driver;
        driver.attached = [this] { return attached; };
        driver.animateTo = [this](int index, double alignment, int ms, QEasingCurve) -> Task<void> {
            scrolls.push_back({index, alignment, ms});
            co_return;
        };
        state->setListDriverForTesting(driver);
        QObject::connect(state.get(), &GroupChatScreenState::toastRequested,
                         [this](const QString& text) { toasts << text; });
        state->start();
        return *state;
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) clock.advance(20ms);
    }
    int indexOf(qint64 id) const {
        const auto& list = state->list().messages();
        for (int i = 0; i < list.size(); ++i) {
            if (list.at(i).id == id) return i;
        }
        return -1;
    }
    struct Scroll {
        int index;
        double alignment;
        int ms;
        bool operator==(const Scroll&) const = default;
    };

    test::FakeClock clock;
    FakeGroupChatServer server;
    std::unique_ptr<GroupChatScreenState> state;
    bool attached = true;
    std::vector<Scroll> scrolls;
    QStringList toasts;
    QStringList writes;
    int aroundCalls = 0;
    qint64 missingInWindow = 0;
    std::optional<QString> aroundFailure;
    bool holdAround = false;
    std::optional<Completer<void>> heldAround;
    std::optional<QString> writeFailure;
    std::vector<std::pair<qint64, MessagesApi::GroupChatSend>> groupSends;
    std::vector<PmSend> pmSends;
};

TEST_F(GroupChatReadingTest, GroupChatJumpInListAndThroughAWindow) {
    auto& s = open();
    frames();
    ASSERT_EQ(s.list().messages().size(), 15);
    scrolls.clear();
    s.jumpToMessage(25);
    frames();
    const bool bottom = isMessageListReversed();
    ASSERT_EQ(scrolls, (std::vector<Scroll>{{indexOf(25), bottom ? 0.35 : 0.12, 260}}));
    EXPECT_EQ(aroundCalls, 0);
    EXPECT_EQ(s.highlightedMessageId, 25);
    clock.advance(1500ms);
    s.jumpToMessage(24);  // a second jump restarts the highlight for 2 s
    frames();
    clock.advance(1900ms);
    EXPECT_EQ(s.highlightedMessageId, 24);
    clock.advance(200ms);
    EXPECT_FALSE(s.highlightedMessageId);

    // Message 5 is not loaded: the window around it replaces the list.
    scrolls.clear();
    s.jumpToMessage(5);
    frames();
    EXPECT_EQ(aroundCalls, 1);
    EXPECT_TRUE(s.historyWindow);
    EXPECT_FALSE(s.followNewest());
    EXPECT_EQ(s.list().messages().first().id, 12) << "newest of the window first";
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(scrolls[0].index, indexOf(5));
    EXPECT_TRUE(s.property("jumpButtonShown").toBool());
    // Polls merge nothing while the window shows.
    server.post(3);
    clock.advance(2s);
    EXPECT_EQ(s.list().messages().first().id, 12);

    // The jump button loads the newest messages and scrolls to index 0.
    scrolls.clear();
    runTask(s.jumpToNewest());
    EXPECT_FALSE(s.historyWindow);
    EXPECT_TRUE(s.followNewest());
    EXPECT_EQ(s.list().messages().first().id, 33);
    ASSERT_FALSE(scrolls.empty());
    EXPECT_EQ(scrolls.back(), (Scroll{0, bottom ? 1.0 : 0.0, 300}));
}

TEST_F(GroupChatReadingTest, GroupChatJumpFailuresRevealTheList) {
    struct Case {
        const char* name;
        qint64 target;
        std::optional<QString> failure;
        qint64 missing;
        bool listAttaches;
    };
    const Case cases[] = {
        {"window load fails", 5, QStringLiteral("Не удалось загрузить сообщения"), 0, true},
        {"target not in its window", 5, std::nullopt, 5, true},
        {"list never attaches", 25, std::nullopt, 0, false},
    };
    for (const Case& c : cases) {
        aroundFailure = c.failure;
        missingInWindow = c.missing;
        attached = c.listAttaches;
        scrolls.clear();
        auto& s = open(c.target);
        frames(GroupChatScreenState::kMaxFrameRetries + 2);
        // A list that never attaches waits out the reveal deadline.
        if (!c.listAttaches) clock.advance(GroupChatScreenState::kRevealDeadline);
        EXPECT_FALSE(s.listHiddenWhilePositioning()) << c.name;
        EXPECT_TRUE(scrolls.empty()) << c.name;
    }
    // A window load that never answers: the deadline shows the list.
    aroundFailure.reset();
    missingInWindow = 0;
    attached = true;
    holdAround = true;
    auto& s = open(5);
    ASSERT_TRUE(heldAround);
    EXPECT_TRUE(s.listHiddenWhilePositioning());
    clock.advance(GroupChatScreenState::kRevealDeadline - 100ms);
    EXPECT_TRUE(s.listHiddenWhilePositioning());
    clock.advance(200ms);
    EXPECT_FALSE(s.listHiddenWhilePositioning());
    heldAround->complete();
}

// The list attaches once its first rows stand, which a slow machine makes
// over more frames than the retries: the positioning waits for it while the
// list stays hidden, the first unread message then stands where it belongs.
TEST_F(GroupChatReadingTest, APositioningWaitsForAListAttachingLate) {
    struct Case {
        const char* name;
        qint64 target;
        qint64 unread;
        int index;
        double alignment;
        int ms;
    };
    const bool bottom = isMessageListReversed();
    const Case cases[] = {
        {"the first unread message", 0, 7, 6, bottom ? 0.92 : 0.08, 320},
        {"a message asked for", 25, 0, -1, bottom ? 0.35 : 0.12, 260},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.record.unread = c.unread;
        attached = false;
        scrolls.clear();
        auto& s = open(c.target);
        frames(GroupChatScreenState::kMaxFrameRetries + 20);
        EXPECT_TRUE(s.listHiddenWhilePositioning());
        EXPECT_TRUE(scrolls.empty());
        attached = true;
        frames(3);
        ASSERT_FALSE(scrolls.empty());
        const int index = c.index >= 0 ? c.index : indexOf(c.target);
        EXPECT_EQ(scrolls.front(), (Scroll{index, c.alignment, c.ms}));
        frames(30);
        EXPECT_FALSE(s.listHiddenWhilePositioning());
    }
}

TEST_F(GroupChatReadingTest, GroupChatPositionFirstUnreadAndFollowing) {
    server.record.unread = 7;
    auto& s = open();
    ASSERT_TRUE(s.listHiddenWhilePositioning());
    frames();
    const bool bottom = isMessageListReversed();
    ASSERT_FALSE(scrolls.empty());
    EXPECT_EQ(scrolls.front(), (Scroll{6, bottom ? 0.92 : 0.08, 320})) << "the seventh-newest message";
    EXPECT_FALSE(s.listHiddenWhilePositioning());
    EXPECT_FALSE(s.positioningToUnread());

    // Reading older: new messages wait; the newest in view shows them.
    s.markUserScrolled();
    s.onListPositions(stacked(5, 14, 5));
    EXPECT_FALSE(s.followNewest());
    ASSERT_TRUE(s.scrollAnchor());
    server.post(2);
    clock.advance(2s);
    EXPECT_EQ(s.list().messages().first().id, 30);
    EXPECT_TRUE(s.property("jumpButtonShown").toBool());
    // The five unread of the divider (two of the seven are the user's own)
    // and 31 held back; 32 is the user's own.
    EXPECT_EQ(s.list().unreadCount(), 6);
    EXPECT_EQ(s.property("jumpButtonLabel").toString(), u"6");
    s.onListPositions(stacked(0, 9));
    EXPECT_TRUE(s.followNewest());
    EXPECT_EQ(s.list().messages().first().id, 32);
    EXPECT_FALSE(s.list().showUnreadDivider());
}

TEST_F(GroupChatReadingTest, GroupChatPositionAnchorRestoredAfterADeletion) {
    auto& s = open();
    frames();
    s.markUserScrolled();
    s.onListPositions({{4, 0.2, 0.5}, {5, 0.5, 0.8}, {6, 0.8, 1.1}});
    ASSERT_EQ(s.scrollAnchor(), (ScrollAnchor{server.count - 6, 0.8}));
    scrolls.clear();
    // A newer message goes: the one being read moves down one index.
    server.deletedIds << server.count - 1;
    clock.advance(2s);
    frames();
    ASSERT_EQ(indexOf(server.count - 6), 5);
    ASSERT_FALSE(scrolls.empty());
    EXPECT_EQ(scrolls.back(), (Scroll{5, 0.8, 0}));
}

TEST_F(GroupChatReadingTest, GroupChatPinnedBarLocalPinWinsOverAnOlderRefresh) {
    server.record.myRole = 1;
    server.pinList = {pinOf(3, QStringLiteral("старый"))};
    auto& s = open();
    frames();
    ASSERT_EQ(s.property("pinnedBarText").toString(), u"Закреплено: старый");
    server.holdPins = true;
    launch([&]() -> Task<void> { co_await s.refreshPins(); });
    ASSERT_EQ(server.heldPins.size(), 1u);
    s.chooseMessageAction(20, QStringLiteral("pin"));
    EXPECT_EQ(writes, QStringList{"pin 20"});
    server.holdPins = false;
    GroupChatPins stale;
    stale.pins = {pinOf(3, QStringLiteral("старый"))};
    server.heldPins.front().complete(stale);
    server.heldPins.pop_front();
    while (!server.heldPins.empty()) {
        server.heldPins.front().complete(stale);
        server.heldPins.pop_front();
    }
    ASSERT_FALSE(s.pins().isEmpty());
    EXPECT_EQ(pinMessageIdOf(s.pins().first()), 20);

    // Pinned: nobody may delete it, and asking says so without a call.
    s.chooseMessageAction(20, QStringLiteral("delete"));
    EXPECT_EQ(writes, QStringList{"pin 20"});
    EXPECT_EQ(toasts.last(), u"Сначала открепите сообщение");
    // An unpin that fails keeps the pins and shows the reason.
    writeFailure = QStringLiteral("Нет прав");
    runTask(s.unpinFromList(20));
    EXPECT_EQ(pinMessageIdOf(s.pins().first()), 20);
    EXPECT_EQ(toasts.last(), u"Нет прав");
    writeFailure.reset();
    runTask(s.unpinFromList(20));
    EXPECT_TRUE(std::none_of(s.pins().cbegin(), s.pins().cend(), [](const Json& p) { return pinMessageIdOf(p) == 20; }));
}

TEST_F(GroupChatReadingTest, GroupChatMessageMenuActions) {
    auto& s = open();
    frames();
    const qint64 own = 28;  // id % 4 == 0: the signed-in user's
    s.chooseMessageAction(double(own), QStringLiteral("copy"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"message 28");
    EXPECT_EQ(toasts.last(), u"Скопировано");

    writeFailure = QStringLiteral("Нет прав");
    s.chooseMessageAction(double(own), QStringLiteral("delete"));
    EXPECT_EQ(toasts.last(), u"Нет прав");
    EXPECT_EQ(s.list().messages().at(indexOf(own)).deletedAt, 0);
    writeFailure.reset();
    s.chooseMessageAction(double(own), QStringLiteral("delete"));
    EXPECT_EQ(writes, (QStringList{"delete 28", "delete 28"}));
    EXPECT_TRUE(indexOf(own) < 0 || s.list().messages().at(indexOf(own)).deletedAt > 0);

    s.chooseMessageAction(27, QStringLiteral("reply"));
    ASSERT_TRUE(s.replyTarget);
    EXPECT_EQ(s.replyTarget->id, 27);
    s.chooseMessageAction(27, QStringLiteral("no_such_entry"));
    s.chooseMessageAction(27, QStringLiteral("block_user"));  // a member: nothing to ask
    EXPECT_EQ(writes.size(), 2);
}

TEST_F(GroupChatReadingTest, RestrictAuthorFromAMessage) {
    server.record.myRole = 2;
    std::vector<QString> asked;
    std::optional<RestrictChoice> answer;
    GroupChatScreenHooks::instance().askRestrict = [&](GroupChatScreenState*, QString name)
        -> Task<std::optional<RestrictChoice>> {
        asked.push_back(name);
        co_return answer;
    };
    auto& s = open();
    frames();
    GroupChatMessage m = s.list().messages().at(indexOf(27));
    runTask(s.restrictMessageAuthor(m));  // dismissed
    EXPECT_TRUE(writes.isEmpty());
    answer = RestrictChoice{2592000, false, true};
    runTask(s.restrictMessageAuthor(m));
    answer = RestrictChoice{0, true, false};
    runTask(s.restrictMessageAuthor(m));
    EXPECT_EQ(writes, (QStringList{"block 2 0 1 2592000", "block 2 1 0 0"}));
    EXPECT_EQ(toasts.mid(toasts.size() - 2), (QStringList{"newnick получил мут", "newnick заблокирован навсегда"}));
    m.userGroup = 1;
    runTask(s.restrictMessageAuthor(m));
    EXPECT_EQ(asked.size(), 3u) << "no sheet for an administrator";
    EXPECT_EQ(toasts.last(), u"Администратора нельзя добавлять в бан-лист");
    runTask(s.makeAuthorModerator(m));
    EXPECT_EQ(writes.last(), u"moderator 2 1");
    EXPECT_EQ(toasts.last(), u"newnick теперь модератор");
}

// The chat loads again after a restriction or a new moderator; when that
// load fails its text is the toast, not the step's success.
TEST_F(GroupChatReadingTest, AFailedReloadAfterAModerationStepIsToldAsAFailure) {
    server.record.myRole = 2;
    GroupChatScreenHooks::instance().askRestrict = [](GroupChatScreenState*, QString)
        -> Task<std::optional<RestrictChoice>> { co_return RestrictChoice{3600, false, false}; };
    auto& s = open();
    frames();
    const GroupChatMessage m = s.list().messages().at(indexOf(27));
    struct Case {
        const char* step;
        std::function<Task<void>()> run;
        QString success;
    };
    const std::vector<Case> cases{
        {"restrict", [&] { return s.restrictMessageAuthor(m); }, QStringLiteral("newnick получил мут")},
        {"moderator", [&] { return s.makeAuthorModerator(m); }, QStringLiteral("newnick теперь модератор")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        server.infoFailure = QStringLiteral("Беседа недоступна");
        toasts.clear();
        runTask(c.run());
        EXPECT_EQ(toasts.last(), u"Беседа недоступна");
        EXPECT_FALSE(c.step == std::string_view("restrict") && toasts.contains(c.success)) << "success told after a failed reload";
        server.infoFailure.reset();
        toasts.clear();
        runTask(c.run());
        EXPECT_EQ(toasts, QStringList{c.success});
    }
    EXPECT_EQ(writes.size(), 4);
}

TEST_F(GroupChatReadingTest, ForwardMessageToAChatAndToSavedMessages) {
    std::optional<ForwardTarget> target;
    std::optional<QString> comment;
    GroupChatScreenHooks::instance().pickForwardTarget = [&](GroupChatScreenState*)
        -> Task<std::optional<ForwardTarget>> { co_return target; };
    GroupChatScreenHooks::instance().askForwardComment = [&](GroupChatScreenState*)
        -> Task<std::optional<QString>> { co_return comment; };
    auto& s = open();
    frames();
    const GroupChatMessage m = s.list().messages().at(indexOf(27));

    runTask(s.forwardMessage(m));  // no target chosen
    target = ForwardTarget{true, 50, QStringLiteral("Аниме-клуб")};
    runTask(s.forwardMessage(m));  // comment dialog cancelled
    EXPECT_TRUE(writes.isEmpty());

    comment = QStringLiteral("  глянь  ");
    runTask(s.forwardMessage(m));
    ASSERT_EQ(groupSends.size(), 1u);
    const auto& [chatId, send] = groupSends.front();
    EXPECT_EQ(chatId, 50);
    EXPECT_TRUE(send.clientNonce.startsWith(u"chat-fwd-50-27-")) << send.clientNonce.toStdString();
    EXPECT_EQ(send.forwardFromChatId, server.record.id);
    EXPECT_EQ(send.forwardFromMsgId, 27);
    EXPECT_EQ(send.forwardFromUserId, 2);
    const ForwardReading read = ForwardBlock::read(send.text);
    ASSERT_TRUE(read.meta);
    EXPECT_EQ(*read.meta, (ForwardMeta{server.record.id, 27, 2, server.record.title, QStringLiteral("newnick")}));
    const ForwardBlockParts parts = forwardBlockParts(send.text);
    EXPECT_EQ(parts.comment, u"глянь");
    EXPECT_EQ(parts.preview, u"message 27");
    EXPECT_EQ(toasts.last(), u"Отправлено в «Аниме-клуб»");

    // Saved messages: a personal message to oneself, no comment line.
    target = ForwardTarget{false, 1, QStringLiteral("Сохраненные сообщения")};
    comment = QString();
    runTask(s.forwardMessage(m));
    ASSERT_EQ(pmSends.size(), 1u);
    EXPECT_EQ(pmSends.front().peerId, 1);
    EXPECT_TRUE(pmSends.front().clientNonce.startsWith(u"pm-fwd-1-27-"));
    EXPECT_TRUE(pmSends.front().text.startsWith(ForwardBlock::kMarker));
    EXPECT_EQ(toasts.last(), u"Отправлено пользователю «Сохраненные сообщения»");
    writeFailure = QStringLiteral("Не удалось отправить сообщение");
    runTask(s.forwardMessage(m));
    EXPECT_EQ(toasts.last(), u"Не удалось отправить сообщение");
}

TEST_F(GroupChatReadingTest, ForwardMessagePickerRowsAndFailure) {
    std::vector<std::pair<int, int>> asked;
    std::optional<QString> failure;
    ForwardTargetLoaders loaders;
    loaders.dialogs = [&](int limit, int start, qint64) -> Task<QList<PmDialog>> {
        asked.push_back({limit, start});
        if (failure) throw MessageException(*failure);
        PmDialog d;
        d.peerId = 2;
        d.peerName = QStringLiteral("newnick");
        d.lastText = QStringLiteral("<b>до</b> встречи");
        // The peer's decoration shows only where the peer may wear one; the frame either way.
        UserProfile peer;
        peer.id = 2;
        peer.groupId = 4;
        peer.decorActive = true;
        peer.avatarDecorKey = QStringLiteral("wheel_avatar_3");
        peer.frameKey = QStringLiteral("frame_3");
        d.peer = peer;
        PmDialog plain = d;
        plain.peerId = 3;
        plain.peer->decorActive = false;
        plain.peer->rankFrameKey = QStringLiteral("frame_3");
        co_return QList<PmDialog>{d, plain};
    };
    loaders.chats = [&](int limit, int start, qint64) -> Task<QList<GroupChat>> {
        asked.push_back({limit, start});
        GroupChat named = server.record;
        named.membersCount = 12;
        GroupChat untitled;
        untitled.id = 41;
        co_return QList<GroupChat>{named, untitled};
    };
    ForwardTargetPickerState::setLoadersForTesting(loaders);
    ForwardTargetPickerState picker;
    runTask(picker.loadForwardTargets());
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{50, 0}, {50, 0}}));
    EXPECT_FALSE(picker.loading());
    const QVariantList chats = picker.chatRows();
    ASSERT_EQ(chats.size(), 2);
    EXPECT_EQ(chats[0].toMap()["subtitle"].toString(), u"Участников: 12");
    EXPECT_EQ(chats[0].toMap()["letter"].toString(), u"К");
    EXPECT_EQ(chats[1].toMap()["letter"].toString(), u"?");
    const QVariantList dialogs = picker.dialogRows();
    ASSERT_EQ(dialogs.size(), 2);
    EXPECT_EQ(dialogs[0].toMap()["subtitle"].toString(), u"до встречи");
    const QString decoration = profileAvatarAssetPath(QStringLiteral("wheel_avatar_3")).value_or(QString());
    ASSERT_FALSE(decoration.isEmpty());
    EXPECT_EQ(dialogs[0].toMap()["decorationPath"].toString(), decoration);
    EXPECT_FALSE(dialogs[0].toMap()["framePath"].toString().isEmpty());
    EXPECT_EQ(dialogs[1].toMap()["decorationPath"].toString(), QString());
    EXPECT_EQ(dialogs[1].toMap()["framePath"].toString(), QString()) << "a rank frame of no month is not worn";
    EXPECT_EQ(picker.ownRow()["title"].toString(), u"Сохраненные сообщения");
    // The own row reads the account's avatar field as an avatar address.
    UserAccount me = *UserSession::instance().current();
    me.avatarUrl = QStringLiteral("http://cdn.example.org/me.png");
    ASSERT_TRUE(runTask(UserSession::instance().save(me)));
    EXPECT_TRUE(picker.ownRow()["avatarUrl"].toString().startsWith(u"http://cdn.example.org/me.png"))
        << picker.ownRow()["avatarUrl"].toString().toStdString();

    failure = QStringLiteral("Нет сети");
    runTask(picker.loadForwardTargets());
    EXPECT_EQ(picker.error(), u"Нет сети");
    EXPECT_EQ(picker.chats().size(), 2) << "the lists keep what they held";
}

}  // namespace
