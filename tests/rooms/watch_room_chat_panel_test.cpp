// The room's chat panel and actions sheet: the panel's rules by table (its
// width, the host, the strip's counts, the composer's face, the sheet's
// items by role, the invitation result), the microphone icon's picture at
// two phases, the ways out (leave and close with their failures), dictation
// on a fake recogniser, personal quality, and the panel and sheet views.

#include "core/errors.h"
#include "core/media/landscape_lock_registry.h"
#include "core/session/in_memory_secure_store.h"
#include "core/settings/app_theme_controller.h"
#include "core/texts/translate.h"
#include "core/ui/animated_mic_icon.h"
#include "core/users/user_account.h"
#include "rooms/screen/watch_room_chat_panel.h"
#include "rooms/screen/watch_room_layout.h"
#include "rooms/screen/watch_room_screen_state.h"
#include "rooms/watch_room_results.h"
#include "shell/home/speech_recognizer.h"
#include "support/fake_clock.h"
#include "support/fresh_services.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/view_shot.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <cmath>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::findItem;
using test::runTask;

// How often a signal of the state came.
struct PanelSignalSpy {
    template <class Signal>
    PanelSignalSpy(WatchRoomScreenState* state, Signal signal) {
        QObject::connect(state, signal, &context, [this] { ++count; });
    }
    QObject context;
    int count = 0;
};

WatchRoom panelRoomOf(const char* json) { return WatchRoom::fromJson(Json::parse(json)); }

WatchRoom panelRoomWithOthers(int others) {
    Json members = Json::array({Json{{"user_id", 2}, {"name", "host"}}});
    for (int i = 0; i < others; ++i) members.push_back(Json{{"user_id", 10 + i}, {"name", "m" + std::to_string(i)}});
    return WatchRoom::fromJson(Json{{"room_id", "r1"}, {"creator_id", 2}, {"members", members}});
}

TEST(WatchRoomChatPanelRules, SidePanelWidth) {
    const std::pair<double, double> cases[] = {{1280, 358.4}, {800, 320}, {600, 260}, {2000, 430}, {100, 260}};
    for (const auto& [width, expected] : cases) EXPECT_NEAR(watchRoomSidePanelWidth(width), expected, 1e-9) << width;
    EXPECT_EQ(watchRoomSidePanelWidth(std::nan("")), 260);
}

TEST(WatchRoomChatPanelRules, HostMember) {
    struct Case {
        const char* room;
        qint64 id;
        const char* name;
    };
    const Case cases[] = {
        {R"({"creator_id":2,"members":[{"user_id":1,"name":"a"},{"user_id":2,"name":"b"}]})", 2, "b"},
        {R"({"creator_id":9,"members":[{"user_id":1,"name":"a"},{"user_id":3,"name":"c","is_leader":true}]})", 3, "c"},
        {R"({"creator_id":9,"creator_name":"Аня","members":[{"user_id":1,"name":"a"}]})", 9, "Аня"},
        {R"({"creator_id":9,"creator_name":"  ","members":[]})", 9, "Создатель"},
    };
    for (const Case& c : cases) {
        const WatchRoomMember host = watchRoomHostMember(panelRoomOf(c.room));
        EXPECT_EQ(host.userId, c.id) << c.room;
        EXPECT_EQ(host.name, QString::fromUtf8(c.name)) << c.room;
        EXPECT_TRUE(host.isLeader || host.userId == 2) << c.room;
    }
}

TEST(WatchRoomChatPanelRules, StripCounts) {
    struct Case {
        bool tall;
        double width;
        int others;
        int shown;
        int rest;
        int hostShare;
    };
    const Case cases[] = {
        {true, 420, 5, 1, 4, 4}, {true, 430, 5, 2, 3, 3}, {false, 400, 5, 3, 2, 0},
        {false, 359, 5, 2, 3, 0}, {false, 400, 1, 1, 0, 0}, {true, std::nan(""), 3, 1, 2, 4},
    };
    for (const Case& c : cases) {
        const WatchRoomMembersStrip strip = watchRoomMembersStrip(panelRoomWithOthers(c.others), c.tall, c.width);
        EXPECT_EQ(strip.shown.size(), c.shown) << c.tall << " " << c.width;
        EXPECT_EQ(strip.restCount, c.rest) << c.tall << " " << c.width;
        EXPECT_EQ(strip.hostShare, c.hostShare) << c.tall << " " << c.width;
        EXPECT_TRUE(strip.group);
        for (const WatchRoomMember& shown : strip.shown) EXPECT_NE(shown.userId, 2) << "the host is not among the others";
    }
    EXPECT_FALSE(watchRoomMembersStrip(panelRoomWithOthers(0), false, 400).group) << "no others, no avatar group";
    EXPECT_EQ(watchRoomMembersStrip(panelRoomWithOthers(0), true, 400).height, 64);
}

