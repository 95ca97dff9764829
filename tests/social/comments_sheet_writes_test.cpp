// The comments sheet's writes against scripted server calls: where a new
// comment or reply lands, what is sent, the refusals with their notices,
// temporary ids, edits, deletes with their counts, reports, and the
// keyboard settle step on a fake clock.

#include "core/errors.h"
#include "core/net/connectivity_monitor.h"
#include "core/net/connectivity_probe.h"
#include "core/service_reset.h"
#include "core/session/user_session.h"
#include "core/users/user_account.h"
#include "social/comments/anime_comment_rules.h"
#include "social/comments/anime_comments_sheet_state.h"
#include "core/ui/view_insets.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QInputMethod>
#include <QQuickWindow>

#include <memory>
#include <set>

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;

Json treeItem(qint64 id, qint64 parent = 0, qint64 user = 3, qint64 children = 0) {
    return Json{{"id", id},         {"parent", parent}, {"autor", "a" + std::to_string(id)},
                {"user_id", user},  {"user_group", 4},  {"text", "текст " + std::to_string(id)},
                {"children_count", children}};
}

struct SentWrite {
    QString method;
    qint64 id = 0;
    qint64 parent = 0;
    QString text;
    qint64 user = 0;
    int direction = 0;
    QString reason;
};

class CommentsSheetWritesTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        AppReachability::instance().resetForTesting();
        auto& s = AnimeCommentsSheetServices::instance();
        s.getCommentsTree = [this](qint64, qint64, qint64 parent, qint64) -> Task<Json> {
            ++treeReads;
            Json items = Json::array();
            for (const Json& c : tree) {
                if (c["parent"] == parent) items.push_back(c);
            }
            co_return Json{{"items", items}, {"has_more", 0}, {"total", items.size()}};
        };
        s.fetchAuthorDecor = [](qint64) -> Task<CommentAuthorDecor> { co_return CommentAuthorDecor{}; };
        s.refreshDecorCatalog = [] { return Task<void>::ready(); };
        s.showNotice = [this](QQuickItem*, const QString& text) { notices << text; };
        s.addComments = [this](qint64 parent, qint64, QString text, qint64 user) -> Task<AnimeCommentWriteResult> {
            sent.push_back({"addComments", 0, parent, text, user, 0, {}});
            if (hold) co_await *hold;
            if (addFailure) std::rethrow_exception(addFailure);
            co_return addResult;
        };
        s.updateAnimeComment = [this](qint64 id, qint64, QString text, qint64 user) -> Task<Json> {
            sent.push_back({"updateAnimeComment", id, 0, text, user, 0, {}});
            if (hold) co_await *hold;
            co_return updateResult;
        };
        s.deleteAnimeComment = [this](qint64 id, qint64, qint64 user) -> Task<Json> {
            sent.push_back({"deleteAnimeComment", id, 0, {}, user, 0, {}});
            if (hold) co_await *hold;
            // The server's tree loses the comment and its replies.
            std::set<qint64> gone{id};
            for (const Json& c : tree) {
                if (gone.count(c["parent"].get<qint64>())) gone.insert(c["id"].get<qint64>());
            }
            std::erase_if(tree, [&](const Json& c) { return gone.count(c["id"].get<qint64>()) > 0; });
            co_return deleteResult;
        };
        s.rateAnimeComment = [this](qint64 id, qint64, qint64 user, int direction) -> Task<AnimeCommentVoteResult> {
            sent.push_back({"rateAnimeComment", id, 0, {}, user, direction, {}});
            if (hold) co_await *hold;
            if (voteFailure) std::rethrow_exception(voteFailure);
            co_return voteResult;
        };
        s.reportAnimeComment = [this](qint64 id, QString message, qint64, QString reason, qint64 user) -> Task<void> {
            sent.push_back({"reportAnimeComment", id, 0, message, user, 0, reason});
            co_return;
        };
        s.askEditedText = [this](QQuickItem*, QString text) -> Task<std::optional<QString>> {
            editShown = text;
            co_return editAnswer;
        };
        s.confirmDelete = [](QQuickItem*) -> Task<bool> { co_return true; };
        s.askReport = [this](QQuickItem*, QString) -> Task<std::optional<CommentReportChoice>> {
            ++reportDialogs;
            co_return reportAnswer;
        };
        s.keyboardInset = [this] { return inset; };
        s.afterNextFrame = [](QQuickItem*, std::function<void()> work) { QTimer::singleShot(0, std::move(work)); };
    }
    void TearDown() override {
        AnimeCommentsSheetServices::resetForTesting();
        AppReachability::instance().resetForTesting();
    }

    void signIn(qint64 id, qint64 group = 4) {
        UserAccount account;
        account.id = id;
        account.name = QStringLiteral("demo");
        account.userHash = QStringLiteral("hash");
        account.groupId = group;
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    std::unique_ptr<AnimeCommentsSheetState> open(std::optional<qint64> count = 7) {
        auto state = std::make_unique<AnimeCommentsSheetState>();
        state->setPostId(1001);
        if (count) state->setInitialCommentCount(*count);
        state->componentComplete();
        EXPECT_TRUE(spinUntil([&] { return state->listState() != QLatin1String("loading"); }));
        return state;
    }
    void submit(AnimeCommentsSheetState& state, const QString& text) {
        state.setComposerText(text);
        runTask(state._submitComment());
    }
    static QList<qint64> idsOf(const QList<AnimeComment>& list) {
        QList<qint64> ids;
        for (const AnimeComment& c : list) ids << c.id;
        return ids;
    }
    static AnimeCommentWriteResult written(qint64 id, qint64 parent = 0) {
        AnimeCommentWriteResult r;
        r.id = id;
        r.parentId = parent;
        return r;
    }

    std::vector<Json> tree{treeItem(20), treeItem(10, 0, 3, 1), treeItem(11, 10, 3, 0)};
    int treeReads = 0;
    std::vector<SentWrite> sent;
    QStringList notices;
    AnimeCommentWriteResult addResult = written(30);
    std::exception_ptr addFailure;
    std::shared_ptr<Completer<void>> holdCompleter;
    std::optional<Task<void>> hold;
    Json updateResult = Json::object();
    Json deleteResult = Json::object();
    AnimeCommentVoteResult voteResult;
    std::exception_ptr voteFailure;
    std::optional<QString> editAnswer;
    QString editShown;
    std::optional<CommentReportChoice> reportAnswer;
    int reportDialogs = 0;
    double inset = 0;

    void holdCalls() {
        holdCompleter = std::make_shared<Completer<void>>();
        hold = holdCompleter->task();
    }
    void releaseCalls() {
        holdCompleter->complete();
        hold.reset();
        test::spinFor(std::chrono::milliseconds(5));
    }
};

TEST_F(CommentsSheetWritesTest, ShortTextsAreRefusedAndSpoilersWrappedForTheServerOnly) {
    signIn(1);
    auto state = open();
    submit(*state, QStringLiteral(" a \n b  "));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(notices.value(0), "Слишком маленькое сообщение! Нужно длиннее, семпай!");
    EXPECT_EQ(state->composerText(), " a \n b  ") << "a refused text stays";

    state->setSpoilerChecked(true);
    submit(*state, QStringLiteral("  abc "));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, "[spoiler]abc[/spoiler]");
    EXPECT_EQ(sent[0].user, 1);
    // The new comment first, the count and offset one up, the composer clear.
    EXPECT_EQ(idsOf(state->comments()).value(0), 30);
    const AnimeComment& own = state->comments().front();
    EXPECT_EQ(own.text, "abc");
    EXPECT_TRUE(own.isSpoiler);
    EXPECT_EQ(own.authorName, "demo");
    EXPECT_EQ(state->commentCount(), std::optional<qint64>(8));
    EXPECT_EQ(state->offset(), 3);
    EXPECT_TRUE(state->composerText().isEmpty());
    EXPECT_FALSE(state->spoilerChecked());
}

