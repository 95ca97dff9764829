// Being in a room: the start, polling and its stop rules, leaving, closing
// and the screen's end, the full-screen presentation, and the chat with its
// dictation and member actions, on a fake clock with scripted server calls.

#include "core/boot/app_lifecycle.h"
#include "core/errors.h"
#include "core/media/landscape_lock_registry.h"
#include "core/media/media_fullscreen_registry.h"
#include "core/session/in_memory_secure_store.h"
#include "core/settings/app_settings.h"
#include "core/users/user_account.h"
#include "rooms/screen/watch_room_invite_dialog_state.h"
#include "rooms/screen/watch_room_screen_state.h"
#include "shell/home/speech_recognizer.h"
#include "support/fake_clock.h"
#include "support/fresh_services.h"
#include "support/run_task.h"

#include <gtest/gtest.h>


namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::runTask;

class FakeRecognizer final : public home::SpeechRecognizer {
public:
    bool hasPermission() override { return permission; }
    bool initialize(ErrorHandler onError, StatusHandler onStatus) override {
        error = std::move(onError);
        status = std::move(onStatus);
        return initializes;
    }
    QStringList locales() override { return offered; }
    void listen(const QString& locale, int seconds, ResultHandler onResult) override {
        listenedWith = locale;
        pauseSeconds = seconds;
        result = std::move(onResult);
    }
    void stop() override { ++stops; }

    bool permission = true;
    bool initializes = true;
    QStringList offered{"en_US", "uk_UA"};
    QString listenedWith;
    int pauseSeconds = 0;
    int stops = 0;
    ErrorHandler error;
    StatusHandler status;
    ResultHandler result;
};

// How often a signal came.
struct SignalCount {
    template <class Signal>
    SignalCount(WatchRoomScreenState* state, Signal signal) {
        QObject::connect(state, signal, [this] { ++count; });
    }
    int size() const { return count; }
    int count = 0;
};

Json roomJson(qint64 creator = 2, bool canChat = true) {
    return Json{{"room_id", "r9"},
                {"creator_id", creator},
                {"player_type", "internal"},
                {"can_chat", canChat},
                {"members", Json::array({Json{{"user_id", 2}, {"name", "newnick"}},
                                         Json{{"user_id", 1}, {"name", "demo"}},
                                         Json{{"user_id", 3}, {"name", "demo2"}, {"can_write_chat", false}}})}};
}