TEST(WatchRoomChatPanelRules, ComposerFace) {
    struct Case {
        WatchRoomComposerInputs in;
        const char* hint;
        bool mic;
        bool send;
        bool busy;
        bool locked;
    };
    const Case cases[] = {
        {{true, false, false, false, 0}, "Сообщение в комнату", true, true, false, false},
        {{true, true, false, false, 0}, "Говорите — отправлю после паузы", true, false, false, false},
        {{false, false, false, false, 0}, "Вам временно закрыли чат", false, false, false, true},
        // Muted mid-dictation: the running dictation can still be stopped.
        {{false, true, false, false, 0}, "Вам временно закрыли чат", true, false, false, true},
        {{true, false, true, false, 0}, "Сообщение в комнату", false, false, true, false},
        {{true, false, false, true, 0}, "Сообщение в комнату", true, false, true, false},
    };
    for (const Case& c : cases) {
        const WatchRoomComposerFace face = watchRoomComposerFace(c.in);
        EXPECT_EQ(face.hint, QString::fromUtf8(c.hint));
        EXPECT_EQ(face.micEnabled, c.mic) << c.hint;
        EXPECT_EQ(face.sendEnabled, c.send) << c.hint;
        EXPECT_EQ(face.sendBusy, c.busy) << c.hint;
        EXPECT_EQ(face.locked, c.locked) << c.hint;
    }
    EXPECT_EQ(watchRoomComposerFace({true, true, false, false, 0}).micTooltip, "Остановить и отправить");
    EXPECT_EQ(watchRoomComposerFace({true, false, false, false, 0}).micTooltip, "Надиктовать сообщение");
    for (const auto& [length, counter] : {std::pair{0, ""}, std::pair{799, ""}, std::pair{800, "800/1000"},
                                          std::pair{1000, "1000/1000"}}) {
        WatchRoomComposerInputs in;
        in.length = length;
        EXPECT_EQ(watchRoomComposerFace(in).counter, QString::fromUtf8(counter)) << length;
    }
}

TEST(WatchRoomChatPanelRules, TextIsCappedAtTheServersLimit) {
    EXPECT_EQ(capRoomChatText(QString(1200, u'a')).size(), kRoomChatMessageLimit);
    EXPECT_EQ(capRoomChatText(QStringLiteral("короткий")), "короткий");
    // A character outside the basic plane across the limit is left out whole.
    const QString emoji = QString(999, u'a') + QString::fromUtf8("😀");
    EXPECT_EQ(capRoomChatText(emoji), QString(999, u'a'));
}

TEST(WatchRoomChatPanelRules, ActionItemsByRole) {
    struct Case {
        const char* who;
        WatchRoomActionRole role;
        QStringList values;
        const char* inviteCaption;
    };
    const Case cases[] = {
        {"leader of a voice room", {true, true, true, true}, {"kodik", "invite", "members", "close", "leave"},
         "Отправить приглашение в личные сообщения"},
        {"leader of an internal room", {false, true, true, true}, {"invite", "members", "close", "leave"},
         "Отправить приглашение в личные сообщения"},
        {"moderator", {true, false, true, false}, {"invite", "members", "leave"},
         "Модератор может приглашать друзей, но не управляет просмотром"},
        // An owner who does not lead cannot send "close": no item for it.
        {"owner without the lead", {true, false, true, true}, {"invite", "members", "leave"},
         "Отправить приглашение в личные сообщения"},
        {"leader who is not the owner", {false, true, true, false}, {"invite", "members", "leave"},
         "Отправить приглашение в личные сообщения"},
        {"member", {true, false, false, false}, {"leave"}, nullptr},
    };
    for (const Case& c : cases) {
        const QList<WatchRoomActionItem> items = watchRoomActionItems(c.role);
        QStringList values;
        for (const WatchRoomActionItem& item : items) values << item.value;
        EXPECT_EQ(values, c.values) << c.who;
        for (const WatchRoomActionItem& item : items) {
            if (item.value == u"invite") EXPECT_EQ(item.subtitle, QString::fromUtf8(c.inviteCaption)) << c.who;
            if (item.value == u"members" && QString::fromUtf8(c.who) == u"moderator")
                EXPECT_EQ(item.subtitle, "Запрет чата и удаление из комнаты");
            if (item.value == u"close") EXPECT_EQ(item.subtitle, "Комната станет недоступна для всех");
        }
    }
}

