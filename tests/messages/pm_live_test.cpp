// The live conversation over a fake server and a fake clock: the poll and
// its skip rules, the typing state both ways, the outbox, the composer's
// send and edit, the attachment checks and the emoji insertion.

#include "../core/messages/conversation_test_support.h"
#include "core/errors.h"
#include "core/messages/conversations_store.h"
#include "core/messages/open_conversations.h"
#include "messages/pm/pm_composer_attachments.h"
#include "messages/pm/pm_dialog_screen_state.h"
#include "pm_live_api_stub.h"
#include "support/fake_clock.h"

#include <deque>

using namespace quorvinel;
using namespace std::chrono_literals;
using test::runTask;
using test::spinUntil;

namespace {

QString utf(const char* text) { return QString::fromUtf8(text); }

PmMessage serverMessage(qint64 id, bool mine, const QString& text, const QDateTime& date) {
    PmMessage m;
    m.id = id;
    m.isMine = mine;
    m.text = text;
    m.date = date;
    return m;
}

// A server thread with every call recorded; sends can be held and failed.
struct FakePmServer {
    QList<PmMessage> thread;  // newest first
    int afterCalls = 0;
    int fullCalls = 0;
    int profileCalls = 0;
    int latestCalls = 0;
    bool failAfter = false;
    PmThreadPage nextAfterPage;
    QList<bool> typing;
    bool holdTyping = false;
    std::deque<Completer<void>> heldTyping;
    QList<PmSend> sends;
    int sendsInFlight = 0;
    int maxSendsInFlight = 0;
    bool holdSends = false;
    std::deque<Completer<Json>> heldSends;
    std::optional<std::exception_ptr> sendFailure;
    QList<PmMessage> latest;
    QList<std::pair<qint64, QString>> edits;
    std::optional<QString> editFailure;

    PmThreadFetcher fetcher() {
        return [this](qint64, int limit, bool, qint64 beforeId, qint64) -> Task<PmThreadPage> {
            ++fullCalls;
            PmThreadPage page;
            for (const PmMessage& m : thread) {
                if ((beforeId <= 0 || m.id < beforeId) && page.items.size() < limit) page.items << m;
            }
            page.nextAfterId = thread.isEmpty() ? 0 : thread.first().id;
            co_return page;
        };
    }
    PmDialogLiveApi api() {
        PmDialogLiveApi api = test::quietPmLiveApi();
        api.getThreadAfter = [this](qint64, QList<qint64>, bool, qint64, qint64) -> Task<PmThreadPage> {
            ++afterCalls;
            if (failAfter) throw MessageException(QStringLiteral("Нет связи"));
            co_return std::exchange(nextAfterPage, PmThreadPage());
        };
        api.fetchProfile = [this](qint64 id) -> Task<UserProfile> {
            ++profileCalls;
            UserProfile p;
            p.id = id;
            p.name = QStringLiteral("Аня");
            co_return p;
        };
        api.setTyping = [this](qint64, bool on, qint64) -> Task<void> {
            typing << on;
            if (!holdTyping || !on) co_return;
            Completer<void> held;
            heldTyping.push_back(held);
            co_await held.task();
        };
        api.sendPm = [this](PmSend message, qint64) -> Task<Json> {
            sends << message;
            maxSendsInFlight = std::max(maxSendsInFlight, ++sendsInFlight);
            Json reply = Json::object();
            if (holdSends) {
                Completer<Json> held;
                heldSends.push_back(held);
                reply = co_await held.task();
            } else {
                reply["id"] = 100 + sends.size();
            }
            --sendsInFlight;
            if (sendFailure) std::rethrow_exception(*sendFailure);
            co_return reply;
        };
        api.fetchLatest = [this](qint64, qint64) -> Task<QList<PmMessage>> {
            ++latestCalls;
            co_return latest;
        };
        api.editMessage = [this](qint64 id, QString text, qint64) -> Task<void> {
            edits << std::pair{id, text};
            if (editFailure) throw MessageException(*editFailure);
            co_return;
        };
        return api;
    }
};

class PmLiveTest : public test::SignedInStoreTest {
protected:
    void SetUp() override {
        SignedInStoreTest::SetUp();
        OpenConversations::resetForTesting();
        ConversationsStore::instance().resetForTesting();
        PmDialogScreenState::resetGroupChatInviteCacheForTesting();
        for (qint64 id = 5; id >= 1; --id) {
            server.thread << serverMessage(id, id % 2 == 0, QStringLiteral("m%1").arg(id), clock::localNow().addSecs(-600 + id));
        }
        PmDialogScreenState::setThreadFetcherForTesting(server.fetcher());
        PmDialogScreenState::setLiveApiForTesting(server.api());
    }
    void TearDown() override {
        state.reset();
        PmDialogScreenState::setThreadFetcherForTesting({});
        PmDialogScreenState::setLiveApiForTesting({});
        PmDialogScreenState::setFilePickerForTesting({});
        SignedInStoreTest::TearDown();
    }
    PmDialogScreenState& open(qint64 peer = 2) {
        state = std::make_unique<PmDialogScreenState>();
        state->setPeerId(peer);
        state->setPeerName(utf("Аня"));
        state->start();
        EXPECT_TRUE(spinUntil([&] { return !state->isLoading(); }));
        QObject::connect(state.get(), &PmDialogScreenState::toastRequested, [this](const QString& t) { toasts << t; });
        return *state;
    }
    void tick(int seconds = 1) {
        for (int i = 0; i < seconds; ++i) {
            clock.advance(1s);
            QCoreApplication::processEvents();
        }
    }
    void type(const QString& text) { state->setProperty("composerText", text); }

