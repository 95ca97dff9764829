// Moving on from a personal conversation: the friends rail's pages and
// order, the switch to another conversation with the draft question, and the
// forward's source chat (opened for members, else its card, never a silent
// join); the floating day chip while the thread scrolls.

#include "../core/messages/conversation_test_support.h"
#include "core/errors.h"
#include "core/messages/conversations_store.h"
#include "core/messages/open_conversations.h"
#include "core/settings/app_settings.h"
#include "messages/pm/pm_dialog_screen_state.h"
#include "pm_live_api_stub.h"
#include "support/fake_clock.h"
#include "support/mouse_clicks.h"
#include "support/qml_test_loader.h"

#include <QQmlContext>
#include <QQuickWindow>

#include <memory>

using namespace quorvinel;
using namespace std::chrono_literals;
using test::runTask;

namespace {

FriendEntry dialogFriendOf(qint64 id, QString name, QDateTime since = QDateTime(QDate(2024, 1, 10), QTime(8, 0))) {
    FriendEntry entry;
    entry.user.id = id;
    entry.user.name = std::move(name);
    entry.user.groupId = 4;
    entry.friendsSince = std::move(since);
    return entry;
}

PmMessage messageOn(qint64 id, QDate day) {
    PmMessage m;
    m.id = id;
    m.text = QStringLiteral("m%1").arg(id);
    m.date = QDateTime(day, QTime(12, 0));
    return m;
}

class PmNavigationTest : public test::SignedInStoreTest {
protected:
    void SetUp() override {
        SignedInStoreTest::SetUp();
        OpenConversations::resetForTesting();
        ConversationsStore::instance().resetForTesting();
        api = test::quietPmLiveApi();
        api.getFriendsList = [this](int limit, qint64, int start) -> Task<PagedResult<FriendEntry>> {
            friendReads << qMakePair(limit, start);
            if (friendsFail) throw MessageException(QStringLiteral("Нет связи"));
            PagedResult<FriendEntry> page;
            page.items = friends.mid(start, limit);
            page.hasMore = start + limit < friends.size();
            co_return page;
        };
        api.getGroupChatInfo = [this](qint64 chatId, qint64) -> Task<GroupChat> {
            if (!infoFailure.isEmpty()) throw MessageException(infoFailure);
            GroupChat chat;
            chat.id = chatId;
            chat.title = QStringLiteral("Клуб");
            co_return chat;
        };
        api.joinGroupChat = [this](qint64 chatId, qint64) -> Task<GroupChat> {
            ++joins;
            if (joinFails) throw MessageException(joinFailure);
            GroupChat chat;
            chat.id = chatId;
            chat.title = QStringLiteral("Клуб");
            co_return chat;
        };
        PmDialogScreenState::setLiveApiForTesting(api);
        PmDialogScreenState::setThreadFetcherForTesting(
            [this](qint64, int, bool, qint64, qint64) -> Task<PmThreadPage> {
                PmThreadPage page;
                page.items = thread;
                co_return page;
            });
        PmDialogPages pages;
        pages.replaceConversation = [this](PmConversationArgs args) -> Task<void> {
            replaced << args;
            co_return;
        };
        pages.openGroupChat = [this](qint64 chat, QString title, QString, qint64 message) -> Task<void> {
            openedChats << std::tuple{chat, title, message};
            co_return;
        };
        pages.showGroupChatSheet = [this](GroupChat chat) -> Task<void> {
            cards << chat;
            co_return;
        };
        pages.openPublicProfile = [this](qint64 user) { profiles << user; };
        PmDialogScreenState::setPagesForTesting(pages);
    }
    void TearDown() override {
        state.reset();
        PmDialogScreenState::setLeaveDraftAsker({});
        PmDialogScreenState::setPagesForTesting({});
        PmDialogScreenState::setThreadFetcherForTesting({});
        PmDialogScreenState::setLiveApiForTesting({});
        ConversationsStore::instance().resetForTesting();
        SignedInStoreTest::TearDown();
    }
    PmDialogScreenState& open(qint64 peer = 2, bool fromFriends = false, QList<PmDialogListItem> railRows = {}) {
        state = std::make_unique<PmDialogScreenState>();
        state->setPeerId(peer);
        state->setRailShowsFriends(fromFriends);
        state->setRailRows(std::move(railRows));
        state->start();
        EXPECT_TRUE(test::spinUntil([&] { return !state->isLoading() && !state->railLoading(); }));
        return *state;
    }
    PmDialogListItem row(qint64 peer, QString name) {
        PmDialogListItem item;
        item.peerId = peer;
        item.name = std::move(name);
        item.avatarUrl = QStringLiteral("https://example.invalid/%1.jpg").arg(peer);
        item.userGroupId = 4;
        return item;
    }