TEST(WatchRoomChatPanelRules, InviteResult) {
    struct Case {
        const char* reply;
        QList<qint64> ids;
    };
    const Case cases[] = {
        {R"({"invited_user_ids":[3,"7",0,-2,"x"]})", {3, 7}},
        {R"({"invited_user_ids":[4.9,null,true,{"id":5}]})", {4}},
        {R"({"invited_user_ids":"3,7"})", {}},
        {R"({})", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(WatchRoomInviteResult::fromResult(Json::parse(c.reply)).invitedUserIds, c.ids) << c.reply;
}

// ---- the microphone icon ----

QImage micPicture(double t) {
    QImage image(44, 44, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintAnimatedMic(painter, 44, MicIconLook{true, false, false, t, Qt::white});
    return image;
}

TEST(AnimatedMicIconTest, BarsRiseAndFallWithThePhase) {
    EXPECT_NEAR(micBarHeight(0, 0), 12.32, 1e-9);
    EXPECT_NEAR(micBarHeight(0, 0.25), 18.04, 1e-9);
    // Bar 0 is 12.32 high at t = 0 and 18.04 at t = 0.25 (of 22): a point
    // 7.5 above the middle of its column is bare first, covered later.
    const QPoint probe(7, 7);
    EXPECT_LT(qAlpha(micPicture(0).pixel(probe)), 30);
    EXPECT_GT(qAlpha(micPicture(0.25).pixel(probe)), 200);
    // The bars' column middle is covered at any phase.
    EXPECT_GT(qAlpha(micPicture(0).pixel(7, 22)), 200);
}

TEST(AnimatedMicIconTest, LoopsOnlyWhileListening) {
    AnimatedMicIcon icon;
    EXPECT_FALSE(icon.animating());
    icon.setListening(true);
    EXPECT_TRUE(icon.animating());
    icon.setPhase(0.6);
    icon.setBusy(true);
    EXPECT_FALSE(icon.animating());
    EXPECT_EQ(icon.phase(), 0) << "stopped at 0";
    icon.setBusy(false);
    EXPECT_TRUE(icon.animating());
    icon.setUnavailable(true);
    EXPECT_FALSE(icon.animating());
}

// ---- the screen state: leaving, closing, dictation, personal quality ----

class PanelRecognizer final : public home::SpeechRecognizer {
public:
    bool hasPermission() override { return true; }
    bool initialize(ErrorHandler onError, StatusHandler onStatus) override {
        error = std::move(onError);
        status = std::move(onStatus);
        return true;
    }
    QStringList locales() override { return {"en_US", "ru_RU"}; }
    void listen(const QString& locale, int, ResultHandler onResult) override {
        listenedWith = locale;
        result = std::move(onResult);
    }
    void stop() override { ++stops; }

    QString listenedWith;
    int stops = 0;
    ErrorHandler error;
    StatusHandler status;
    ResultHandler result;
};

// User 2 created and owns the room; "can_control" is the viewer's own lead.
Json panelRoomJson(bool voice = false, bool muted = false, bool viewerLeads = false) {
    return Json{{"room_id", "r9"},
                {"creator_id", 2},
                {"player_type", voice ? "voice" : "internal"},
                {"is_owner", true},
                {"can_control", viewerLeads},
                {"position", 30},
                {"can_chat", true},
                {"members", Json::array({Json{{"user_id", 2}, {"name", "newnick"}},
                                         Json{{"user_id", 1}, {"name", "demo"}, {"can_write_chat", !muted}}})}};
}

class WatchRoomPanelStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        LandscapeLockRegistry::instance().resetForTesting();
        home::SpeechRecognizer::setInstanceForTesting(recognizer);
        makeState();
    }
    void TearDown() override {
        state.reset();
        setAppLanguageSource({});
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
        hooks.followRoomState = [](const WatchRoom&) {};
        hooks.prewarmRoomSource = [](const WatchRoom&) {};
        hooks.refreshDecorations = [] { return Task<void>::ready(); };
        hooks.leaveWatchRoom = [this](QString, qint64) {
            events << "leave";
            return leaveAnswer.task();
        };
        hooks.controlWatchRoom = [this](QString action, QString, qint64, WatchRoomControlValues) {
            events << "control " + action;
            return controlAnswer.task();
        };
        hooks.sendWatchRoomMessage = [this](QString, QString text, qint64) {
            sent << text;
            return sendAnswer.task();
        };
        hooks.showToast = [this](const QString& text) { toasts << text; };
        closes = 0;
        QObject::connect(state.get(), &WatchRoomScreenState::closeRequested, [this] { ++closes; });
    }
    void signIn(qint64 id) {
        ASSERT_TRUE(runTask(UserSession::instance().save(
            UserAccount::fromJson(Json{{"user_id", id}, {"name", "demo"}, {"hash", "h" + std::to_string(id)}}))));
    }
    void enter(qint64 user, Json room = panelRoomJson()) {
        signIn(user);
        state->applyRoomState({WatchRoom::fromJson(room), {}, std::nullopt}, true);
    }
    void settle(std::chrono::milliseconds time = 0ms) {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
        for (auto step = 0ms; step < time; step += 10ms) {
            clock.advance(10ms);
            QCoreApplication::processEvents();
        }
    }

    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    std::shared_ptr<PanelRecognizer> recognizer = std::make_shared<PanelRecognizer>();
    test::FakeClock clock;
    std::unique_ptr<WatchRoomScreenState> state;
    Completer<void> leaveAnswer;
    Completer<WatchRoomStateReply> controlAnswer;
    Completer<WatchRoomMessage> sendAnswer;
    QStringList events, sent, toasts;
    int closes = 0;
};

// The person can always leave: the screen waits for the leave (at most 4 s)
// and then goes, telling a leave that did not get through.
TEST_F(WatchRoomPanelStateTest, TheScreenGoesOnceTheLeaveIsAnsweredOrGivenUp) {
    enum class Answer { Done, Refused, Never };
    struct Case {
        const char* what;
        Answer answer;
        QStringList told;
    };
    const Case cases[] = {
        {"let go", Answer::Done, {}},
        {"refused", Answer::Refused, {"offline"}},
        {"no answer", Answer::Never, {"Не удалось выйти из комнаты"}},
    };
    for (const Case& c : cases) {
        makeState();
        leaveAnswer = Completer<void>();
        toasts.clear();
        closes = 0;
        enter(1);
        state->leaveRoom();
        settle(3900ms);
        EXPECT_EQ(closes, 0) << c.what << ": the screen waits for the leave";
        if (c.answer == Answer::Done) leaveAnswer.complete();
        if (c.answer == Answer::Refused) leaveAnswer.completeError(std::make_exception_ptr(MessageException("offline")));
        settle(200ms);
        EXPECT_EQ(closes, 1) << c.what;
        EXPECT_EQ(toasts, c.told) << c.what;
    }
}

TEST_F(WatchRoomPanelStateTest, TheScreenClosesOnlyWhenTheServerClosedTheRoom) {
    enter(2, panelRoomJson(false, false, true));
    PanelSignalSpy asked(state.get(), &WatchRoomScreenState::closeConfirmationRequested);
    state->chooseRoomAction("close");
    EXPECT_EQ(asked.count, 1);

    // Answered without "closed_at": the room lives on, the screen stays.
    state->closeRoom();
    controlAnswer.complete({WatchRoom::fromJson(panelRoomJson()), {}, std::nullopt});
    settle();
    EXPECT_EQ(events, QStringList{"control close"});
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(toasts.last(), "Не удалось закрыть комнату");
    EXPECT_FALSE(state->hasError());

    // A failure: the screen stays and tells why.
    controlAnswer = Completer<WatchRoomStateReply>();
    state->closeRoom();
    controlAnswer.completeError(std::make_exception_ptr(MessageException("Недостаточно прав")));
    settle();
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(toasts.last(), "Недостаточно прав");

    controlAnswer = Completer<WatchRoomStateReply>();
    state->closeRoom();
    Json closed = panelRoomJson();
    closed["closed_at"] = 1'760'000'000;
    controlAnswer.complete({WatchRoom::fromJson(closed), {}, std::nullopt});
    settle();
    EXPECT_EQ(closes, 1);

    // An owner without the lead is offered no close and asking does nothing.
    makeState();
    enter(2, panelRoomJson(false, false, false));
    ASSERT_TRUE(state->canCloseRoom());
    ASSERT_FALSE(state->userLeads());
    PanelSignalSpy notAsked(state.get(), &WatchRoomScreenState::closeConfirmationRequested);
    state->chooseRoomAction("close");
    state->confirmCloseRoom();
    EXPECT_EQ(notAsked.count, 0);
    for (const QVariant& row : state->roomActionRows()) EXPECT_NE(row.toMap().value("value"), "close");
}

TEST_F(WatchRoomPanelStateTest, ComposerTextStopsAtTheLimit) {
    enter(1);
    state->setComposerText(QString(1500, u'я'));
    EXPECT_EQ(state->composerText().size(), kRoomChatMessageLimit);
    EXPECT_EQ(state->composerCounter(int(state->composerText().size())), "1000/1000");

    // Dictated words beyond the limit are cut the same way.
    state->setComposerText(QString(990, u'a'));
    runTask(state->toggleDictationNow());
    ASSERT_TRUE(state->dictating());
    recognizer->result(QStringLiteral("длинная фраза сверх лимита"), false);
    EXPECT_EQ(state->composerText().size(), kRoomChatMessageLimit);
}

TEST_F(WatchRoomPanelStateTest, DictationOnAFakeRecognizer) {
    enter(1);
    // listening → partial → final → sent
    state->setComposerText("Привет,");
    runTask(state->toggleDictationNow());
    ASSERT_TRUE(state->dictating());
    EXPECT_EQ(recognizer->listenedWith, "ru_RU");
    EXPECT_EQ(state->composerFace().value("hint"), "Говорите — отправлю после паузы");
    EXPECT_EQ(state->composerFace().value("sendEnabled"), false);
    recognizer->result(" как дела ", false);
    EXPECT_EQ(state->composerText(), "Привет, как дела");
    recognizer->result("как дела?", true);
    settle();
    ASSERT_EQ(sent, QStringList{"Привет, как дела?"});
    EXPECT_EQ(state->composerFace().value("sendBusy"), true);
    sendAnswer.complete({});
    settle();
    EXPECT_FALSE(state->dictating());

    // An error mid-phrase: the dictation ends, the words so far stay.
    sendAnswer = Completer<WatchRoomMessage>();
    state->setComposerText("");
    runTask(state->toggleDictationNow());
    recognizer->result("полфразы", false);
    recognizer->error("error_network");
    EXPECT_FALSE(state->dictating());
    EXPECT_EQ(state->composerText(), "полфразы");
    EXPECT_EQ(toasts.last(), "Голосовой ввод недоступен: error_network");
    EXPECT_EQ(sent.size(), 1);

    // Muted while listening: the dictation can still be stopped.
    state->setComposerText("");
    runTask(state->toggleDictationNow());
    ASSERT_TRUE(state->dictating());
    state->applyRoomState({WatchRoom::fromJson(panelRoomJson(false, true)), {}, std::nullopt});
    ASSERT_FALSE(state->canWriteRoomChat());
    EXPECT_EQ(state->composerFace().value("micEnabled"), true);
    const int stops = recognizer->stops;
    runTask(state->toggleDictationNow());
    EXPECT_FALSE(state->dictating());
    EXPECT_GT(recognizer->stops, stops);
    EXPECT_EQ(state->composerFace().value("micEnabled"), false) << "stopped, the closed chat takes no new dictation";
    EXPECT_EQ(state->composerFace().value("hint"), "Вам временно закрыли чат");
}

TEST_F(WatchRoomPanelStateTest, AFailedSendTellsItsReasonInTheAppsLanguageAndKeepsTheText) {
    struct Case {
        const char* language;
        const char* failure;
        const char* shown;
    };
    const Case cases[] = {
        {"en", "Сообщение не отправлено", "The message was not sent"},
        {"en", "Не удалось отправить сообщение", "Couldn't send the message"},
        {"ru", "Сообщение не отправлено", "Сообщение не отправлено"},
    };
    enter(1);
    for (const Case& c : cases) {
        setAppLanguageSource([language = QString::fromLatin1(c.language)] { return language; });
        sendAnswer = Completer<WatchRoomMessage>();
        state->setComposerText("Всем привет");
        state->sendComposer();
        settle();
        sendAnswer.completeError(std::make_exception_ptr(MessageException(QString::fromUtf8(c.failure))));
        settle();
        ASSERT_FALSE(toasts.isEmpty()) << c.failure;
        EXPECT_EQ(toasts.last(), QString::fromUtf8(c.shown)) << c.language << " " << c.failure;
        EXPECT_EQ(state->composerText(), "Всем привет") << "the composer keeps its text";
        EXPECT_EQ(state->composerFace().value("sendBusy"), false);
    }
}

TEST_F(WatchRoomPanelStateTest, TheComposerKeepsTheKeyboardNowAndAfterTheFrame) {
    enter(1);
    PanelSignalSpy focus(state.get(), &WatchRoomScreenState::composerFocusRequested);
    state->keepComposerKeyboard();
    EXPECT_EQ(focus.count, 1);
    settle(10ms);
    EXPECT_EQ(focus.count, 2);
    state->setChatVisible(false);
    state->keepComposerKeyboard();
    settle(10ms);
    EXPECT_EQ(focus.count, 2) << "a hidden panel takes no focus";
}

TEST_F(WatchRoomPanelStateTest, TheComposersFocusTakesTheChatToItsEnd) {
    // The chat's distance from its end when the reader last scrolled, then
    // now; the scroll asked when the composer takes and loses the focus.
    struct Case {
        double scrolledAt, now;
        bool focusScrolls, focusAnimated, blurScrolls;
    } const cases[] = {
        {0, 0, true, true, true},        // at the end
        {60, 400, true, true, true},     // near when it scrolled, far now
        {150, 150, true, true, true},    // within 180 px
        {400, 170, true, true, true},    // far when it scrolled, near now
        {400, 400, true, false, false},  // far: taken to the end at once, left alone after
    };
    for (const Case& c : cases) {
        makeState();
        enter(1);
        state->noteChatDistance(c.scrolledAt, true);
        state->noteChatDistance(c.now, false);
        QList<std::pair<bool, bool>> asked;
        QObject::connect(state.get(), &WatchRoomScreenState::chatScrollRequested,
                         [&](bool force, bool jump) { asked.push_back({force, jump}); });
        state->setComposerFocused(true);
        ASSERT_EQ(asked.size(), 1) << c.scrolledAt << " " << c.now;
        EXPECT_EQ(asked[0].first, c.focusScrolls) << c.scrolledAt << " " << c.now;
        EXPECT_EQ(!asked[0].second, c.focusAnimated) << c.scrolledAt << " " << c.now;
        asked.clear();
        state->setComposerFocused(false);
        EXPECT_EQ(!asked.isEmpty() && asked[0].first, c.blurScrolls) << c.scrolledAt << " " << c.now;
    }

    // The controls' auto-hide runs afresh from the moment the focus goes.
    makeState();
    enter(1);
    state->setComposerFocused(true);
    Json playing = panelRoomJson();
    playing["is_playing"] = true;
    settle(1s);
    state->applyRoomState({WatchRoom::fromJson(playing), {}, std::nullopt}, false);  // arms the hide
    settle(2s);
    state->setComposerFocused(false);
    state->setControlsVisible(true);
    settle(2s);
    EXPECT_TRUE(state->controlsVisible()) << "the hide armed while typing was restarted";
    settle(2100ms);
    EXPECT_FALSE(state->controlsVisible());
}

// A tap while the user types keeps the overlay away and puts the chat at its
// end at once; otherwise the overlay comes back and the chat follows smoothly.
TEST_F(WatchRoomPanelStateTest, ARevealWhileTypingJumpsTheChatToItsEnd) {
    struct Case {
        bool typing, closeKeyboard;
        bool jump, controlsShown, stillTyping;
    } const cases[] = {
        {true, false, true, false, true},
        {true, true, false, true, false},
        {false, false, false, true, false},
    };
    for (const Case& c : cases) {
        makeState();
        enter(1);
        state->noteChatDistance(0, true);
        if (c.typing) state->setComposerFocused(true);
        QList<std::pair<bool, bool>> asked;
        QObject::connect(state.get(), &WatchRoomScreenState::chatScrollRequested,
                         [&](bool force, bool jump) { asked.push_back({force, jump}); });
        state->revealControls(c.closeKeyboard);
        ASSERT_FALSE(asked.isEmpty()) << c.typing << c.closeKeyboard;
        EXPECT_TRUE(asked.back().first) << "at the end: forced";
        EXPECT_EQ(asked.back().second, c.jump) << c.typing << c.closeKeyboard;
        EXPECT_EQ(state->controlsVisible(), c.controlsShown) << c.typing << c.closeKeyboard;
        EXPECT_EQ(state->composerFocused(), c.stillTyping) << c.typing << c.closeKeyboard;
    }
}

TEST_F(WatchRoomPanelStateTest, PersonalQualityNeverChangesTheRoom) {
    enter(1, panelRoomJson(true));
    const WatchRoom room = *state->room();
    EXPECT_FALSE(state->hasPersonalKodikQuality(room));
    state->kodikPosition = 12;
    EXPECT_DOUBLE_EQ(state->positionForPlayerChange(room), 30) << "the room's position is ahead of the page";
    state->kodikPosition = 95;
    EXPECT_DOUBLE_EQ(state->positionForPlayerChange(room), 95);
    state->kodikPosition = 1e9;
    EXPECT_DOUBLE_EQ(state->positionForPlayerChange(room), 86400);

    state->kodikPosition = 40;
    state->setKodikQuality("720p");
    EXPECT_TRUE(state->hasPersonalKodikQuality(room));
    EXPECT_DOUBLE_EQ(state->kodikPosition, 40);
    EXPECT_FALSE(state->personalKodikQualityLabel.isEmpty());
    EXPECT_EQ(state->voiceQualityLabel(room), state->personalKodikQualityLabel) << "it replaces the room's label";
    EXPECT_TRUE(events.isEmpty()) << "nothing is sent to the room";

    struct Case {
        const char* roomId;
        const char* label;
        bool voice;
        bool applies;
    };
    for (const Case& c : {Case{"r9", "480", true, true}, Case{"r9", "  ", true, false}, Case{"r8", "480", true, false},
                          Case{"r9", "480", false, false}}) {
        state->rememberPersonalKodikQuality(QString::fromUtf8(c.roomId), QString::fromUtf8(c.label));
        WatchRoom shown = room;
        shown.playerType = c.voice ? WatchRoomPlayerType::Voice : WatchRoomPlayerType::Internal;
        EXPECT_EQ(state->hasPersonalKodikQuality(shown), c.applies) << c.roomId << " " << c.label;
    }

    makeState();
    enter(1);
    state->rememberPersonalInternalQuality("r9", "720p", "https://cdn.invalid/720.m3u8", state->room()->sourceUrl);
    EXPECT_TRUE(state->hasPersonalInternalQuality(*state->room()));
    EXPECT_TRUE(state->qualityLabelWithPersonalTag(*state->room()).endsWith(" • лично"));
    state->rememberPersonalInternalQuality("r9", "Авто", state->room()->sourceUrl, state->room()->sourceUrl);
    EXPECT_FALSE(state->hasPersonalInternalQuality(*state->room())) << "an automatic choice is not tagged";
}

// ---- the views ----

class WatchRoomPanelViewTest : public WatchRoomPanelStateTest {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    QQuickItem* load(const char* file, QSizeF size) {
        QQmlComponent component(&loader.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Rooms/%1.qml").arg(file)));
        auto* item = qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{"roomState", QVariant::fromValue(state.get())}}));
        EXPECT_TRUE(item) << component.errorString().toStdString();
        if (!item) return nullptr;
        item->setParentItem(window.contentItem());
        item->setSize(size);
        items.emplace_back(item);
        return item;
    }
    void TearDown() override {
        items.clear();
        WatchRoomPanelStateTest::TearDown();
    }

    test::QmlTestLoader loader;
    QQuickWindow window;
    std::vector<std::unique_ptr<QQuickItem>> items;
};