    test::FakeClock clock;
    FakePmServer server;
    std::unique_ptr<PmDialogScreenState> state;
    QStringList toasts;
};

TEST_F(PmLiveTest, PmPollTicksAndSkips) {
    open();
    const int fullAfterLoad = server.fullCalls;
    EXPECT_EQ(server.profileCalls, 1);
    tick(14);
    EXPECT_EQ(server.afterCalls, 14);
    EXPECT_EQ(server.fullCalls, fullAfterLoad);
    tick();  // the 15th: the newest page instead
    EXPECT_EQ(server.afterCalls, 14);
    EXPECT_EQ(server.fullCalls, fullAfterLoad + 1);
    tick(5);  // the 20th reloads the profile
    EXPECT_EQ(server.profileCalls, 2);

    // A failing poll does not stop the next one.
    server.failAfter = true;
    tick();
    server.failAfter = false;
    const int before = server.afterCalls;
    tick();
    EXPECT_EQ(server.afterCalls, before + 1);
    EXPECT_FALSE(state->isPolling());

    // While the outbox sends, no poll runs.
    server.holdSends = true;
    type(QStringLiteral("привет"));
    runTask(state->sendMessage());
    const int whileSending = server.afterCalls;
    tick(3);
    EXPECT_EQ(server.afterCalls, whileSending);
    server.heldSends.front().complete(Json{{"id", 50}});
    server.heldSends.pop_front();
    ASSERT_TRUE(spinUntil([&] { return !state->isSendingOutbox(); }));
    EXPECT_GT(server.afterCalls, whileSending) << "the drained outbox starts a poll";
}

TEST_F(PmLiveTest, PmPollAroundWindowTakesDeletionsOnly) {
    open();
    state->setAroundWindow(true);
    server.nextAfterPage.items = {serverMessage(9, false, QStringLiteral("new"), clock::localNow())};
    server.nextAfterPage.deletedIds = {4};
    tick();
    QList<qint64> ids;
    for (const PmMessage& m : state->list().messages()) ids << m.id;
    EXPECT_EQ(ids, (QList<qint64>{5, 3, 2, 1}));

    // An event with nothing new fetches the newest page; a second one within
    // 350 ms asks nothing.
    state->setAroundWindow(false);
    const int after = server.afterCalls;
    const int full = server.fullCalls;
    state->onPmThreadEvent(2);
    ASSERT_TRUE(spinUntil([&] { return server.fullCalls == full + 1; }));
    EXPECT_EQ(server.afterCalls, after + 1);
    clock.advance(200ms);
    state->onPmThreadEvent(2);
    state->onPmThreadEvent(7);  // another peer
    QCoreApplication::processEvents();
    EXPECT_EQ(server.afterCalls, after + 1);
}

TEST_F(PmLiveTest, PmPollEndsSilentlyWhenTheScreenGoes) {
    open();
    server.holdSends = false;
    Completer<PmThreadPage> held;
    PmDialogLiveApi api = server.api();
    api.getThreadAfter = [held](qint64, QList<qint64>, bool, qint64, qint64) { return held.task(); };
    PmDialogScreenState::setLiveApiForTesting(api);
    state.reset();
    open();
    tick();
    EXPECT_TRUE(state->isPolling());
    state.reset();
    PmThreadPage page;
    page.items = {serverMessage(9, false, QStringLiteral("late"), clock::localNow())};
    held.complete(page);
    QCoreApplication::processEvents();
    SUCCEED();
}

TEST_F(PmLiveTest, PmTypingPeerState) {
    open();
    const QDateTime now = clock::localNow();
    struct Case {
        PmTypingState typing;
        bool changed;
        bool shown;
    } cases[] = {
        {PmTypingState{true, 0, {}, {}, {}}, true, true},               // no expiry: 6 s
        {PmTypingState{true, 2, {}, {}, now.addMSecs(6300)}, false, true},  // moves by 300 ms
        {PmTypingState{true, 2, {}, {}, now.addSecs(4)}, true, true},   // moves by 2 s
        {PmTypingState{true, 2, utf("Анна"), {}, now.addSecs(4)}, true, true},
        {PmTypingState{true, 9, {}, {}, {}}, true, false},              // another user
        {PmTypingState{false, 2, {}, {}, {}}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(state->applyPeerTyping(c.typing), c.changed) << c.typing.userId << " " << c.typing.name.toStdString();
        EXPECT_EQ(state->peerTypingNow(), c.shown);
    }
    // Moved by hand: the poll's ticks would report the peer's state anew.
    state->applyPeerTyping(PmTypingState{true, 2, {}, {}, {}});
    clock.setLocalTime(clock::localNow().addMSecs(5900));
    state->expirePeerTyping();
    EXPECT_TRUE(state->peerTypingNow());
    clock.setLocalTime(clock::localNow().addMSecs(100));
    state->expirePeerTyping();
    EXPECT_FALSE(state->peerTypingNow());
    EXPECT_FALSE(state->peerTypingName());
}

TEST_F(PmLiveTest, PmTypingOwnStateIsThrottledAndStopped) {
    open();
    // Unfocused typing says nothing; losing the focus says "stopped" anyway.
    type(QStringLiteral("п"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.typing.isEmpty());
    state->setComposerFocused(true);
    ASSERT_TRUE(spinUntil([&] { return server.typing.size() == 1; }));
    clock.advance(2s);
    type(QStringLiteral("пр"));
    QCoreApplication::processEvents();
    EXPECT_EQ(server.typing, QList<bool>{true});
    clock.advance(1100ms);
    type(QStringLiteral("при"));
    ASSERT_TRUE(spinUntil([&] { return server.typing.size() == 2; }));
    type(QString());
    ASSERT_TRUE(spinUntil([&] { return server.typing.size() == 3; }));
    EXPECT_EQ(server.typing, (QList<bool>{true, true, false}));
    state->setComposerFocused(false);
    ASSERT_TRUE(spinUntil([&] { return server.typing.size() == 4; }));
    EXPECT_FALSE(server.typing.last());

    // "stopped" goes while a "typing" is still on its way, and at the close.
    server.holdTyping = true;
    state->setComposerFocused(true);
    clock.advance(4s);
    type(QStringLiteral("ещё"));
    ASSERT_TRUE(spinUntil([&] { return server.typing.size() == 5; }));
    type(QString());
    ASSERT_TRUE(spinUntil([&] { return server.typing.size() == 6; }));
    EXPECT_EQ(server.typing.mid(4), (QList<bool>{true, false}));
    state.reset();
    ASSERT_TRUE(spinUntil([&] { return server.typing.size() == 7; }));
    EXPECT_FALSE(server.typing.last());
    for (Completer<void>& held : server.heldTyping) held.complete();
}

TEST_F(PmLiveTest, PmTypingNeverInTheSelfDialog) {
    open(1);
    state->setComposerFocused(true);
    type(QStringLiteral("заметка"));
    state->setComposerFocused(false);
    state.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.typing.isEmpty());
}

TEST_F(PmLiveTest, PmOutboxSendsInOrderOneAtATime) {
    open();
    server.holdSends = true;
    for (const char* text : {"раз", "два", "три"}) {
        type(utf(text));
        runTask(state->sendMessage());
    }
    // All three show at once, newest first, with negative ids.
    ASSERT_GE(state->list().size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_LT(state->list().messages()[i].id, 0);
    EXPECT_EQ(state->list().messages()[0].text, utf("три"));
    EXPECT_TRUE(state->composerText.isEmpty());
    for (int answered = 0; answered < 3; ++answered) {
        ASSERT_TRUE(spinUntil([&] { return server.heldSends.size() == 1; }));
        Json reply = Json::object();
        if (answered != 1) reply["id"] = 60 + answered;  // the second reply carries no id
        server.heldSends.front().complete(reply);
        server.heldSends.pop_front();
    }
    ASSERT_TRUE(spinUntil([&] { return !state->isSendingOutbox(); }));
    EXPECT_EQ(server.maxSendsInFlight, 1);
    ASSERT_EQ(server.sends.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(server.sends[i].text, utf(std::array{"раз", "два", "три"}[i]));
        EXPECT_TRUE(server.sends[i].clientNonce.startsWith(u"pm-2-"));
        EXPECT_TRUE(server.sends[i].clientNonce.endsWith(QStringLiteral("-%1").arg(i + 1)));
    }
    QList<qint64> ids;
    for (const PmMessage& m : state->list().messages().mid(0, 3)) ids << m.id;
    EXPECT_EQ(ids[0], 62);
    EXPECT_LT(ids[1], 0) << "a reply without an id keeps the placeholder's";
    EXPECT_EQ(ids[2], 60);

    // Once the queue is empty, the poll that brings the server's copy of
    // that message replaces its placeholder.
    const QDateTime placeholderDate = state->list().messages()[1].date;
    server.nextAfterPage.items = {serverMessage(61, true, utf("два"), placeholderDate.addSecs(15))};
    tick();
    ASSERT_TRUE(spinUntil([&] { return server.nextAfterPage.items.isEmpty() && !state->isPolling(); }));
    int copies = 0;
    for (const PmMessage& m : state->list().messages()) {
        if (m.text == utf("два")) {
            ++copies;
            EXPECT_EQ(m.id, 61);
        }
    }
    EXPECT_EQ(copies, 1);
}

TEST_F(PmLiveTest, PmOutboxRecoversOrReportsALostSend) {
    open();
    struct Case {
        const char* name;
        std::exception_ptr failure;
        bool onServer;
        bool recovered;
        int latestFetches;
    } cases[] = {
        {"time-out, stored", std::make_exception_ptr(TimeoutException(QStringLiteral("sendPm"))), true, true, 1},
        {"reset, not stored", std::make_exception_ptr(MessageException(QStringLiteral("Connection reset by peer"))),
         false, false, 1},
        {"refused", std::make_exception_ptr(MessageException(utf("Слишком часто"))), true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toasts.clear();
        server.latestCalls = 0;
        server.sendFailure = c.failure;
        const QString text = QStringLiteral("потеряно %1").arg(QString::fromUtf8(c.name));
        server.latest = c.onServer ? QList<PmMessage>{serverMessage(state->list().maxMessageId() + 1, true, text,
                                                                     clock::localNow())}
                                   : QList<PmMessage>{};
        type(text);
        runTask(state->sendMessage());
        ASSERT_TRUE(spinUntil([&] {
            clock.advance(100ms);
            return !state->isSendingOutbox();
        }));
        EXPECT_EQ(server.latestCalls, c.latestFetches);
        const bool shown = !state->list().isEmpty() && state->list().messages()[0].text == text;
        EXPECT_EQ(shown, c.recovered);
        if (c.recovered) {
            EXPECT_GT(state->list().messages()[0].id, 0);
            EXPECT_TRUE(toasts.isEmpty());
        } else {
            EXPECT_EQ(toasts.size(), 1);
            EXPECT_TRUE(state->composerText.isEmpty()) << "the typed text is not restored";
        }
    }
}

TEST_F(PmLiveTest, PmOutboxKeepsSendingAfterTheScreenCloses) {
    open();
    server.holdSends = true;
    type(QStringLiteral("первое"));
    runTask(state->sendMessage());
    type(QStringLiteral("второе"));
    runTask(state->sendMessage());
    ASSERT_TRUE(spinUntil([&] { return server.heldSends.size() == 1; }));
    state.reset();
    server.heldSends.front().complete(Json{{"id", 70}});
    server.heldSends.pop_front();
    ASSERT_TRUE(spinUntil([&] { return server.heldSends.size() == 1; }));
    EXPECT_EQ(server.sends.last().text, utf("второе"));
    server.heldSends.front().complete(Json{{"id", 71}});
    server.heldSends.pop_front();
    QCoreApplication::processEvents();
}

TEST(PmOutboxFindServerCopy, MatchesNewerOwnMessagesWrittenNearby) {
    const QDateTime at(QDate(2024, 3, 5), QTime(12, 0));
    PendingPmSend entry{-1, 10, QStringLiteral(" привет "), at, QStringLiteral("pm-2-x-1"), {}};
    const QString recommendation = QString::fromUtf8(
        R"([[[PM_ATTACHMENT]]]{"type":"anime_recommendation","items":[{"post_id":1002,"title":"B"},)"
        R"({"post_id":1001,"title":"A"}]}[[[/PM_ATTACHMENT]]])");
    struct Case {
        const char* name;
        PmMessage message;
        bool recommends;
        bool found;
    } cases[] = {
        {"same text, newer", serverMessage(11, true, QStringLiteral("привет"), at.addSecs(5)), false, true},
        {"known already", serverMessage(10, true, QStringLiteral("привет"), at), false, false},
        {"the peer's", serverMessage(12, false, QStringLiteral("привет"), at), false, false},
        {"other text", serverMessage(12, true, QStringLiteral("пока"), at), false, false},
        {"3 min 59 s later", serverMessage(12, true, QStringLiteral("привет"), at.addSecs(239)), false, true},
        {"4 min later", serverMessage(12, true, QStringLiteral("привет"), at.addSecs(240)), false, false},
        {"same titles", serverMessage(12, true, recommendation, at), true, true},
    };
    for (const Case& c : cases) {
        PendingPmSend e = entry;
        if (c.recommends) e.recommendedPostIds = {1001, 1002};
        EXPECT_EQ(PmDialogScreenState::findServerCopy({c.message}, e).has_value(), c.found) << c.name;
    }
    PmMessage deleted = serverMessage(12, true, QStringLiteral("привет"), at);
    deleted.isDeleted = true;
    EXPECT_FALSE(PmDialogScreenState::findServerCopy({deleted}, entry));
}

TEST_F(PmLiveTest, PmSendMessageNormalisesQuotesAndEdits) {
    open();
    type(QStringLiteral("\n\n"));
    runTask(state->sendMessage());
    EXPECT_TRUE(server.sends.isEmpty());
    EXPECT_EQ(state->composerText, u"\n\n") << "only newlines: nothing happens";

    type(QStringLiteral("\n\r\nслово  \r\nещё\r\n"));
    runTask(state->sendMessage());
    ASSERT_TRUE(spinUntil([&] { return server.sends.size() == 1; }));
    EXPECT_EQ(server.sends[0].text, utf("слово  \nещё"));

    // A reply names the peer as the opener gave it, an own message the account.
    state->startReply(state->list().messages()[2]);  // "m4", own
    type(QStringLiteral("ответ"));
    runTask(state->sendMessage());
    ASSERT_TRUE(spinUntil([&] { return server.sends.size() == 2; }));
    EXPECT_EQ(server.sends[1].text, utf("<blockquote><b>user1:</b> m4</blockquote>\nответ"));
    EXPECT_FALSE(state->replyTarget);

    // A refused edit puts the old text back in the list and the edit in the
    // composer.
    ASSERT_TRUE(spinUntil([&] { return !state->isSendingOutbox(); }));
    const PmMessage own = state->list().messages()[0];
    state->startEdit(own);
    EXPECT_EQ(state->composerText, utf("ответ")) << "the composer gets the reply without its quote";
    type(QStringLiteral("исправлено"));
    server.editFailure = utf("Время редактирования истекло");
    runTask(state->sendMessage());
    ASSERT_EQ(server.edits.size(), 1);
    EXPECT_EQ(server.edits[0].second, utf("исправлено"));
    EXPECT_EQ(state->list().messages()[0].text, own.text);
    EXPECT_EQ(state->composerText, utf("исправлено"));
    ASSERT_TRUE(state->editTarget);
    EXPECT_EQ(toasts, QStringList{utf("Время редактирования истекло")});

    server.editFailure.reset();
    runTask(state->sendMessage());
    EXPECT_EQ(state->list().messages()[0].text, utf("исправлено"));
    EXPECT_TRUE(state->list().messages()[0].isEdited);
    EXPECT_FALSE(state->editTarget);
    EXPECT_TRUE(state->composerText.isEmpty());

    // A blocked conversation says why and sends nothing.
    state->blockedMe = true;
    type(QStringLiteral("нельзя"));
    runTask(state->sendMessage());
    EXPECT_EQ(toasts.last(), utf("Пользователь запретил вам писать ему"));
    EXPECT_EQ(server.sends.size(), 2);
}

// Enter in a blocked conversation's read-only field sends nothing and
// raises no toast: the field's hint already says why.
TEST_F(PmLiveTest, PmSendIntentInABlockedConversationStaysQuiet) {
    open();
    state->blockedMe = true;
    type(QStringLiteral("нельзя"));
    state->sendFromComposer();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(server.sends.isEmpty());
    EXPECT_EQ(toasts, QStringList());
    EXPECT_EQ(state->composerText, utf("нельзя"));

    state->blockedMe = false;
    state->sendFromComposer();
    ASSERT_TRUE(spinUntil([&] { return server.sends.size() == 1; }));
    EXPECT_EQ(server.sends[0].text, utf("нельзя"));
}

TEST(DetectAttachmentMime, BytesBeforeTheName) {
    struct Case {
        QByteArray bytes;
        const char* name;
        const char* expected;  // "" for none
    } cases[] = {
        {QByteArray("\x89PNG\r\n", 6), "photo.jpg", "image/png"},
        {QByteArray("\xFF\xD8\xFF\xE0", 4), "a.png", "image/jpeg"},
        {QByteArray("%PDF-1.7"), "x.png", "application/pdf"},
        {QByteArray("RIFF1234WEBPVP8"), "x", "image/webp"},
        {QByteArray("RIFF123WEBP"), "short.webp", "image/webp"},  // 11 bytes: by its name
        {QByteArray("RIFF123WEBP"), "short.wav", ""},
        {QByteArray("text"), "SCAN.JPEG", "image/jpeg"},
        {QByteArray("text"), "notes.txt", ""},
        {QByteArray(), "pdf", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(detectAttachmentMime(c.bytes, QString::fromUtf8(c.name)).value_or(QString()),
                  QString::fromUtf8(c.expected))
            << c.name;
    }
}

TEST_F(PmLiveTest, PickPhotosAndPdf) {
    open();
    QList<PickedFile> answer;
    QStringList askedFor;
    PmDialogScreenState::setFilePickerForTesting(
        [&](QStringList extensions, bool multiple) -> Task<std::optional<QList<PickedFile>>> {
            askedFor << extensions.join(u',') + (multiple ? QStringLiteral("*") : QString());
            co_return answer;
        });
    const QByteArray png("\x89PNG....", 8);
    for (int i = 1; i <= 5; ++i) answer << PickedFile{QStringLiteral("%1.jpg").arg(i), {}, png};
    runTask(state->pickPhotos());
    ASSERT_EQ(state->picked().size(), 3);
    EXPECT_EQ(state->picked()[0].mimeType, u"image/png");
    EXPECT_EQ(askedFor.last(), u"png,jpg,jpeg,webp*");
    EXPECT_EQ(state->property("attachmentStrip").toMap().value("hint").toString(),
              utf("Галерея из 3 фото будет отправлена как WEBP"));

    struct Case {
        QList<PickedFile> files;
        const char* toast;
    } cases[] = {
        {{PickedFile{QStringLiteral("a.jpg"), {}, QByteArray("\xFF\xD8\xFF", 3)}, PickedFile{QStringLiteral("b.txt"), {}, QByteArray("hi")}},
         "Разрешены только PNG, JPG, JPEG и WEBP"},
        {{PickedFile{QStringLiteral("empty.png"), {}, {}}}, "Не удалось прочитать изображение"},
        {{PickedFile{QStringLiteral("huge.png"), {}, QByteArray(kMaxAttachmentBytes + 1, 'x')}},
         "Не удалось прочитать изображение"},
    };
    for (const Case& c : cases) {
        toasts.clear();
        answer = c.files;
        runTask(state->pickPhotos());
        EXPECT_EQ(toasts, QStringList{utf(c.toast)});
        EXPECT_EQ(state->picked().size(), 3) << "the earlier pick stays";
    }

    // PDFs only go to the administration.
    toasts.clear();
    runTask(state->pickPdf());
    EXPECT_EQ(toasts, QStringList{utf("PDF можно отправлять только в диалогах с администрацией")});

    // Several files go as one list; on success the strip empties.
    answer = {PickedFile{QStringLiteral("a.png"), {}, png}, PickedFile{QStringLiteral("b.png"), {}, png}};
    runTask(state->pickPhotos());
    type(QString());
    runTask(state->sendMessage());
    ASSERT_EQ(server.sends.size(), 1);
    EXPECT_TRUE(server.sends[0].attachmentBase64.isEmpty());
    const Json items = Json::parse(server.sends[0].attachmentItemsJson.toStdString());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].dump(), R"({"base64":")" + png.toBase64().toStdString() + R"(","filename":"a.png","mime":"image/png"})");
    EXPECT_TRUE(state->picked().isEmpty());
}

TEST_F(PmLiveTest, InsertEmoji) {
    open();
    struct Case {
        const char* text;
        int start;
        int end;
        const char* emoji;
        const char* expected;
        int cursor;
    } cases[] = {
        {"абвг", 2, 2, "🔥", "аб🔥вг", 4},
        {"абвг", 1, 3, "👍", "а👍г", 3},
        {"абвг", -1, -1, "😀", "абвг😀", 6},
        {"", -1, -1, "\u2764\uFE0F", "\u2764\uFE0F", 2},
        {"аб", 9, 9, "✅", "аб✅", 3},
    };
    for (const Case& c : cases) {
        state->setComposer(utf(c.text), 0);
        state->insertEmoji(utf(c.emoji), c.start, c.end);
        EXPECT_EQ(state->composerText, utf(c.expected));
        EXPECT_EQ(state->composerCursor, c.cursor) << c.expected;
    }
    EXPECT_EQ(PmDialogScreenState::emojiSet().size(), 50);
}

}  // namespace

namespace {

TEST_F(PmLiveTest, APmEventFromElsewherePollsTheOpenPeerOnly) {
    open();
    const int after = server.afterCalls;
    PmThreadEvents::instance().post(7);
    QCoreApplication::processEvents();
    EXPECT_EQ(server.afterCalls, after);
    PmThreadEvents::instance().post(2);
    ASSERT_TRUE(spinUntil([&] { return server.afterCalls == after + 1; }));
}

}  // namespace
