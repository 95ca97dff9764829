// Dictation in the conversation composer against a fake recognizer: the
// words after the typed text, one send at the end, the consent, locales and
// the failure texts.

#include "../core/messages/conversation_test_support.h"
#include "core/errors.h"
#include "core/messages/open_conversations.h"
#include "core/messages/speech_dictation_rules.h"
#include "messages/pm/pm_dialog_screen_state.h"
#include "pm_live_api_stub.h"
#include "core/messages/voice_dictation.h"
#include "shell/home/speech_recognizer.h"
#include "support/fake_clock.h"

#include <QCoreApplication>

using namespace quorvinel;
using test::runTask;
using test::spinUntil;

namespace {

class PmFakeRecognizer final : public home::SpeechRecognizer {
public:
    bool hasPermission() override { return permission; }
    bool initialize(ErrorHandler onError, StatusHandler onStatus) override {
        ++initialisations;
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
    QStringList offered{"de_DE"};
    QString listenedWith;
    int pauseSeconds = 0;
    int stops = 0;
    int initialisations = 0;
    ErrorHandler error;
    StatusHandler status;
    ResultHandler result;
};

class PmDictationTest : public test::SignedInStoreTest {
protected:
    void SetUp() override {
        SignedInStoreTest::SetUp();
        OpenConversations::resetForTesting();
        PmDialogScreenState::resetGroupChatInviteCacheForTesting();
        PmDialogScreenState::setThreadFetcherForTesting(
            [](qint64, int, bool, qint64, qint64) -> Task<PmThreadPage> { co_return PmThreadPage(); });
        api = test::quietPmLiveApi();
        api.sendPm = [this](PmSend message, qint64) -> Task<Json> {
            sends << message.text;
            co_return Json{{"id", 700}};
        };
        PmDialogScreenState::setLiveApiForTesting(api);
        home::SpeechRecognizer::setInstanceForTesting(recognizer);
    }
    void TearDown() override {
        state.reset();
        home::SpeechRecognizer::setInstanceForTesting(nullptr);
        PmDialogScreenState::setThreadFetcherForTesting({});
        PmDialogScreenState::setLiveApiForTesting({});
        SignedInStoreTest::TearDown();
    }
    PmDialogScreenState& open() {
        state = std::make_unique<PmDialogScreenState>();
        state->setPeerId(2);
        state->setPeerName(QStringLiteral("Аня"));
        state->start();
        EXPECT_TRUE(spinUntil([&] { return !state->isLoading(); }));
        QObject::connect(state.get(), &PmDialogScreenState::toastRequested, [this](const QString& t) { toasts << t; });
        QObject::connect(state.get(), &PmDialogScreenState::microphoneAccessRequested, [this] {
            ++consentAsked;
            state->answerMicrophoneAccess(consent);
        });
        return *state;
    }
    // Sent, or still waiting in the outbox.
    bool sentOnce(const QString& text) {
        return spinUntil([&] { return sends.size() == 1; }) && sends.front().endsWith(text);
    }

    test::FakeClock clock;
    PmDialogLiveApi api;
    std::shared_ptr<PmFakeRecognizer> recognizer = std::make_shared<PmFakeRecognizer>();
    std::unique_ptr<PmDialogScreenState> state;
    QStringList sends;
    QStringList toasts;
    bool consent = true;
    int consentAsked = 0;
};

TEST_F(PmDictationTest, PmDictationGreetingThenWordsSentOnce) {
    open();
    state->setComposer(QStringLiteral("Привет"), 6);
    runTask(state->toggleDictation());
    ASSERT_TRUE(state->dictationListening());
    EXPECT_EQ(recognizer->listenedWith, u"de_DE");  // no preferred locale: the first offered
    EXPECT_EQ(recognizer->pauseSeconds, 3);
    EXPECT_EQ(state->composerHint(), u"Говорите — отправлю после паузы");
    recognizer->result(QStringLiteral("как дела"), false);
    EXPECT_EQ(state->composerText, u"Привет как дела");
    recognizer->result(QStringLiteral("как дела"), true);
    recognizer->status(QStringLiteral("done"));
    ASSERT_TRUE(sentOnce(QStringLiteral("Привет как дела")));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(sends.size(), 1);
    EXPECT_FALSE(state->dictationListening());
    EXPECT_FALSE(state->dictationAutoSend());
}

// The field's hint: a blocked conversation says why, else listening beats
// editing, which beats the plain hint.
TEST_F(PmDictationTest, PmDictationHintOutranksTheEditHint) {
    open();
    PmMessage own;
    own.id = 41;
    own.isMine = true;
    own.text = QStringLiteral("было");
    struct Case {
        bool listening;
        bool editing;
        bool blocked;
        const char* hint;
    };
    const Case cases[] = {
        {false, false, false, "Сообщение…"},
        {false, true, false, "Изменить сообщение…"},
        {true, false, false, "Говорите — отправлю после паузы"},
        {true, true, false, "Говорите — отправлю после паузы"},
        {true, true, true, "Вы заблокировали этого пользователя"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        state->blockedByMe = false;
        if (state->dictationListening()) runTask(state->toggleDictation());
        state->cancelReplyOrEdit();
        if (c.listening) runTask(state->toggleDictation());
        ASSERT_EQ(state->dictationListening(), c.listening);
        if (c.editing) state->startEdit(own);
        state->blockedByMe = c.blocked;
        EXPECT_EQ(state->composerHint(), QString::fromUtf8(c.hint));
    }
}

TEST_F(PmDictationTest, PmDictationSecondPressWithAndWithoutWords) {
    open();
    runTask(state->toggleDictation());
    runTask(state->toggleDictation());
    EXPECT_FALSE(state->dictationListening());
    EXPECT_TRUE(sends.isEmpty());
    runTask(state->toggleDictation());
    recognizer->result(QStringLiteral("ура"), false);
    runTask(state->toggleDictation());
    ASSERT_TRUE(sentOnce(QStringLiteral("ура")));
    // A manual send while listening ends the run without its own send.
    runTask(state->toggleDictation());
    recognizer->result(QStringLiteral("слово"), false);
    runTask(state->sendMessage());
    EXPECT_FALSE(state->dictationListening());
    recognizer->status(QStringLiteral("notlistening"));
    EXPECT_TRUE(spinUntil([&] { return sends.size() == 2; }));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(sends.size(), 2);
}

TEST_F(PmDictationTest, PmDictationConsentAndFailures) {
    open();
    recognizer->permission = false;
    consent = false;
    runTask(state->toggleDictation());
    EXPECT_EQ(consentAsked, 1);
    EXPECT_FALSE(state->dictationListening());
    EXPECT_TRUE(toasts.isEmpty());

    consent = true;
    recognizer->permission = true;
    runTask(state->toggleDictation());
    ASSERT_TRUE(state->dictationListening());
    recognizer->error(QStringLiteral("error_permission"));
    EXPECT_EQ(toasts.last(), u"Нет доступа к микрофону. Разрешите его в настройках устройства.");
    EXPECT_FALSE(state->speechUnavailable());

    recognizer->initializes = false;
    runTask(state->toggleDictation());
    EXPECT_TRUE(state->speechUnavailable());
    EXPECT_EQ(state->dictationTooltip(), u"На этом устройстве недоступно системное распознавание речи");
    EXPECT_TRUE(state->dictationEnabled());
    const int before = recognizer->initialisations;
    runTask(state->toggleDictation());
    EXPECT_EQ(recognizer->initialisations, before);
    EXPECT_EQ(toasts.last(), u"На этом устройстве недоступно системное распознавание речи");
}

}  // namespace