WatchRoomMessage panelMessage(qint64 id, qint64 user, const char* text, bool system = false) {
    WatchRoomMessage m;
    m.id = id;
    m.userId = user;
    m.userName = user == 2 ? QStringLiteral("newnick") : QStringLiteral("demo");
    m.text = QString::fromUtf8(text);
    m.isSystem = system;
    m.createdAt = QDateTime::fromSecsSinceEpoch(1'760'000'000);
    return m;
}

TEST_F(WatchRoomPanelViewTest, TheChatColumnAt358) {
    window.resize(358, 640);
    window.show();
    Json room = panelRoomJson();
    room["creator_name"] = "newnick";
    room["members"].push_back(Json{{"user_id", 3}, {"name", "Соня"}});
    room["members"].push_back(Json{{"user_id", 4}, {"name", "Лев"}});
    room["members"].push_back(Json{{"user_id", 5}, {"name", "Ира"}});
    room["members"].push_back(Json{{"user_id", 6}, {"name", "Макс"}});
    signIn(1);
    state->applyRoomState({WatchRoom::fromJson(room), {panelMessage(1, 0, "demo присоединился к комнате", true)}, std::nullopt},
                          true);
    QQuickItem* panel = load("WatchRoomChatPanel", {358, 640});
    ASSERT_TRUE(panel);
    EXPECT_TRUE(findItem(panel, "watch-room-chat-empty")->isVisible()) << "only system messages: the empty text";
    EXPECT_EQ(findItem(panel, "watch-room-leader-name")->property("text"), "newnick");
    EXPECT_EQ(findItem(panel, "watch-room-stack-extra")->property("text"), "+3");
    QQuickItem* field = findItem(panel, "watch-room-composer");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->property("placeholderText"), "Сообщение в комнату");
    EXPECT_TRUE(field->isEnabled());

    // The state's text replaces the field's, the cursor at its end.
    for (const char* text : {"готово", "", "две\nстроки"}) {
        state->setComposerText(QString::fromUtf8(text));
        EXPECT_EQ(field->property("text").toString(), QString::fromUtf8(text));
        EXPECT_EQ(field->property("cursorPosition").toInt(), QString::fromUtf8(text).size()) << text;
    }
    // Typed past the limit: the field keeps the capped text and counts.
    field->setProperty("text", QString(1005, u'x'));
    EXPECT_EQ(field->property("text").toString().size(), kRoomChatMessageLimit);
    EXPECT_TRUE(findItem(panel, "watch-room-composer-counter")->isVisible());
    state->setComposerText("");

    state->applyRoomState({WatchRoom::fromJson(room),
                           {panelMessage(2, 2, "Всем привет! Начинаем через минуту."), panelMessage(3, 1, "Я тут 👋"),
                            panelMessage(4, 3, "Ставлю чай")},
                           std::nullopt},
                          true);
    EXPECT_FALSE(findItem(panel, "watch-room-chat-empty")->isVisible());
    test::spinUntil([] { return false; }, 100ms);
    test::saveViewShot(window, QStringLiteral("watch_room_chat_column_358"));

    // A muted member: the field is closed with the lock, the buttons too.
    room["members"][1]["can_write_chat"] = false;
    room["version"] = 5;
    state->applyRoomState({WatchRoom::fromJson(room), {}, std::nullopt});
    EXPECT_FALSE(field->isEnabled());
    EXPECT_EQ(field->property("placeholderText"), "Вам временно закрыли чат");
    EXPECT_TRUE(findItem(panel, "watch-room-composer-lock")->isVisible());
    EXPECT_FALSE(findItem(panel, "watch-room-send")->isEnabled());
    EXPECT_FALSE(findItem(panel, "watch-room-dictation")->isEnabled());
    test::saveViewShot(window, QStringLiteral("watch_room_chat_column_muted"));
    EXPECT_EQ(loader.warnings().join(u'\n'), QString());
}

