// The conversation body's rules: the presence line in local calendar days
// (daylight-saving days too) and when the "К новым" button shows.

#include "../core/messages/conversation_test_support.h"
#include "core/errors.h"
#include "core/messages/open_conversations.h"
#include "messages/pm/pm_dialog_screen_state.h"
#include "messages/pm/pm_message_search_state.h"
#include "pm_live_api_stub.h"
#include "support/fake_clock.h"


#include <ctime>

using namespace quorvinel;

namespace {

QString bodyText(const char* text) { return QString::fromUtf8(text); }

// Local time in a zone with daylight saving, restored afterwards.
class BerlinTime {
public:
    BerlinTime() : old_(qgetenv("TZ")), hadOld_(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
    ~BerlinTime() {
        if (hadOld_) qputenv("TZ", old_);
        else qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray old_;
    bool hadOld_;
};

QDateTime berlinLocal(int y, int mo, int d, int h, int mi) { return QDateTime(QDate(y, mo, d), QTime(h, mi)); }

TEST(PresenceText, TypingOnlineAndLastSeenInCalendarDays) {
    const BerlinTime berlin;
    struct Case {
        QDateTime now;
        bool typing;
        bool profile;
        std::optional<bool> online;
        std::optional<QDateTime> lastSeen;
        const char* expected;
    } cases[] = {
        {berlinLocal(2024, 3, 5, 12, 0), true, false, {}, {}, "печатает"},
        {berlinLocal(2024, 3, 5, 12, 0), false, false, {}, {}, ""},
        {berlinLocal(2024, 3, 5, 12, 0), false, true, true, berlinLocal(2024, 3, 1, 9, 0), "онлайн"},
        {berlinLocal(2024, 3, 5, 12, 0), false, true, {}, berlinLocal(2024, 3, 5, 11, 55), "онлайн"},
        {berlinLocal(2024, 3, 5, 12, 0), false, true, false, berlinLocal(2024, 3, 5, 11, 55), "был(а) сегодня в 11:55"},
        {berlinLocal(2024, 3, 5, 12, 0), false, true, {}, {}, "был(а) давно"},
        {berlinLocal(2024, 3, 5, 12, 0), false, true, {}, berlinLocal(2024, 3, 5, 0, 5), "был(а) сегодня в 00:05"},
        {berlinLocal(2024, 3, 5, 0, 10), false, true, {}, berlinLocal(2024, 3, 4, 23, 59), "был(а) вчера в 23:59"},
        {berlinLocal(2024, 3, 5, 12, 0), false, true, {}, berlinLocal(2024, 3, 3, 23, 59), "был(а) 3 марта в 23:59"},
        {berlinLocal(2024, 3, 5, 12, 0), false, true, {}, berlinLocal(2023, 12, 31, 8, 0), "был(а) 31 декабря 2023 в 08:00"},
        // The night after the 23-hour day: 24 hours back is two dates back,
        // yet 01:00 of the 31st is yesterday.
        {berlinLocal(2024, 4, 1, 0, 30), false, true, {}, berlinLocal(2024, 3, 31, 1, 0), "был(а) вчера в 01:00"},
        {berlinLocal(2024, 10, 28, 0, 30), false, true, {}, berlinLocal(2024, 10, 27, 0, 10), "был(а) вчера в 00:10"},
    };
    for (const Case& c : cases) {
        test::FakeClock clock(c.now);
        std::optional<UserProfile> profile;
        if (c.profile) {
            profile = UserProfile();
            profile->id = 2;
            profile->isOnline = c.online;
            profile->lastSeenAt = c.lastSeen;
        }
        EXPECT_EQ(pmPresenceText(c.typing, profile, c.now, QStringLiteral("ru")), bodyText(c.expected))
            << c.now.toString(Qt::ISODate).toStdString() << " " << c.expected;
    }
}

class PmJumpToNewTest : public test::SignedInStoreTest {
protected:
    void SetUp() override {
        SignedInStoreTest::SetUp();
        OpenConversations::resetForTesting();
        PmDialogScreenState::setLiveApiForTesting(test::quietPmLiveApi());
        PmDialogScreenState::setThreadFetcherForTesting(
            [this](qint64, int limit, bool, qint64 beforeId, qint64) -> Task<PmThreadPage> {
                ++fetches;
                if (fetchFails) throw MessageException(QStringLiteral("Нет связи"));
                PmThreadPage page;
                for (qint64 id = 60; id >= 1 && page.items.size() < limit; --id) {
                    if (beforeId > 0 && id >= beforeId) continue;
                    PmMessage m;
                    m.id = id;
                    m.isMine = id % 2 == 0;
                    m.text = QStringLiteral("m%1").arg(id);
                    m.date = QDateTime::currentDateTime().addSecs(-6000 + id * 60);
                    page.items << m;
                }
                co_return page;
            });
    }
    void TearDown() override {
        state.reset();
        PmDialogScreenState::setThreadFetcherForTesting({});
        PmDialogScreenState::setLiveApiForTesting({});
        SignedInStoreTest::TearDown();
    }

    test::FakeClock clock{QDateTime::currentDateTime()};
    std::unique_ptr<PmDialogScreenState> state;
    int fetches = 0;
    bool fetchFails = false;
};

TEST_F(PmJumpToNewTest, ShowsFiftyUpOrInAnAroundWindowAndJumpsBack) {
    state = std::make_unique<PmDialogScreenState>();
    state->setPeerId(2);
    state->setUnreadCount(55);  // the first load brings 55 or more
    state->start();
    ASSERT_TRUE(test::spinUntil([&] { return !state->isLoading(); }));
    state->positionAfterFirstLoad();
    ASSERT_GE(state->list().size(), 51);
    struct Case {
        int first;
        int last;
        bool shown;
    } cases[] = {{0, 5, false}, {40, 49, false}, {41, 50, true}, {0, 50, false}};
    for (const Case& c : cases) {
        state->reportVisibleRange(c.first, c.last);
        EXPECT_EQ(state->showJumpToNew(), c.shown) << c.first << ".." << c.last;
    }

    // An around window shows it anywhere; the jump loads the newest page.
    state->reportVisibleRange(3, 8);
    state->setAroundWindow(true);
    state->reportVisibleRange(2, 7);
    EXPECT_TRUE(state->showJumpToNew());
    int scrolls = 0;
    QObject::connect(state.get(), &PmDialogScreenState::jumpToNewestRequested, [&scrolls] { ++scrolls; });

    // The newest page does not come: the window and its button stay, and the
    // list is not scrolled as if it held the newest messages.
    fetchFails = true;
    test::runTask(state->jumpToNewest());
    EXPECT_TRUE(state->isAroundWindow());
    EXPECT_EQ(scrolls, 0);
    EXPECT_TRUE(state->showJumpToNew());
    fetchFails = false;

    const int before = fetches;
    test::runTask(state->jumpToNewest());
    EXPECT_GT(fetches, before);
    EXPECT_FALSE(state->isAroundWindow());
    EXPECT_EQ(state->list().messages().first().id, 60);
    EXPECT_EQ(scrolls, 1);
    state->finishJumpToNewest();
    EXPECT_TRUE(state->newestInView());
    EXPECT_FALSE(state->showJumpToNew());
}

TEST_F(PmJumpToNewTest, PmSearchJumpScrollsLoadsAroundAndHighlights) {
    int aroundCalls = 0;
    bool aroundFails = false;
    PmDialogLiveApi api = test::quietPmLiveApi();
    api.getThreadAround = [&](qint64 id, qint64, qint64) -> Task<QList<PmMessage>> {
        ++aroundCalls;
        if (aroundFails) throw MessageException(QStringLiteral("Нет связи"));
        QList<PmMessage> oldestFirst;
        for (qint64 m = id - 10; m < id + 10; ++m) {
            PmMessage message;
            message.id = m;
            message.text = QStringLiteral("old %1").arg(m);
            message.date = QDateTime::currentDateTime().addDays(-30).addSecs(m);
            oldestFirst << message;
        }
        co_return oldestFirst;
    };
    PmDialogScreenState::setLiveApiForTesting(api);
    state = std::make_unique<PmDialogScreenState>();
    state->setPeerId(2);
    state->start();
    ASSERT_TRUE(test::spinUntil([&] { return !state->isLoading(); }));
    QList<std::pair<double, int>> jumps;
    QObject::connect(state.get(), &PmDialogScreenState::jumpToMessageRequested,
                     [&jumps](double id, int index) { jumps << std::pair{id, index}; });

    // In the list: no request, the view scrolls to its row.
    test::runTask(state->jumpToMessage(55));
    EXPECT_EQ(aroundCalls, 0);
    ASSERT_EQ(jumps.size(), 1);
    EXPECT_EQ(jumps[0].second, 5);
    test::runTask(state->jumpToMessage(0));
    EXPECT_EQ(jumps.size(), 1);

    // A failed window load leaves the list.
    aroundFails = true;
    test::runTask(state->jumpToMessage(500));
    EXPECT_EQ(jumps.size(), 1);
    EXPECT_FALSE(state->isAroundWindow());

    // An older one: the window around it, newest first; 20 mean more.
    aroundFails = false;
    test::runTask(state->jumpToMessage(500));
    EXPECT_TRUE(state->isAroundWindow());
    EXPECT_TRUE(state->hasMoreOlder());
    EXPECT_EQ(state->list().messages().first().id, 509);
    ASSERT_EQ(jumps.size(), 2);
    EXPECT_EQ(jumps[1].second, 9);
    EXPECT_TRUE(state->showJumpToNew());

    // The highlight lasts 2 s; a second jump moves it at once.
    state->finishJumpToMessage(500);
    EXPECT_EQ(state->highlightedMessageId, 500);
    clock.advance(std::chrono::milliseconds(1500));
    state->finishJumpToMessage(505);
    EXPECT_EQ(state->highlightedMessageId, 505);
    clock.advance(std::chrono::milliseconds(1000));
    EXPECT_EQ(state->highlightedMessageId, 505);
    clock.advance(std::chrono::milliseconds(1100));
    EXPECT_EQ(state->highlightedMessageId, std::nullopt);
}

TEST_F(PmJumpToNewTest, TheFirstUnreadMessageIsJumpedToAndHighlightedForTwoSeconds) {
    state = std::make_unique<PmDialogScreenState>();
    QList<std::pair<double, int>> jumps;
    QObject::connect(state.get(), &PmDialogScreenState::jumpToMessageRequested,
                     [&jumps](double id, int index) { jumps << std::pair{id, index}; });
    state->setPeerId(2);
    state->setUnreadCount(3);  // the oldest unread is the third newest, 58
    state->start();
    ASSERT_TRUE(test::spinUntil([&] { return !jumps.isEmpty(); }));
    EXPECT_EQ(jumps, (QList<std::pair<double, int>>{{58, 2}}));
    // Until the view's scroll ends the list still waits for its place.
    EXPECT_EQ(state->scrollTargetId(), 58);
    EXPECT_TRUE(state->initialPositioningPending());
    EXPECT_EQ(state->highlightedMessageId, std::nullopt);

    state->finishJumpToMessage(58);
    EXPECT_EQ(state->highlightedMessageId, 58);
    EXPECT_EQ(state->scrollTargetId(), std::nullopt);
    EXPECT_FALSE(state->initialPositioningPending());
    clock.advance(std::chrono::milliseconds(2100));
    EXPECT_EQ(state->highlightedMessageId, std::nullopt);
}

class PmReportTest : public PmJumpToNewTest {
protected:
    void SetUp() override {
        PmJumpToNewTest::SetUp();
        PmDialogLiveApi api = test::quietPmLiveApi();
        api.reportUser = [this](QString message, qint64 peer, QString reason, qint64 user) -> Task<void> {
            sent << QStringList{message, QString::number(peer), reason, QString::number(user)};
            if (fail) throw MessageException(QStringLiteral("Слишком много жалоб"));
            co_return;
        };
        PmDialogScreenState::setLiveApiForTesting(api);
        PmDialogScreenState::setReportAsker([this](PmDialogScreenState*) -> Task<std::optional<PmReportAnswer>> {
            ++asked;
            co_return answer;
        });
    }
    void TearDown() override {
        PmDialogScreenState::setReportAsker({});
        PmJumpToNewTest::TearDown();
    }
    void open(qint64 peer, std::optional<qint64> group = std::nullopt) {
        state = std::make_unique<PmDialogScreenState>();
        state->setPeerId(peer);
        state->setPeerGroupId(group);
        state->start();
        ASSERT_TRUE(test::spinUntil([&] { return !state->isLoading(); }));
        QObject::connect(state.get(), &PmDialogScreenState::toastRequested, [this](const QString& t) { toasts << t; });
    }

    std::optional<PmReportAnswer> answer;
    bool fail = false;
    int asked = 0;
    QList<QStringList> sent;
    QStringList toasts;
};

TEST_F(PmReportTest, EightReasonsInOrderAndTheCommentAsTheFieldAllows) {
    QStringList keys;
    for (const PmReportReason& r : pmReportReasons()) keys << r.key;
    EXPECT_EQ(keys.join(u','), u"insult,spam,fraud,adult,threats,rules,personal,other");

    open(2);
    // Cancelled: nothing goes, nothing shows.
    test::runTask(state->reportPeer());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(toasts.isEmpty());

    struct Case {
        QString reason;
        QString comment;
        QString sentReason;
        int sentLength;
    } cases[] = {
        {QStringLiteral("rules"), QStringLiteral("   "), QStringLiteral("rules"), 0},
        {QStringLiteral("spam"), QStringLiteral(" реклама казино "), QStringLiteral("spam"), 14},
        {QStringLiteral("boredom"), QString(701, u'x'), QStringLiteral("other"), 700},
    };
    for (const Case& c : cases) {
        sent.clear();
        toasts.clear();
        answer = PmReportAnswer{c.reason, c.comment};
        test::runTask(state->reportPeer());
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0][1], u"2");
        EXPECT_EQ(sent[0][2], c.sentReason);
        EXPECT_EQ(sent[0][0].size(), c.sentLength);
        EXPECT_EQ(toasts, QStringList{bodyText("Жалоба отправлена модераторам")});
    }