TEST_F(CommentsSheetWritesTest, ModerationRepliesAndTemporaryIds) {
    auto state = open();
    addResult.approved = false;
    submit(*state, QStringLiteral("гость пишет"));
    EXPECT_EQ(notices.value(0), "Комментарий отправлен и ожидает модерацию");
    EXPECT_EQ(state->comments().size(), 2);
    EXPECT_TRUE(state->composerText().isEmpty());
    EXPECT_EQ(sent.back().user, 0);

    // A reply without an id waits for its real one: placed under its opened
    // parent, every ancestor one reply more, but nothing may act on it.
    signIn(1);
    addResult = written(0);
    runTask(state->_loadReplies(10, true));
    state->startReply(11);
    ASSERT_TRUE(spinUntil([&] { return state->replyTarget() == std::optional<qint64>(11); }));
    submit(*state, QStringLiteral("ответ на ответ"));
    const AnimeComment* top = state->findComment(10);
    ASSERT_NE(top, nullptr);
    const AnimeComment* parent = state->findComment(11);
    ASSERT_NE(parent, nullptr);
    ASSERT_EQ(parent->replies.size(), 1);
    const AnimeComment reply = parent->replies.front();
    EXPECT_TRUE(parent->expanded);
    EXPECT_TRUE(reply.unconfirmed);
    EXPECT_GT(reply.id, 11);
    EXPECT_EQ(reply.depth, parent->depth + 1);
    EXPECT_EQ(top->totalReplies, 2);
    EXPECT_EQ(parent->totalReplies, 1);
    EXPECT_EQ(parent->childrenCount, 1);
    EXPECT_EQ(state->commentCount(), std::optional<qint64>(8));
    EXPECT_FALSE(state->replyTarget().has_value());

    sent.clear();
    runTask(state->_voteComment(reply.id, 1));
    runTask(state->_reportComment(reply.id));
    runTask(state->_deleteComment(reply.id));
    EXPECT_TRUE(sent.empty()) << "no bogus comment_id for a comment the server has not named";
    EXPECT_TRUE(state->commentMenuItems(reply.id).isEmpty());
    EXPECT_FALSE(state->hasOwnComment(reply.id)) << "a reload brings the real one, not a copy";
}

TEST_F(CommentsSheetWritesTest, RepliesToAVanishedParentReloadAndMergesChangeInPlace) {
    signIn(1);
    auto state = open();
    state->startReply(20);
    ASSERT_TRUE(spinUntil([&] { return state->replyTarget().has_value(); }));
    tree.erase(tree.begin());  // 20 went meanwhile
    runTask(state->_loadComments(true));
    const int reads = treeReads;
    addResult = written(31, 20);
    submit(*state, QStringLiteral("ответ"));
    ASSERT_TRUE(spinUntil([&] { return treeReads > reads; }));

    // A merged write into a comment already shown: the text joins it on a
    // line of its own and the header count stays.
    addResult = written(10);
    addResult.merged = true;
    const std::optional<qint64> before = state->commentCount();
    submit(*state, QStringLiteral("<b>ещё</b> мысль"));
    EXPECT_EQ(state->findComment(10)->text, "текст 10\nещё мысль");
    EXPECT_EQ(state->commentCount(), before);
}

TEST_F(CommentsSheetWritesTest, SendFailuresKeepTheComposerAndName400sByTheirCause) {
    signIn(1);
    auto state = open();
    state->startReply(20);
    ASSERT_TRUE(spinUntil([&] { return state->replyTarget().has_value(); }));
    state->setSpoilerChecked(true);
    addFailure = std::make_exception_ptr(MessageException(QStringLiteral("Ошибка HTTP: 400 (Запрещённое слово)")));
    submit(*state, QStringLiteral("нормальный текст"));
    EXPECT_EQ(notices.value(0), "Ошибка при отправке комментария: Ошибка HTTP: 400 (Запрещённое слово)")
        << "a 400 for a long text is the server's reason, not a short text";
    EXPECT_EQ(state->composerText(), "нормальный текст");
    EXPECT_TRUE(state->spoilerChecked());
    EXPECT_EQ(state->replyTarget(), std::optional<qint64>(20));
    EXPECT_FALSE(state->sending());

    submit(*state, QStringLiteral("<i></i>ab"));
    EXPECT_EQ(notices.value(1), "Слишком маленькое сообщение! Нужно длиннее, семпай!");
}