// The chat keeps the room's dark look in either app theme: the bubbles take
// their share of the screen (not of the column), one's own bubble the
// theme's primary colour, each bubble one even ground up to its sharp
// corner, and the dictation button its round ground.
TEST_F(WatchRoomPanelViewTest, TheChatsBubblesAndButtonsInEitherTheme) {
    window.resize(600, 640);
    window.show();
    signIn(1);
    const QString longText = QStringLiteral("очень длинное сообщение ").repeated(12);
    state->applyRoomState({WatchRoom::fromJson(panelRoomJson()),
                           {panelMessage(2, 2, longText.toUtf8().constData()),
                            panelMessage(3, 1, longText.toUtf8().constData())},
                           std::nullopt},
                          true);
    QQuickItem* panel = load("WatchRoomChatPanel", {600, 640});
    ASSERT_TRUE(panel);
    panel->setProperty("screenWidth", 700);
    const bool wasDark = AppThemeController::instance().isDark();
    struct Case {
        bool dark;
        const char* shot;
    };
    for (const Case& c : {Case{true, "watch_room_chat_bubbles_dark"}, Case{false, "watch_room_chat_bubbles_light"}}) {
        AppThemeController::instance().setDark(c.dark);
        ASSERT_TRUE(test::spinUntil([&] { return findItem(panel, "watch-room-chat-row-3") != nullptr; }));
        struct Bubble {
            const char* row;
            double width;
            QColor fill;
        };
        QColor own = AppThemeController::instance().accentColor();
        own.setAlphaF(0.92);
        const Bubble bubbles[] = {{"watch-room-chat-row-2", 700 * 0.68, QColor::fromRgbF(1, 1, 1, 0.08)},
                                  {"watch-room-chat-row-3", 700 * 0.70, own}};
        QQuickWindow* shown = panel->window();
        ASSERT_TRUE(shown);
        test::spinUntil([] { return false; }, 100ms);
        const QImage frame = shown->grabWindow();
        for (const Bubble& b : bubbles) {
            QQuickItem* bubble = findItem(findItem(panel, b.row), "watch-room-chat-bubble");
            ASSERT_TRUE(bubble) << b.row;
            EXPECT_NEAR(bubble->width(), b.width, 0.5) << b.row << (c.dark ? " dark" : " light");
            const QColor fill = bubble->property("fill").value<QColor>();
            EXPECT_NEAR(fill.redF(), b.fill.redF(), 0.01) << b.row;
            EXPECT_NEAR(fill.greenF(), b.fill.greenF(), 0.01) << b.row;
            EXPECT_NEAR(fill.blueF(), b.fill.blueF(), 0.01) << b.row;
            EXPECT_NEAR(fill.alphaF(), b.fill.alphaF(), 0.01) << b.row;
            // Inside the sharp corner and in the bottom padding's middle:
            // the same ground.
            const qreal dpr = frame.devicePixelRatio();
            const bool mine = QByteArray(b.row).endsWith('3');
            const QPointF corner = bubble->mapToScene({mine ? bubble->width() - 6 : 6, bubble->height() - 6});
            const QPointF middle = bubble->mapToScene({bubble->width() / 2, bubble->height() - 3});
            const QColor atCorner = frame.pixelColor((corner * dpr).toPoint());
            const QColor atMiddle = frame.pixelColor((middle * dpr).toPoint());
            EXPECT_LE(std::abs(atCorner.red() - atMiddle.red()) + std::abs(atCorner.green() - atMiddle.green()) +
                          std::abs(atCorner.blue() - atMiddle.blue()),
                      6)
                << b.row << ": the corner is " << atCorner.name().toStdString() << ", the bubble "
                << atMiddle.name().toStdString();
        }
        QQuickItem* ground = findItem(panel, "watch-room-dictation-ground");
        ASSERT_TRUE(ground) << "the dictation button draws its own ground";
        const QColor tint = ground->property("color").value<QColor>();
        EXPECT_NEAR(tint.redF(), 0.42, 0.01);
        EXPECT_NEAR(tint.greenF(), 0.77, 0.01);
        EXPECT_NEAR(tint.blueF(), 1.0, 0.01);
        EXPECT_NEAR(tint.alphaF(), 0.2, 0.01);
        test::saveViewShot(*shown, QString::fromLatin1(c.shot));
    }
    AppThemeController::instance().setDark(wasDark);
    EXPECT_EQ(loader.warnings().join(u'\n'), QString());
}