    test::FakeClock clock;
    PmDialogLiveApi api;
    QList<FriendEntry> friends;
    bool friendsFail = false;
    QList<QPair<int, int>> friendReads;
    QString infoFailure;
    bool joinFails = false;
    QString joinFailure = QStringLiteral("Беседа закрыта");
    int joins = 0;
    QList<PmMessage> thread;
    QList<PmConversationArgs> replaced;
    QList<std::tuple<qint64, QString, qint64>> openedChats;
    QList<GroupChat> cards;
    QList<qint64> profiles;
    std::unique_ptr<PmDialogScreenState> state;
};

TEST_F(PmNavigationTest, FriendsRailPagesTenThenFiveAndSortsUnreadFirst) {
    for (int i = 0; i < 17; ++i) friends << dialogFriendOf(100 + i, QStringLiteral("Друг %1").arg(i, 2, 10, QChar('0')));
    // A friend with an unread dialog goes first whatever the times.
    PmDialog dialog;
    dialog.peerId = 116;
    dialog.peerName = QStringLiteral("Друг 16");
    dialog.unread = 2;
    dialog.lastText = QStringLiteral("ты тут?");
    dialog.lastMessageAt = QDateTime(QDate(2020, 1, 1), QTime(0, 0));
    ConversationsStore::instance().replaceDialogs({dialog});
    friends.move(16, 0);  // it comes in the first page

    PmDialogScreenState& screen = open(2, true);
    ASSERT_EQ(friendReads, (QList<QPair<int, int>>{{10, 0}}));
    auto rows = screen.railItems().value_or(QList<PmDialogListItem>());
    ASSERT_EQ(rows.size(), 10);
    EXPECT_EQ(rows[0].peerId, 116);
    EXPECT_EQ(rows[0].lastText, "ты тут?");
    EXPECT_EQ(rows[1].name, "Друг 00") << "equal times: by name";
    EXPECT_TRUE(screen.railStaticHasMore());
    EXPECT_EQ(screen.railLayoutKey(), "pm:friends");

    runTask(screen.loadMoreFriendsRail());
    EXPECT_EQ(friendReads.last(), qMakePair(5, 10));
    runTask(screen.loadMoreFriendsRail());
    EXPECT_EQ(friendReads.last(), qMakePair(5, 15));
    EXPECT_EQ(screen.railItems()->size(), 17);
    EXPECT_FALSE(screen.railStaticHasMore());
    const qsizetype reads = friendReads.size();
    runTask(screen.loadMoreFriendsRail());
    EXPECT_EQ(friendReads.size(), reads) << "nothing more to ask for";

    // Opened from the dialogs list: no friends are asked for.
    friendReads.clear();
    PmDialogScreenState& fromDialogs = open(2, false, {row(5, QStringLiteral("Оля"))});
    runTask(fromDialogs.loadMoreFriendsRail());
    EXPECT_TRUE(friendReads.isEmpty());
    EXPECT_EQ(fromDialogs.railItems()->size(), 1);
    EXPECT_EQ(fromDialogs.railLayoutKey(), "pm:dialogs");
}

TEST_F(PmNavigationTest, FriendsRailFailureKeepsTheRows) {
    friendsFail = true;
    PmDialogScreenState& screen = open(2, true, {row(5, QStringLiteral("Оля"))});
    EXPECT_EQ(friendReads.size(), 1);
    EXPECT_FALSE(screen.railLoading());
    ASSERT_TRUE(screen.railItems());
    EXPECT_EQ(screen.railItems()->first().peerId, 5);
}

// Opened from a friends list, the rail is handed the friends even when
// there are none: an empty list, never "none", which would show the dialogs.
TEST_F(PmNavigationTest, AFriendsRailWithoutFriendsIsStillTheFriendsRail) {
    PmDialogScreenState& screen = open(2, true);
    ASSERT_EQ(friendReads.size(), 1);
    const QVariant given = screen.property("railStaticRows");
    EXPECT_TRUE(given.isValid() && !given.isNull()) << "a list, empty";
    EXPECT_TRUE(given.toList().isEmpty());
    PmDialogScreenState& fromDialogs = open(2, false);
    EXPECT_FALSE(fromDialogs.property("railStaticRows").isValid()) << "none: the store's dialogs";
}

TEST_F(PmNavigationTest, SwitchConversationReplacesTheRouteForAnotherPeerOnly) {
    PmDialogScreenState& screen = open(2, false, {row(2, QStringLiteral("Я")), row(7, QStringLiteral("Катя"))});
    runTask(screen.switchConversation(row(2, QStringLiteral("Я"))));
    EXPECT_TRUE(replaced.isEmpty()) << "the open row does nothing";

    runTask(screen.switchConversation(row(7, QStringLiteral("Катя"))));
    ASSERT_EQ(replaced.size(), 1);
    EXPECT_EQ(replaced[0].peerId, 7);
    EXPECT_EQ(replaced[0].peerName, "Катя");
    EXPECT_EQ(replaced[0].peerAvatarUrl, "https://example.invalid/7.jpg");
    EXPECT_EQ(replaced[0].peerGroupId, 4);
    EXPECT_EQ(replaced[0].railRows.size(), 2) << "the rail keeps its rows";
    EXPECT_FALSE(replaced[0].railShowsFriends);
    EXPECT_EQ(replaced[0].fadeInMs, 120);
    EXPECT_EQ(replaced[0].backFadeMs, 170) << "going back fades it out";

    screen.setWideLandscape(true);
    runTask(screen.switchConversation(row(7, QStringLiteral("Катя"))));
    ASSERT_EQ(replaced.size(), 2);
    EXPECT_EQ(replaced[1].fadeInMs, 0) << "no animation side by side";
    EXPECT_EQ(replaced[1].backFadeMs, 0);
}

TEST_F(PmNavigationTest, ConfirmLeaveDraftAsksOnlyForARealDraft) {
    PmMessage edited = messageOn(9, QDate(2024, 3, 5));
    edited.text.clear();
    struct Case {
        const char* text;
        bool reply;
        bool edit;
        bool picked;
        const char* title;  // "" when nothing is asked
    } cases[] = {
        {"", false, false, false, ""},
        {"  \n\t ", false, false, false, ""},
        {"черновик", false, false, false, "Перейти в другой диалог?"},
        {"", true, false, false, "Перейти в другой диалог?"},
        {"", false, true, false, "Перейти без сохранения?"},
        {"текст", true, true, false, "Перейти без сохранения?"},
        {"", false, false, true, "Перейти в другой диалог?"},
    };
    for (const Case& c : cases) {
        for (const bool go : {false, true}) {
            PmDialogScreenState& screen = open();
            screen.setComposer(QString::fromUtf8(c.text), 0);
            if (c.reply) screen.replyTarget = messageOn(8, QDate(2024, 3, 5));
            if (c.edit) screen.editTarget = edited;
            if (c.picked) screen.setPickedAttachments({PickedAttachment{QByteArray("x"), QStringLiteral("a.jpg")}});
            QStringList asked;
            PmDialogScreenState::setLeaveDraftAsker([&](PmDialogScreenState*, ConversationLeaveTexts texts) -> Task<bool> {
                asked << texts.title;
                co_return go;
            });
            replaced.clear();
            runTask(screen.switchConversation(row(7, QStringLiteral("Катя"))));
            const bool asks = *c.title != '\0';
            EXPECT_EQ(asked, asks ? QStringList{QString::fromUtf8(c.title)} : QStringList()) << c.text;
            EXPECT_EQ(replaced.size(), !asks || go ? 1 : 0) << c.text << " go " << go;
        }
    }
    EXPECT_EQ(conversationLeaveTexts(false, false).text,
              "У вас есть черновик сообщения. При переходе в другой диалог он будет потерян.");
    EXPECT_EQ(conversationLeaveTexts(false, true),
              (ConversationLeaveTexts{"Перейти в другую беседу?",
                                      "У вас есть черновик сообщения. При переходе в другую беседу он будет потерян."}));
    EXPECT_EQ(conversationLeaveTexts(true, true).title, "Перейти без сохранения?");
}

TEST_F(PmNavigationTest, TheViewsQuestionAndAScreenClosedMeanwhile) {
    PmDialogScreenState& screen = open();
    screen.setComposer(QStringLiteral("черновик"), 0);
    QStringList titles;
    QObject::connect(&screen, &PmDialogScreenState::leaveDraftDialogRequested,
                     [&](const QString& title, const QString&) { titles << title; });
    Task<void> refused = screen.switchConversation(row(7, QStringLiteral("Катя")));
    ASSERT_EQ(titles, QStringList{"Перейти в другой диалог?"});
    screen.answerLeaveDraft(false);
    runTask(refused);
    EXPECT_TRUE(replaced.isEmpty());

    Task<void> pending = screen.switchConversation(row(7, QStringLiteral("Катя")));
    state.reset();  // the screen closes while the question is open
    EXPECT_TRUE(test::spinUntil([&] { return pending.isReady(); }));
    EXPECT_TRUE(replaced.isEmpty());
}

TEST_F(PmNavigationTest, ForwardSourceOpensForMembersAndNeverJoinsSilently) {
    ForwardMeta source;
    source.chatId = 41;
    source.messageId = 900;
    source.chatTitle = QStringLiteral("Вечерний чатик");
    source.userId = 77;
    PmDialogScreenState& screen = open();

    runTask(screen.openForwardSource(source));
    ASSERT_EQ(openedChats.size(), 1);
    EXPECT_EQ(openedChats[0], std::tuple(qint64(41), QString("Клуб"), qint64(900)));
    source.messageId = 0;
    runTask(screen.openForwardSource(source));
    EXPECT_EQ(std::get<2>(openedChats[1]), 0) << "the latest messages";

    // Not a member: the chat's card, and no join behind the user's back.
    infoFailure = QStringLiteral("Вы не участник беседы");
    runTask(screen.openForwardSource(source));
    EXPECT_EQ(joins, 0);
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(cards[0].id, 41);
    EXPECT_EQ(cards[0].title, "Вечерний чатик");

    // The closed evening chat: its placeholder with the hours.
    infoFailure = QStringLiteral("Exception: Вечерний чат сейчас закрыт до 21:00");
    runTask(screen.openForwardSource(source));
    ASSERT_EQ(cards.size(), 2);
    const GroupChat& evening = cards[1];
    EXPECT_EQ(evening.specialType, "evening");
    EXPECT_EQ(evening.timeOpenFrom, "21:00");
    EXPECT_EQ(evening.timeOpenTo, "01:00");
    EXPECT_EQ(evening.timeZone, "МСК");
    EXPECT_FALSE(evening.timeIsOpen);
    EXPECT_EQ(evening.myRole, -1);
    EXPECT_EQ(evening.messageRetentionMonths, 1);
    EXPECT_EQ(joins, 0);

    // Joining is the card's button; a refused join says why.
    QStringList toasts;
    QObject::connect(&screen, &PmDialogScreenState::toastRequested, [&](const QString& t) { toasts << t; });
    runTask(screen.joinGroupChatFromCard(41, 0));
    EXPECT_EQ(joins, 1);
    EXPECT_EQ(openedChats.size(), 3);
    joinFails = true;
    runTask(screen.joinGroupChatFromCard(41, 0));
    EXPECT_EQ(toasts, QStringList{"Беседа закрыта"});
    EXPECT_EQ(openedChats.size(), 3);
    // A join refused because the evening chat is closed shows its sheet.
    joinFailure = QStringLiteral("Exception: Вечерний чат сейчас закрыт");
    runTask(screen.joinGroupChatFromCard(41, 0));
    EXPECT_EQ(toasts.size(), 1);
    ASSERT_EQ(cards.size(), 3);
    EXPECT_EQ(cards[2].id, 41);
    EXPECT_EQ(cards[2].specialType, "evening");
    EXPECT_FALSE(cards[2].timeIsOpen);
}

// Without a test opener the closed evening chat shows its rules sheet with
// the reminder bell over the window; any other chat its plain card.
TEST_F(PmNavigationTest, ClosedEveningSourceShowsTheRulesSheetWithItsBell) {
    PmDialogPages pages;
    pages.openGroupChat = [this](qint64 chat, QString title, QString, qint64 message) -> Task<void> {
        openedChats << std::tuple{chat, title, message};
        co_return;
    };
    PmDialogScreenState::setPagesForTesting(pages);
    test::QmlTestLoader loader;
    QQuickWindow window;
    QQmlEngine::setContextForObject(window.contentItem(), loader.engine().rootContext());
    window.resize(600, 900);
    window.show();
    ASSERT_TRUE(test::spinUntil([&] { return window.isExposed(); }));
    PmDialogScreenState& screen = open();
    int plainCards = 0;
    QVariantMap card;
    QObject::connect(&screen, &PmDialogScreenState::groupChatCardRequested, [&](const QVariantMap& shown) {
        ++plainCards;
        card = shown;
    });
    ForwardMeta source;
    source.chatId = 41;
    source.chatTitle = QStringLiteral("Вечерний чатик");

    infoFailure = QStringLiteral("Вечерний чат сейчас закрыт");
    const Task<void> shown = screen.openForwardSource(source);
    ASSERT_TRUE(test::spinUntil([&] { return test::findItem(window.contentItem(), QStringLiteral("eveningReminderBell")); }));
    EXPECT_EQ(plainCards, 0);
    QQuickItem* understood = test::findItem(window.contentItem(), QStringLiteral("eveningRulesUnderstood"));
    ASSERT_TRUE(understood);
    ASSERT_TRUE(test::spinUntil([&] { return understood->isVisible() && understood->width() > 0; }));
    test::click(window, understood);
    runTask(shown);

    infoFailure = QStringLiteral("Вы не участник беседы");
    source.chatTitle = QStringLiteral("Клуб");
    source.messageId = 900;
    runTask(screen.openForwardSource(source));
    EXPECT_EQ(plainCards, 1);
    // Its join opens the chat at the forwarded message.
    EXPECT_EQ(card.value(QStringLiteral("messageId")).toLongLong(), 900);
    runTask(screen.joinGroupChatFromCard(card.value(QStringLiteral("chatId")).toLongLong(),
                                         card.value(QStringLiteral("messageId")).toLongLong()));
    ASSERT_FALSE(openedChats.isEmpty());
    EXPECT_EQ(std::get<2>(openedChats.last()), 900);
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join(u'\n').toStdString();
}

TEST_F(PmNavigationTest, DayChipShowsWhileScrollingAndHides750MsAfter) {
    const QDate today = QDateTime::fromMSecsSinceEpoch(clock::nowMs()).date();
    // Newest first: two messages of today, three of the day before.
    thread = {messageOn(5, today), messageOn(4, today), messageOn(3, today.addDays(-1)),
              messageOn(2, today.addDays(-1)), messageOn(1, today.addDays(-1))};
    PmDialogScreenState& screen = open();
    ASSERT_EQ(screen.list().size(), 5);
    const auto at = [](int index, double leading, double trailing) {
        return QVariantMap{{"index", index}, {"leading", leading}, {"trailing", trailing}};
    };
    // Items 1..3 in view; the top one (3) is yesterday's, whose separator
    // sits on the oldest of that day (4, out of view).
    const QVariantList midYesterday{at(1, 0.0, 0.3), at(2, 0.3, 0.6), at(3, 0.6, 0.95)};
    screen.reportItemPositions(midYesterday);
    EXPECT_FALSE(screen.dayChipShown()) << "never at rest";

    screen.onScrollActivity(true);
    EXPECT_TRUE(screen.dayChipShown());
    EXPECT_EQ(screen.dayChipLabel(), "Вчера");
    screen.onScrollActivity(false);
    clock.advance(700ms);
    EXPECT_TRUE(screen.dayChipShown());
    clock.advance(60ms);
    EXPECT_FALSE(screen.dayChipShown());

    // The day's own separator in view: no chip.
    screen.onScrollActivity(true);
    screen.reportItemPositions({at(2, 0.0, 0.3), at(3, 0.3, 0.6), at(4, 0.6, 1.05)});
    EXPECT_FALSE(screen.dayChipShown());
    // Beyond the 0.08 overhang it counts as gone.
    screen.reportItemPositions({at(2, 0.0, 0.3), at(3, 0.3, 0.6), at(4, 0.6, 1.1)});
    EXPECT_TRUE(screen.dayChipShown());
    EXPECT_TRUE(screen.showsDaySeparator(4));
    EXPECT_TRUE(screen.showsDaySeparator(1));
    EXPECT_FALSE(screen.showsDaySeparator(3));
    EXPECT_FALSE(screen.showsDaySeparator(5));
}

TEST_F(PmNavigationTest, TopOrderPutsTheDaySeparatorsOnTheOtherSide) {
    const QDate today = QDateTime::fromMSecsSinceEpoch(clock::nowMs()).date();
    thread = {messageOn(5, today), messageOn(4, today), messageOn(3, today.addDays(-1)),
              messageOn(2, today.addDays(-1)), messageOn(1, today.addDays(-1))};
    AppSettings::instance().setChatMessageOrder(QStringLiteral("top"));
    PmDialogScreenState& screen = open();
    EXPECT_TRUE(screen.topOrder());
    const bool expected[] = {true, false, true, false, false};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(screen.showsDaySeparator(i), expected[i]) << i;
    // The farthest item is yesterday's first one, and its separator is in view.
    screen.onScrollActivity(true);
    const auto at = [](int index, double leading, double trailing) {
        return QVariantMap{{"index", index}, {"leading", leading}, {"trailing", trailing}};
    };
    screen.reportItemPositions({at(0, 0.0, 0.3), at(1, 0.3, 0.6), at(2, 0.6, 0.95)});
    EXPECT_EQ(screen.dayChipLabel(), "Вчера");
    EXPECT_FALSE(screen.dayChipShown());
    screen.reportItemPositions({at(1, 0.0, 0.3), at(2, 0.3, 0.6), at(3, 0.6, 0.95)});
    EXPECT_FALSE(screen.dayChipShown()) << "item 2 carries the separator of 3's day";
    screen.reportItemPositions({at(3, 0.0, 0.5), at(4, 0.5, 1.0)});
    EXPECT_TRUE(screen.dayChipShown());
    AppSettings::instance().setChatMessageOrder(QStringLiteral("bottom"));
}

}  // namespace