TEST_F(CommentsSheetWritesTest, DoubleTapsSendOnceAndAClosedSheetChangesNothing) {
    signIn(1);
    auto state = open();
    holdCalls();
    state->setComposerText(QStringLiteral("один раз"));
    state->submitComment();
    state->submitComment();
    test::spinFor(std::chrono::milliseconds(5));
    EXPECT_TRUE(state->sending());
    EXPECT_EQ(sent.size(), 1u);
    releaseCalls();
    EXPECT_FALSE(state->sending());

    holdCalls();
    state->voteComment(20, 1);
    state->voteComment(20, 1);
    test::spinFor(std::chrono::milliseconds(5));
    EXPECT_TRUE(state->isVoting(20));
    EXPECT_EQ(sent.size(), 2u);
    state.reset();
    releaseCalls();
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(CommentsSheetWritesTest, ASwitchToAnotherPostMidFlightLeavesTheComposerAndVotesIdle) {
    struct Case {
        const char* name;
        bool approved;
        bool fails;
        bool textKept;
        const char* notice;
    };
    const Case cases[] = {
        {"accepted", true, false, false, nullptr},
        {"waits for moderation", false, false, false, "Комментарий отправлен и ожидает модерацию"},
        {"refused", true, true, true, "Ошибка при отправке комментария: занято"},
    };
    signIn(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notices.clear();
        addResult = written(30);
        addResult.approved = c.approved;
        addFailure = c.fails ? std::make_exception_ptr(MessageException(QStringLiteral("занято"))) : nullptr;
        auto state = open();
        holdCalls();
        state->setComposerText(QStringLiteral("мысль о первом"));
        state->submitComment();
        test::spinFor(std::chrono::milliseconds(5));
        ASSERT_TRUE(state->sending());
        state->setPostId(2002);
        releaseCalls();
        ASSERT_TRUE(spinUntil([&] { return !state->loadingInitial(); }));
        EXPECT_FALSE(state->sending()) << "the composer must take the next comment";
        EXPECT_EQ(state->composerText(), c.textKept ? QStringLiteral("мысль о первом") : QString());
        EXPECT_EQ(state->findComment(30), nullptr) << "the other post's tree stays as the server sent it";
        EXPECT_EQ(notices, c.notice ? QStringList{QString::fromUtf8(c.notice)} : QStringList{});
    }

    notices.clear();
    auto state = open();
    holdCalls();
    voteFailure = std::make_exception_ptr(MessageException(QStringLiteral("занято")));
    state->voteComment(20, 1);
    test::spinFor(std::chrono::milliseconds(5));
    ASSERT_TRUE(state->isVoting(20));
    state->setPostId(2002);
    releaseCalls();
    EXPECT_FALSE(state->isVoting(20));
    EXPECT_EQ(notices.size(), 1) << "the failed vote is told";
}

TEST_F(CommentsSheetWritesTest, AnEditOrDeleteInFlightAcrossAPostSwitchLeavesTheCommentIdle) {
    tree[0]["user_id"] = 1;
    signIn(1);
    editAnswer = QStringLiteral("поправленный текст");
    const struct {
        const char* name;
        void (AnimeCommentsSheetState::*act)(qint64);
        const char* notice;
    } cases[] = {
        {"edit", &AnimeCommentsSheetState::editComment, "Комментарий обновлён"},
        {"delete", &AnimeCommentsSheetState::deleteComment, "Комментарий удалён"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        notices.clear();
        auto state = open();
        holdCalls();
        (state.get()->*c.act)(20);
        ASSERT_TRUE(spinUntil([&] { return state->isBusy(20); }));
        state->setPostId(2002);
        releaseCalls();
        ASSERT_TRUE(spinUntil([&] { return !state->loadingInitial(); }));
        EXPECT_FALSE(state->isBusy(20)) << "back on the first post the comment must take actions again";
        EXPECT_EQ(notices, QStringList{QString::fromUtf8(c.notice)});
    }
}

TEST_F(CommentsSheetWritesTest, VotesRefuseGuestsAndOwnCommentsAndApplyOnlyWhatCame) {
    auto state = open();
    runTask(state->_voteComment(20, 1));
    EXPECT_EQ(notices.value(0), "Авторизуйтесь, чтобы оценить комментарий");
    signIn(3);
    runTask(state->_voteComment(20, 1));
    EXPECT_EQ(notices.value(1), "Нельзя оценивать свой комментарий");
    EXPECT_TRUE(sent.empty());

    signIn(1);
    voteResult.rating = 3;
    voteResult.voteNum = 5;
    voteResult.dislikesCount = 0;
    runTask(state->_voteComment(20, -1));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].direction, -1);
    const AnimeComment* c = state->findComment(20);
    EXPECT_EQ(c->rating, 3);
    EXPECT_EQ(c->likes, derivedLikes(3, 5)) << "likes derived when the reply leaves them out";
    EXPECT_EQ(c->dislikes, 0);
    EXPECT_EQ(c->userVote, 0) << "no user_vote resets the own vote";
}