// A reader who scrolled up through the chat stays where they read when a
// message comes in; one at or near the end is taken along to the new end.
TEST_F(WatchRoomPanelViewTest, ANewMessageMovesOnlyAReaderNearTheEnd) {
    struct Case {
        double aboveEnd;
        bool follows;
    } const cases[] = {{0, true}, {100, true}, {300, false}};
    window.resize(358, 640);
    window.show();
    for (const Case& c : cases) {
        items.clear();
        makeState();
        signIn(1);
        QList<WatchRoomMessage> history;
        for (qint64 id = 1; id <= 30; ++id) history << panelMessage(id, id % 2 ? 2 : 1, "Сообщение в чате комнаты");
        state->applyRoomState({WatchRoom::fromJson(panelRoomJson()), history, std::nullopt}, true);
        QQuickItem* panel = load("WatchRoomChatPanel", {358, 640});
        ASSERT_TRUE(panel);
        QQuickItem* list = findItem(panel, "watch-room-chat-list");
        ASSERT_TRUE(list);
        const auto endY = [list] {
            return list->property("originY").toDouble() + list->property("contentHeight").toDouble() +
                   list->property("bottomMargin").toDouble() - list->height();
        };
        const auto y = [list] { return list->property("contentY").toDouble(); };
        // At its end, the last row above the composer's margin.
        ASSERT_TRUE(test::spinUntil([&] { return endY() > 400 && std::abs(y() - endY()) < 1; })) << "opens at its end";
        // Where the reader scrolled to, as the list's scroll listener tells it.
        list->setProperty("contentY", endY() - c.aboveEnd);
        state->noteChatDistance(c.aboveEnd, true);
        QCoreApplication::processEvents();
        // The row at the view's top and how far into it the view starts.
        const auto topRow = [list, &y] {
            int index = -1;
            QMetaObject::invokeMethod(list, "indexAt", Q_RETURN_ARG(int, index),
                                      Q_ARG(qreal, list->width() / 2), Q_ARG(qreal, y() + 1));
            QQuickItem* row = nullptr;
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, index));
            return std::pair(index, row ? y() - row->y() : -1.0);
        };
        const std::pair<int, double> readAt = topRow();

        state->applyRoomState({WatchRoom::fromJson(panelRoomJson()), {panelMessage(31, 2, "Новое сообщение")},
                               std::nullopt});
        if (c.follows) {
            EXPECT_TRUE(test::spinUntil([&] { return std::abs(y() - endY()) < 1 && state->chatPinned(); }))
                << c.aboveEnd << ": at " << y() << ", end " << endY();
            // Settled there, not on the view's own end under the composer.
            for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
            EXPECT_NEAR(y(), endY(), 1) << c.aboveEnd;
        } else {
            for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
            const std::pair<int, double> now = topRow();
            EXPECT_EQ(now.first, readAt.first) << c.aboveEnd << ": moved to " << y() << ", end " << endY();
            EXPECT_NEAR(now.second, readAt.second, 1) << c.aboveEnd;
            EXPECT_GT(endY() - y(), 190) << "still far from the end";
        }
    }
    EXPECT_EQ(loader.warnings().join(u'\n'), QString());
}

TEST_F(WatchRoomPanelViewTest, TheActionsSheetOfALeaderAndOfAMember) {
    window.resize(560, 480);
    window.show();
    enter(2, panelRoomJson(true, false, true));
    QQuickItem* sheet = load("WatchRoomActionsSheet", {560, 420});
    ASSERT_TRUE(sheet);
    for (const char* item : {"watch-room-action-kodik", "watch-room-action-invite", "watch-room-action-members",
                             "watch-room-action-close", "watch-room-action-leave"})
        EXPECT_TRUE(findItem(sheet, item)) << item;
    test::spinUntil([] { return false; }, 100ms);
    test::saveViewShot(window, QStringLiteral("watch_room_actions_sheet_leader"));
    signIn(1);
    state->applyRoomState({WatchRoom::fromJson(panelRoomJson(true)), {}, std::nullopt}, true);
    EXPECT_TRUE(test::spinUntil([&] { return !findItem(sheet, "watch-room-action-close"); }));
    EXPECT_TRUE(findItem(sheet, "watch-room-action-leave"));
    EXPECT_EQ(loader.warnings().join(u'\n'), QString());
}

}  // namespace
}  // namespace quorvinel