    // A refusal shows the action's failure; nothing says it went.
    fail = true;
    toasts.clear();
    test::runTask(state->reportPeer());
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_NE(toasts[0], bodyText("Жалоба отправлена модераторам"));
}

TEST_F(PmReportTest, TheAdministrationAndOneselfAreNotReported) {
    answer = PmReportAnswer{QStringLiteral("spam"), QString()};
    for (const qint64 group : {1, 2, 3}) {
        toasts.clear();
        open(2, group);
        test::runTask(state->reportPeer());
        EXPECT_EQ(toasts, QStringList{bodyText("На администрацию нельзя отправлять жалобы")}) << group;
    }
    toasts.clear();
    open(1);  // the signed-in user
    test::runTask(state->reportPeer());
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(sent.isEmpty());
}

TEST(PmMessageSearch, ShortQueriesRowsNothingFoundAndFailures) {
    test::FakeClock clock{QDateTime::currentDateTime()};
    QStringList asked;
    bool fail = false;
    PmMessageSearchState::setSearchForTesting(
        [&](qint64 user, qint64 peer, QString query, int limit) -> Task<QList<PmSearchResult>> {
            asked << QStringLiteral("%1 %2 %3 %4").arg(user).arg(peer).arg(query).arg(limit);
            if (fail) throw MessageException(QStringLiteral("Не удалось найти"));
            if (query == u"кот") co_return QList<PmSearchResult>();
            co_return QList<PmSearchResult>{{7, QStringLiteral("newnick"), QStringLiteral("про [b]аниме[/b]")},
                                            {3, QStringLiteral("  "), QStringLiteral("аниме")}};
        });
    PmMessageSearchState search;
    search.userId = 1;
    search.peerId = 2;
    EXPECT_EQ(search.notice(), bodyText("Введите минимум 2 символа"));
    test::runTask(search.search(QStringLiteral(" а ")));
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(search.notice(), bodyText("Введите минимум 2 символа"));

    test::runTask(search.search(QStringLiteral(" аниме ")));
    EXPECT_EQ(asked, QStringList{bodyText("1 2 аниме 120")});
    const QVariantList rows = search.results();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toMap().value("id").toDouble(), 7);
    EXPECT_EQ(rows[1].toMap().value("name").toString(), bodyText("Сообщение"));
    EXPECT_FALSE(rows[0].toMap().value("preview").toString().contains(u'['));
    EXPECT_EQ(search.notice(), QString());

    test::runTask(search.search(QStringLiteral("кот")));
    EXPECT_TRUE(search.results().isEmpty());
    EXPECT_EQ(search.notice(), bodyText("Ничего не найдено по “кот”"));
    fail = true;
    test::runTask(search.search(QStringLiteral("аниме")));
    EXPECT_TRUE(search.results().isEmpty());
    EXPECT_EQ(search.notice(), bodyText("Не удалось найти"));
    EXPECT_EQ(PmMessageSearchState::chosenId(0), 0);
    EXPECT_EQ(PmMessageSearchState::chosenId(12), 12);
    PmMessageSearchState::setSearchForTesting({});
}

}  // namespace