TEST_F(CommentsSheetWritesTest, EditsStartFromTheShownTextAndSendOnlyChanges) {
    tree[0]["user_id"] = 1;
    tree[0]["text"] = "[spoiler]<p>см. <b>тут</b></p>[/spoiler]";
    signIn(1);
    auto state = open();
    const AnimeComment* c = state->findComment(20);
    ASSERT_TRUE(c->isSpoiler);
    ASSERT_EQ(c->text, "см. тут");

    editAnswer = QStringLiteral("см. тут");
    runTask(state->_editComment(20));
    EXPECT_EQ(editShown, "см. тут") << "the field starts with the comment's text, never its stored markup";
    EXPECT_TRUE(sent.empty()) << "the same text sends nothing";
    editAnswer = QStringLiteral("\r\n\n");
    runTask(state->_editComment(20));
    editAnswer.reset();
    runTask(state->_editComment(20));
    EXPECT_TRUE(sent.empty());

    editAnswer = QStringLiteral("\r\n\r\n  новая [b]строка[/b]\r\n");
    runTask(state->_editComment(20));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].text, "[spoiler]  новая [b]строка[/b][/spoiler]");
    EXPECT_EQ(state->findComment(20)->rawText, "  новая [b]строка[/b]") << "no comment map: the local text";
    EXPECT_EQ(notices.value(0), "Комментарий обновлён");

    // Someone else's comment offers no edit at all.
    runTask(state->_editComment(10));
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(CommentsSheetWritesTest, DeletesLowerTheCountsByTheLargerNumber) {
    tree = {treeItem(20, 0, 1), treeItem(10, 0, 1, 3), treeItem(11, 10), treeItem(12, 10, 3, 1), treeItem(13, 10), treeItem(14, 12)};
    signIn(1);
    auto state = open(9);
    runTask(state->_loadReplies(10, true));
    runTask(state->_loadReplies(12, true));
    deleteResult = Json{{"deleted_count", " 2 "}};
    runTask(state->_deleteComment(10));
    EXPECT_EQ(state->commentCount(), std::optional<qint64>(4)) << "5 records removed, more than the server's 2";
    EXPECT_EQ(state->findComment(12), nullptr);
    EXPECT_EQ(notices.value(0), "Комментарий удалён");

    deleteResult = Json{{"deleted_count", 9}};
    runTask(state->_deleteComment(20));
    EXPECT_EQ(state->commentCount(), std::optional<qint64>(0)) << "never below 0";
    EXPECT_EQ(state->offset(), 0);

    // A second delete of a comment whose delete runs does nothing.
    tree = {treeItem(40, 0, 1)};
    runTask(state->_loadComments(true));
    holdCalls();
    state->deleteComment(40);
    test::spinFor(std::chrono::milliseconds(5));
    EXPECT_TRUE(state->isBusy(40));
    state->deleteComment(40);
    test::spinFor(std::chrono::milliseconds(5));
    releaseCalls();
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const SentWrite& w) { return w.id == 40; }), 1);
}