WatchRoomMessage chatMessage(qint64 id, qint64 user = 2, QString text = {}) {
    WatchRoomMessage message;
    message.id = id;
    message.userId = user;
    message.userName = QStringLiteral("newnick");
    message.text = text.isEmpty() ? QStringLiteral("m%1").arg(id) : text;
    message.createdAt = QDateTime::fromSecsSinceEpoch(1'760'000'000);
    return message;
}

class WatchRoomBeingInRoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        LandscapeLockRegistry::instance().resetForTesting();
        clock.setNow(std::chrono::system_clock::from_time_t(1'760'000'000));
        home::SpeechRecognizer::setInstanceForTesting(recognizer);
        makeState();
    }
    void TearDown() override {
        state.reset();
        home::SpeechRecognizer::setInstanceForTesting(nullptr);
        resetServicesForTesting();
    }
    void makeState() {
        state = std::make_unique<WatchRoomScreenState>();
        state->setRoomId(QStringLiteral("r9"));
        WatchRoomScreenState::Hooks& hooks = state->hooks();
        hooks.loadTitleRecord = [](const WatchRoom&) {};
        hooks.prefetchVoiceOptions = [](const WatchRoom&) {};
        hooks.bringPlayerToRoom = [](const WatchRoom&) {};
        hooks.refreshDecorations = [] { return Task<void>::ready(); };
        hooks.joinWatchRoom = [this](QString, qint64) {
            events << "join";
            if (joinFails) return Task<WatchRoomStateReply>::fromError(std::make_exception_ptr(MessageException(joinFails)));
            return joinAnswer.task();
        };
        hooks.getWatchRoomState = [this](qint64 after, QString, qint64) {
            events << "poll";
            pollsAfter << after;
            pollAnswer = Completer<WatchRoomStateReply>();
            polls << pollAnswer;
            return pollAnswer.task();
        };
        hooks.leaveWatchRoom = [this](QString, qint64) {
            events << "leave";
            return leaveAnswer.task();
        };
        hooks.systemUi = [this](LandscapeLockRegistry::Ui ui, LandscapeLockRegistry::Orientation) {
            events << (ui == LandscapeLockRegistry::Ui::ImmersiveSticky ? "immersive" : "edge-to-edge");
            return Task<void>::ready();
        };
        hooks.controlWatchRoom = [this](QString action, QString, qint64, WatchRoomControlValues) {
            events << "control " + action;
            Json room = roomJson();
            if (action == u"close") room["closed_at"] = 1'760'000'000;
            return Task<WatchRoomStateReply>::fromValue({WatchRoom::fromJson(room), {}, std::nullopt});
        };
        hooks.sendWatchRoomMessage = [this](QString, QString text, qint64) {
            sent << text;
            return sendAnswer.task();
        };
        hooks.moderateWatchRoom = [this](QString action, QString, qint64 target, qint64) {
            events << QStringLiteral("moderate %1 %2").arg(action).arg(target);
            return Task<WatchRoomStateReply>::fromValue({WatchRoom::fromJson(roomJson()), {}, std::nullopt});
        };
        hooks.inviteWatchRoom = [this](QList<qint64> ids, QString, qint64) {
            events << QStringLiteral("invite %1").arg(ids.size());
            WatchRoomInviteResult result;
            result.invitedUserIds = ids.mid(0, 2);
            return Task<WatchRoomInviteResult>::fromValue(result);
        };
        hooks.sendFriendRequest = [this](qint64 peer, qint64) {
            events << QStringLiteral("friend %1").arg(peer);
            return Task<FriendshipState>::fromValue({});
        };
        hooks.showToast = [this](const QString& text) { toasts << text; };
    }
    void signIn(qint64 id) {
        const UserAccount account =
            UserAccount::fromJson(Json{{"user_id", id}, {"name", "demo"}, {"hash", "h" + std::to_string(id)}});
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    void settle(std::chrono::milliseconds time) {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
        for (auto step = 0ms; step < time; step += 10ms) {
            clock.advance(10ms);
            QCoreApplication::processEvents();
        }
    }
    // Joined with messages 5, 9 and 7.
    void joined(qint64 creator = 2, bool canChat = true) {
        state->start();
        joinAnswer.complete({WatchRoom::fromJson(roomJson(creator, canChat)),
                             {chatMessage(5), chatMessage(9), chatMessage(7)},
                             std::nullopt});
        settle(0ms);
        ASSERT_FALSE(state->loading());
        events.clear();
    }

    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    std::shared_ptr<FakeRecognizer> recognizer = std::make_shared<FakeRecognizer>();
    test::FakeClock clock;
    std::unique_ptr<WatchRoomScreenState> state;
    Completer<WatchRoomStateReply> joinAnswer;
    const char* joinFails = nullptr;
    Completer<WatchRoomStateReply> pollAnswer;
    QList<Completer<WatchRoomStateReply>> polls;  // every poll asked, the oldest first
    Completer<void> leaveAnswer;
    Completer<WatchRoomMessage> sendAnswer;
    QStringList events;
    QList<qint64> pollsAfter;
    QStringList sent;
    QStringList toasts;
};

TEST_F(WatchRoomBeingInRoomTest, SignedOutNeverJoinsNorPolls) {
    state->start();
    settle(10s);
    EXPECT_EQ(state->errorText(), "Войдите, чтобы открыть комнату просмотра");
    EXPECT_FALSE(events.contains("poll"));
    EXPECT_FALSE(events.contains("join"));
}

TEST_F(WatchRoomBeingInRoomTest, EveryTickPollsFromTheNewestMessageUntilTheRoomIsGone) {
    signIn(1);
    joinFails = "Комната не найдена";
    state->start();
    settle(5s);
    EXPECT_EQ(state->errorText(), "Комната не найдена");
    EXPECT_FALSE(events.contains("poll")) << "no polls in error";
    joinFails = nullptr;
    state->retry();
    joinAnswer.complete({WatchRoom::fromJson(roomJson()), {chatMessage(5), chatMessage(9), chatMessage(7)}, std::nullopt});
    settle(0ms);
    EXPECT_EQ(state->messageCount(), 3) << "the join replaces the chat";

    settle(2400ms);
    ASSERT_EQ(pollsAfter, QList<qint64>{9});
    settle(2400ms);  // a slow poll: the next tick does not wait for it
    ASSERT_EQ(pollsAfter, (QList<qint64>{9, 9}));
    polls[1].complete({WatchRoom::fromJson(roomJson()), {chatMessage(14)}, std::nullopt});
    polls[0].complete({WatchRoom::fromJson(roomJson()), {chatMessage(12), chatMessage(14)}, std::nullopt});
    settle(0ms);
    EXPECT_EQ(state->messageCount(), 5) << "answers merge in arrival order, free of repeats";
    settle(2400ms);
    EXPECT_EQ(pollsAfter.last(), 14);

    // A passing failure changes nothing; the next tick polls again.
    pollAnswer.completeError(std::make_exception_ptr(MessageException("Нет связи с сервером")));
    settle(0ms);
    EXPECT_FALSE(state->hasError());
    EXPECT_TRUE(state->hasRoom());
    settle(2400ms);
    const qsizetype asked = pollsAfter.size();
    // A text naming a closed, missing or refused room ends the polling.
    pollAnswer.completeError(std::make_exception_ptr(MessageException("Комната закрыта")));
    settle(10s);
    EXPECT_EQ(state->errorText(), "Комната закрыта");
    EXPECT_EQ(pollsAfter.size(), asked) << "stopped for good";

    for (const char* text : {"Сервер временно недоступен", "Нет доступа к комнате", "Комната не найдена"}) {
        makeState();
        joined();
        settle(2400ms);
        pollAnswer.completeError(std::make_exception_ptr(MessageException(text)));
        settle(0ms);
        EXPECT_EQ(state->errorText(), text);
    }
}

TEST_F(WatchRoomBeingInRoomTest, PresentationLeavingAndTheScreensEnd) {
    signIn(1);
    int relayouts = 0;
    QObject::connect(state.get(), &WatchRoomScreenState::relayoutRequested, [&] { ++relayouts; });
    joined();
    EXPECT_TRUE(MediaFullscreenRegistry::instance().isActive());
    EXPECT_EQ(LandscapeLockRegistry::instance().heldCount(), 0);
    settle(1100ms);
    EXPECT_EQ(relayouts, 6) << "six layouts 180 ms apart";

    // Back: the screen waits for the leave, at most the bound, and then goes
    // whatever the answer (the person can always leave); a leave that did not
    // get through is told.
    SignalCount closes(state.get(), &WatchRoomScreenState::closeRequested);
    toasts.clear();
    state->goBack();
    settle(3900ms);
    EXPECT_EQ(closes.size(), 0) << "the page waits for the leave";
    settle(200ms);
    EXPECT_EQ(closes.size(), 1) << "no answer within the bound";
    EXPECT_EQ(toasts, QStringList{"Не удалось выйти из комнаты"});
    leaveAnswer.complete();  // too late for this back
    leaveAnswer = Completer<void>();
    state->goBack();
    leaveAnswer.completeError(std::make_exception_ptr(MessageException("offline")));
    settle(0ms);
    EXPECT_EQ(closes.size(), 2) << "a refused leave";
    EXPECT_EQ(toasts.size(), 2);
    leaveAnswer = Completer<void>();
    state->goBack();
    settle(0ms);
    EXPECT_EQ(closes.size(), 2) << "the page waits for the leave";
    leaveAnswer.complete();
    settle(0ms);
    EXPECT_EQ(closes.size(), 3);
    EXPECT_EQ(toasts.size(), 2) << "a leave that went through tells nothing";
    leaveAnswer = Completer<void>();

    // The screen's end: timers stop, tokens go, the leave goes out once more.
    events.clear();
    state->dispose();
    settle(10s);
    EXPECT_FALSE(MediaFullscreenRegistry::instance().isActive());
    EXPECT_EQ(events, (QStringList{"edge-to-edge", "leave"}));
    state->dispose();
    EXPECT_EQ(events.size(), 2);

    // With the landscape setting, the room holds the "watch_room" lock.
    makeState();
    AppSettings::instance().setForceLandscapeWatchRooms(true);
    joined();
    EXPECT_EQ(LandscapeLockRegistry::instance().heldCount(), 1);
    EXPECT_FALSE(events.contains("immersive"));
    // Leaving: a failed leave is told and the screen goes all the same; a good one closes it too.
    SignalCount leaves(state.get(), &WatchRoomScreenState::closeRequested);
    toasts.clear();
    leaveAnswer.completeError(std::make_exception_ptr(MessageException("offline")));
    state->leaveRoom();
    settle(0ms);
    EXPECT_EQ(leaves.size(), 1);
    EXPECT_EQ(toasts, QStringList{"offline"});
    leaveAnswer = Completer<void>();
    state->leaveRoom();
    leaveAnswer.complete();
    settle(0ms);
    EXPECT_EQ(leaves.size(), 2);
    state->dispose();
    settle(0ms);
    EXPECT_EQ(LandscapeLockRegistry::instance().heldCount(), 0);
}

// A voice room whose list is still the server's placeholder keeps asking on
// a schedule; the screen's end stops that schedule with the other timers.
TEST_F(WatchRoomBeingInRoomTest, TheEndStopsTheVoiceListRetries) {
    signIn(1);
    int asked = 0;
    state->hooks().requestVoiceOptions = [&asked](qint64, bool, QString, qint64) {
        ++asked;
        return Task<QList<WatchRoomTranslationOption>>::fromValue({WatchRoomTranslationOption::fromJson(
            Json{{"id", "610"}, {"title", "Студия"}, {"url", "https://k.test/610"}, {"provisional", 1}})});
    };
    Json voice = roomJson();
    voice["player_type"] = "voice";
    voice["kodik_url"] = "https://k.test/610";
    state->start();
    joinAnswer.complete({WatchRoom::fromJson(voice), {}, std::nullopt});
    settle(0ms);
    state->retryVoiceOptions();
    settle(0ms);
    ASSERT_EQ(asked, 1);
    settle(3s);
    ASSERT_EQ(asked, 2) << "the placeholder is asked for again on its schedule";

    state->dispose();
    settle(60s);
    EXPECT_EQ(asked, 2) << "no voice list is asked for once the screen is gone";
}

TEST_F(WatchRoomBeingInRoomTest, AJoinThatAnswersAfterTheEndIsDropped) {
    signIn(1);
    state->start();
    state->dispose();
    joinAnswer.complete({WatchRoom::fromJson(roomJson()), {chatMessage(5)}, std::nullopt});
    settle(5s);
    EXPECT_EQ(state->messageCount(), 0);
    EXPECT_FALSE(events.contains("poll"));
}

TEST_F(WatchRoomBeingInRoomTest, TheLeaderClosesTheRoomAndOthersGetTheLeaveDialog) {
    signIn(1);
    joined();
    SignalCount leaveAsked(state.get(), &WatchRoomScreenState::leaveConfirmationRequested);
    SignalCount actions(state.get(), &WatchRoomScreenState::roomActionsRequested);
    state->openRoomActions();
    EXPECT_EQ(leaveAsked.size(), 1);
    EXPECT_EQ(actions.size(), 0);
    runTask(state->closeRoomForAll());
    EXPECT_FALSE(events.contains("control close")) << "only a leader closes";

    signIn(2);
    state->openRoomActions();
    EXPECT_EQ(actions.size(), 1);
    SignalCount closes(state.get(), &WatchRoomScreenState::closeRequested);
    runTask(state->closeRoomForAll());
    EXPECT_TRUE(events.contains("control close"));
    EXPECT_EQ(closes.size(), 1);
}

TEST_F(WatchRoomBeingInRoomTest, SendingGuardsAndAFailureThatKeepsTheText) {
    struct Case {
        qint64 user;
        qint64 creator;
        bool roomChat;
        const char* text;
        bool sends;
    };
    const Case cases[] = {
        {1, 2, true, "  привет  ", true},
        {1, 2, true, "   ", false},     // spaces only
        {3, 2, true, "привет", false},  // muted by its member entry
        {2, 2, false, "привет", true},  // the leader writes in a closed chat
        {1, 2, false, "привет", false},
        {0, 2, true, "привет", false},  // signed out
    };
    for (const Case& c : cases) {
        sent.clear();
        makeState();
        if (c.user > 0)
            signIn(c.user);
        else
            UserSession::instance().clearCurrent();
        state->applyRoomState({WatchRoom::fromJson(roomJson(c.creator, c.roomChat)), {}, std::nullopt}, true);
        state->setComposerText(QString::fromUtf8(c.text));
        state->sendComposer();
        state->sendComposer();  // a second press while sending
        settle(0ms);
        EXPECT_EQ(sent.size(), c.sends ? 1 : 0) << c.user << " " << c.text;
        if (c.sends) EXPECT_EQ(sent.first(), "привет");
        if (c.sends) sendAnswer.completeError(std::make_exception_ptr(MessageException("Сообщение не отправлено")));
        sendAnswer = Completer<WatchRoomMessage>();
        settle(0ms);
    }
    // The last sending case failed: the text stays, the failure is told.
    EXPECT_EQ(toasts.last(), "Сообщение не отправлено");
    signIn(1);
    makeState();
    state->applyRoomState({WatchRoom::fromJson(roomJson()), {chatMessage(4)}, std::nullopt}, true);
    state->setComposerText("ещё");
    state->sendComposer();
    sendAnswer.completeError(std::make_exception_ptr(MessageException("Сообщение не отправлено")));
    settle(0ms);
    EXPECT_EQ(state->composerText(), "ещё");
    EXPECT_FALSE(state->sending());
    sendAnswer = Completer<WatchRoomMessage>();
    state->sendComposer();
    sendAnswer.complete(chatMessage(8, 1, "ещё"));
    settle(0ms);
    EXPECT_TRUE(state->composerText().isEmpty());
    EXPECT_EQ(state->messageCount(), 2) << "the sent message joins the chat";
}

TEST_F(WatchRoomBeingInRoomTest, DictationIntoTheComposer) {
    signIn(1);
    joined();
    state->setComposerText("раз");
    runTask(state->toggleDictationNow());
    ASSERT_TRUE(state->dictating());
    EXPECT_EQ(state->speechLocale().value_or(""), "uk_UA");
    EXPECT_EQ(recognizer->listenedWith, "uk_UA");
    EXPECT_EQ(recognizer->pauseSeconds, 3);
    recognizer->result(" два ", false);
    EXPECT_EQ(state->composerText(), "раз два");
    recognizer->result("два три", true);
    settle(0ms);
    EXPECT_EQ(sent, QStringList{"раз два три"});
    EXPECT_TRUE(state->dictationFinishing());
    sendAnswer.complete(chatMessage(20, 1, "раз два три"));
    settle(0ms);
    EXPECT_FALSE(state->dictationFinishing());
    EXPECT_FALSE(state->dictating());
    // A later "done" finds nothing to finish.
    recognizer->status("done");
    settle(0ms);
    EXPECT_EQ(sent.size(), 1);

    // Nothing heard: nothing sent, the text stays.
    state->setComposerText("как было");
    runTask(state->toggleDictationNow());
    recognizer->status("notListening");
    settle(0ms);
    EXPECT_FALSE(state->dictating());
    EXPECT_EQ(state->composerText(), "как было");
    EXPECT_EQ(sent.size(), 1);

    // An error ends dictation with a toast; a recognizer that cannot start tells why.
    runTask(state->toggleDictationNow());
    recognizer->error("нет сети");
    EXPECT_FALSE(state->dictating());
    EXPECT_EQ(toasts.last(), "Голосовой ввод недоступен: нет сети");
    recognizer->initializes = false;
    runTask(state->toggleDictationNow());
    EXPECT_FALSE(state->dictating());
    EXPECT_EQ(toasts.last(), "Не удалось получить доступ к микрофону. Разрешите его в настройках устройства.");

    // Without permission the microphone dialog asks first.
    recognizer->initializes = true;
    recognizer->permission = false;
    state->toggleDictation();
    settle(0ms);
    ASSERT_TRUE(state->microphoneDialogOpen());
    state->answerMicrophone(false);
    settle(0ms);
    EXPECT_FALSE(state->dictating());

    struct Locales {
        QStringList offered;
        std::optional<QString> chosen;
    };
    for (const Locales& c : {Locales{{"en_US", "uk_UA"}, "uk_UA"}, Locales{{"de_DE"}, "de_DE"}, Locales{{}, std::nullopt},
                             Locales{{"en_US", "ru_RU"}, "ru_RU"}}) {
        recognizer->offered = c.offered;
        EXPECT_EQ(state->pickSpeechLocale(), c.chosen) << c.offered.join(",").toStdString();
    }
}

TEST_F(WatchRoomBeingInRoomTest, MemberActionsAndInvitations) {
    signIn(2);
    joined();
    SignalCount sheetCloses(state.get(), &WatchRoomScreenState::closeSheetRequested);
    state->memberAction(3, "friend_add");
    settle(0ms);
    EXPECT_EQ(events.mid(0, 2), (QStringList{"friend 3", "poll"}));
    EXPECT_EQ(toasts.last(), "Заявка в друзья отправлена: demo2");
    pollAnswer.complete({WatchRoom::fromJson(roomJson()), {}, std::nullopt});
    settle(0ms);

    state->memberAction(2, "pm");
    EXPECT_EQ(toasts.last(), "Это ваш профиль.");
    state->memberAction(3, "friend_outgoing");  // a disabled entry

    events.clear();
    state->memberAction(3, "kick");
    settle(0ms);
    EXPECT_EQ(events, QStringList{"moderate kick 3"});
    EXPECT_EQ(sheetCloses.size(), 1);

    // Handing the room over is a member action like the others: sent as chosen.
    events.clear();
    state->memberAction(1, "transfer");
    settle(0ms);
    EXPECT_EQ(events, QStringList{"moderate transfer 1"});

    SignalCount inviteAsked(state.get(), &WatchRoomScreenState::inviteDialogRequested);
    state->inviteFriends();
    EXPECT_EQ(inviteAsked.size(), 1);
    events.clear();
    state->sendInvitations({});
    settle(0ms);
    EXPECT_TRUE(events.isEmpty()) << "an empty choice sends nothing";
    state->sendInvitations({101, 102, 103});
    settle(0ms);
    EXPECT_EQ(events.mid(0, 2), (QStringList{"invite 3", "poll"}));
    EXPECT_EQ(toasts.last(), "Отправлено приглашений: 2");

    // A plain member neither moderates nor invites.
    signIn(1);
    events.clear();
    state->memberAction(3, "mute");
    state->inviteFriends();
    settle(0ms);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(inviteAsked.size(), 1);
}

// The sheet lists the members as it was opened; each row's menu is built
// from the same list, and a choice for a member who left meanwhile is still
// carried out (the server says if it cannot be).
TEST_F(WatchRoomBeingInRoomTest, TheSheetsRowsAndMenusAreOfOneListAndActOnAMemberWhoLeft) {
    signIn(2);
    joined();
    state->openParticipants();
    const QVariantList opened = state->participantsSheetRows();
    ASSERT_EQ(opened.size(), 3);
    const QVariantList menuBefore = state->memberMenu(3);
    ASSERT_FALSE(menuBefore.isEmpty());
    Json later = roomJson();
    later["members"] = Json::array({Json{{"user_id", 2}, {"name", "newnick"}},
                                    Json{{"user_id", 1}, {"name", "demo"}, {"is_moderator", true}}});
    state->applyRoomState({WatchRoom::fromJson(later), {}, std::nullopt}, true);
    EXPECT_EQ(state->participantRows().size(), 2) << "the header's strip follows the room";
    EXPECT_EQ(state->participantsSheetRows(), opened) << "the open sheet does not";
    EXPECT_EQ(state->memberMenu(3), menuBefore) << "the row's menu, as its row shows";
    QStringList demoEntries;
    for (const QVariant& entry : state->memberMenu(1)) demoEntries << entry.toMap()["value"].toString();
    EXPECT_TRUE(demoEntries.contains("mod")) << "demo was a plain member as the sheet shows him";
    events.clear();
    state->memberAction(3, "kick");
    settle(0ms);
    EXPECT_EQ(events, QStringList{"moderate kick 3"}) << "not dropped without a word";
}

TEST_F(WatchRoomBeingInRoomTest, ChatRowsEscapeTextAndNamesAndHideSystemMessages) {
    signIn(1);
    WatchRoomMessage bold = chatMessage(3, 2, "<b>жирный</b> www.example.invalid");
    bold.userName = "<b>newnick</b>";
    WatchRoomMessage system = chatMessage(4, 0, "вошёл");
    system.isSystem = true;
    state->applyRoomState({WatchRoom::fromJson(roomJson()), {bold, system, chatMessage(5, 1)}, std::nullopt}, true);
    const QVariantList rows = state->chatRows();
    ASSERT_EQ(rows.size(), 2);
    const QVariantMap first = rows[0].toMap();
    EXPECT_EQ(first["html"].toString(),
              "&lt;b&gt;жирный&lt;/b&gt; <a href=\"https://www.example.invalid\">www.example.invalid</a>");
    EXPECT_EQ(first["name"].toString(), "<b>newnick</b>") << "a name is shown as plain text, untranslated";
    EXPECT_TRUE(first["fromLeader"].toBool()) << "the creator's message";
    EXPECT_EQ(first["time"].toString(), QDateTime::fromSecsSinceEpoch(1'760'000'000).toString("HH:mm"));
    EXPECT_TRUE(rows[1].toMap()["isMine"].toBool());
    EXPECT_EQ(state->participantRows().size(), 3);
}

TEST_F(WatchRoomBeingInRoomTest, TheInviteDialogLoadsOnePageAndKeepsTheTickOrder) {
    signIn(1);
    WatchRoomInviteDialogState dialog;
    int reads = 0;
    bool fail = true;
    dialog.setFriendsReadForTesting([&](int limit, qint64, int start) {
        ++reads;
        EXPECT_EQ(limit, 100);
        EXPECT_EQ(start, 0);
        if (fail) return Task<PagedResult<FriendEntry>>::fromError(std::make_exception_ptr(MessageException("Нет связи")));
        PagedResult<FriendEntry> page;
        for (int i = 1; i <= 130; ++i)
            page.items << FriendEntry::fromJson(Json{{"user", {{"user_id", 100 + i}, {"name", i == 1 ? "" : "друг"}}}});
        return Task<PagedResult<FriendEntry>>::fromValue(page);
    });
    dialog.start();
    settle(0ms);
    EXPECT_EQ(dialog.friendsError(), "Нет связи");
    fail = false;
    dialog.retry();
    settle(0ms);
    EXPECT_FALSE(dialog.hasError());
    EXPECT_EQ(dialog.friends().size(), 100) << "one page";
    EXPECT_FALSE(dialog.canSend());
    dialog.setChosen(105, true);
    dialog.setChosen(102, true);
    dialog.setChosen(105, true);
    EXPECT_EQ(dialog.selectedIdList(), (QVariantList{105, 102}));
    EXPECT_TRUE(dialog.friendRows()[4].toMap()["chosen"].toBool());
    dialog.setChosen(105, false);
    dialog.setChosen(102, false);
    EXPECT_FALSE(dialog.canSend());
    EXPECT_EQ(reads, 2);
}

}  // namespace
}  // namespace quorvinel

namespace quorvinel {
namespace {

// The screen's start: the order of its steps and what it holds.
class WatchRoomScreenStart : public WatchRoomBeingInRoomTest {
protected:
    void TearDown() override {
        AppLifecycle::instance().resetForTesting();
        AppSettings::instance().setForceLandscapeWatchRooms(false);
        WatchRoomBeingInRoomTest::TearDown();
    }
    void record() {
        WatchRoomScreenState::Hooks& hooks = state->hooks();
        hooks.refreshDecorations = [this] {
            events << "decorations";
            return Task<void>::ready();
        };
        hooks.bringPlayerToRoom = [this](const WatchRoom&) { events << "apply"; };
    }
    // A voice room the signed-in user 1 leads: its heartbeat needs no player.
    static WatchRoom ledVoiceRoom() {
        Json room = roomJson(1);
        room["player_type"] = "voice";
        return WatchRoom::fromJson(room);
    }
};

TEST_F(WatchRoomScreenStart, StepsRunInOrderAndNothingListensBeforeTheStart) {
    signIn(1);
    state->setInitialRoom(ledVoiceRoom());
    record();
    AppLifecycle::instance().setState(AppLifecycleState::Paused);
    AppLifecycle::instance().setState(AppLifecycleState::Resumed);
    settle(0ms);
    EXPECT_TRUE(events.isEmpty()) << events.join(", ").toStdString();
    EXPECT_FALSE(state->fullscreenToken());

    state->start();
    // Decorations, display mode and join start at once; the room is applied after the frame.
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.first(), "decorations");
    EXPECT_TRUE(events.contains("join"));
    EXPECT_FALSE(events.contains("apply"));
    const std::optional<int> token = state->fullscreenToken();
    ASSERT_TRUE(token);
    EXPECT_TRUE(MediaFullscreenRegistry::instance().isActive());
    settle(10ms);
    EXPECT_GT(events.indexOf("apply"), events.indexOf("join"));
    joinAnswer.complete({ledVoiceRoom(), {}, std::nullopt});
    settle(0ms);
    EXPECT_FALSE(events.contains("poll"));
    settle(2400ms);
    EXPECT_TRUE(events.contains("poll")) << "the 2.4 s poll runs after the join";

    // A second start changes nothing; the lifecycle now reaches the room.
    state->start();
    EXPECT_EQ(state->fullscreenToken(), token);
    events.clear();
    AppLifecycle::instance().setState(AppLifecycleState::Paused);
    settle(0ms);
    EXPECT_TRUE(events.contains("control heartbeat")) << events.join(", ").toStdString();
}

TEST_F(WatchRoomScreenStart, TheLandscapeScopeOnlyWithItsSetting) {
    for (const bool forced : {false, true}) {
        SCOPED_TRACE(forced);
        AppSettings::instance().setForceLandscapeWatchRooms(forced);
        makeState();
        state->start();
        settle(0ms);
        EXPECT_EQ(state->landscapeScope().has_value(), forced);
        EXPECT_EQ(events.contains("immersive"), !forced);
        events.clear();
        state.reset();
        settle(0ms);
    }
}

}  // namespace
}  // namespace quorvinel