TEST_F(CommentsSheetWritesTest, ReportGuardsComeBeforeTheDialog) {
    tree.push_back(Json{{"id", 50}, {"parent", 0}, {"autor", "модератор"}, {"user_id", 9}, {"user_group", 2}});
    auto state = open();
    runTask(state->_reportComment(20));
    signIn(3);
    runTask(state->_reportComment(20));
    runTask(state->_reportComment(50));
    EXPECT_EQ(notices, (QStringList{"Авторизуйтесь, чтобы отправить жалобу", "Нельзя пожаловаться на свой комментарий",
                                    "На администрацию нельзя отправлять жалобы"}));
    EXPECT_EQ(reportDialogs, 0);

    signIn(1);
    runTask(state->_reportComment(10));
    EXPECT_TRUE(sent.empty()) << "a closed dialog sends nothing";
    reportAnswer = CommentReportChoice{QString(), QStringLiteral("  ")};
    runTask(state->_reportComment(10));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].reason, "other");
    EXPECT_EQ(notices.back(), "Жалоба отправлена модераторам");
}

// What the sheet takes on at its start and gives back at its end: the
// window's metrics (the keyboard), one connectivity watcher, a redraw once the
// decoration catalogue is in, and the composer's focus only when asked for.
TEST_F(CommentsSheetWritesTest, TheStartTakesItsStepsAndTheEndGivesThemBack) {
    const int watchers = ConnectivityMonitor::instance().watchers();
    auto catalogue = std::make_shared<Completer<void>>();
    AnimeCommentsSheetServices::instance().refreshDecorCatalog = [catalogue] { return catalogue->task(); };
    struct Row {
        int focusRequest;
        bool focuses;
    };
    for (const Row row : {Row{0, false}, Row{3, true}}) {
        SCOPED_TRACE(row.focusRequest);
        *catalogue = Completer<void>();
        auto state = std::make_unique<AnimeCommentsSheetState>();
        state->setPostId(1001);
        state->setInitialCommentCount(7);
        state->setComposerFocusRequest(row.focusRequest);
        int focusWanted = 0, redraws = 0;
        QObject::connect(state.get(), &AnimeCommentsSheetState::composerFocusWanted, [&] { ++focusWanted; });
        QObject::connect(state.get(), &AnimeCommentsSheetState::changed, [&] { ++redraws; });
        // Nothing is followed before the start.
        inset = 240;
        emit QGuiApplication::inputMethod()->keyboardRectangleChanged();
        EXPECT_FALSE(state->keyboardOpen());
        EXPECT_EQ(ConnectivityMonitor::instance().watchers(), watchers);

        state->componentComplete();
        EXPECT_EQ(ConnectivityMonitor::instance().watchers(), watchers + 1);
        EXPECT_TRUE(ConnectivityMonitor::instance().isObservingLifecycle());
        EXPECT_EQ(state->commentCount(), std::optional<qint64>(7));
        ASSERT_TRUE(spinUntil([&] { return state->listState() != QLatin1String("loading"); }));
        test::spinFor(std::chrono::milliseconds(5));
        EXPECT_EQ(focusWanted, row.focuses ? 1 : 0);
        EXPECT_EQ(state->composerFocused(), row.focuses);

        // The catalogue coming in redraws the sheet.
        const int before = redraws;
        catalogue->complete();
        ASSERT_TRUE(spinUntil([&] { return redraws > before; }));

        // A keyboard change reaches the sheet's tracking: it opens for the
        // focused composer and closes with the keyboard.
        state->setComposerFocused(true);
        inset = 260;
        emit QGuiApplication::inputMethod()->keyboardRectangleChanged();
        EXPECT_TRUE(state->keyboardOpen());
        inset = 0;
        emit QGuiApplication::inputMethod()->visibleChanged();
        EXPECT_FALSE(state->keyboardOpen());

        state.reset();
        EXPECT_EQ(ConnectivityMonitor::instance().watchers(), watchers);
        emit QGuiApplication::inputMethod()->keyboardRectangleChanged();
    }
    // A catalogue that comes in after the sheet went redraws nothing.
    auto late = std::make_shared<Completer<void>>();
    AnimeCommentsSheetServices::instance().refreshDecorCatalog = [late] { return late->task(); };
    open().reset();
    late->complete();
    test::spinFor(std::chrono::milliseconds(5));
}

TEST_F(CommentsSheetWritesTest, TheComposerScrollsOnceAfterTheKeyboardSettles) {
    test::FakeClock clock;
    auto state = open();
    int scrolls = 0;
    QObject::connect(state.get(), &AnimeCommentsSheetState::composerScrollRequested, [&] { ++scrolls; });
    state->setComposerFocused(true);
    inset = 120;
    state->composerTapped(-1);
    // The keyboard still moving restarts the wait; a change of 0.5 does not.
    for (int step = 0; step < 3; ++step) {
        clock.advance(std::chrono::milliseconds(100));
        inset += 40;
        state->onWindowMetricsChanged();
    }
    clock.advance(std::chrono::milliseconds(100));
    inset += 0.5;
    state->onWindowMetricsChanged();
    EXPECT_EQ(scrolls, 0);
    clock.advance(std::chrono::milliseconds(80));
    EXPECT_EQ(scrolls, 1);
    clock.advance(std::chrono::milliseconds(500));
    state->onWindowMetricsChanged();
    EXPECT_EQ(scrolls, 1) << "once per opening";

    // A keyboard closed, or a composer without the focus, never scrolls.
    state->composerTapped(-1);
    inset = 0.5;
    state->onWindowMetricsChanged();
    EXPECT_FALSE(state->keyboardOpen());
    inset = 200;
    state->setComposerFocused(false);
    state->onWindowMetricsChanged();
    clock.advance(std::chrono::milliseconds(400));
    EXPECT_EQ(scrolls, 1);
    state->setComposerFocused(true);
    state->composerTapped(-1);
    state.reset();
    clock.advance(std::chrono::milliseconds(400));
    EXPECT_EQ(scrolls, 1);
}

// The keyboard's height is the bottom inset of the app's first view in
// logical pixels, and its changes reach the sheet's tracking.
TEST_F(CommentsSheetWritesTest, TheKeyboardIsTheFirstViewsBottomInset) {
    // The app's own reading of the keyboard in place of the scripted one.
    auto& s = AnimeCommentsSheetServices::instance();
    const AnimeCommentsSheetServices scripted = s;
    AnimeCommentsSheetServices::resetForTesting();
    const std::function<double()> real = s.keyboardInset;
    s = scripted;
    s.keyboardInset = real;
    double physical = 0;
    ViewInsets::instance().setSourceForTesting([&](const QQuickWindow*) { return physical; });
    {
        EXPECT_EQ(s.keyboardInset(), 0) << "no view, no keyboard";
        QQuickWindow window;
        const double ratio = window.devicePixelRatio();
        physical = 300 * ratio;
        EXPECT_DOUBLE_EQ(s.keyboardInset(), 300);

        auto state = open();
        state->setComposerFocused(true);
        ViewInsets::instance().notifyChangedForTesting();
        EXPECT_TRUE(state->keyboardOpen()) << "the keyboard's change reached the sheet";
        physical = 0;
        ViewInsets::instance().notifyChangedForTesting();
        EXPECT_FALSE(state->keyboardOpen());
    }
    ViewInsets::instance().setSourceForTesting({});
}

}  // namespace
}  // namespace quorvinel
