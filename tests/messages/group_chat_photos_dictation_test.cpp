// The group chat composer's photos (the pick, all or nothing, and the send
// of the photos with the text) and its dictation against a fake recognizer
// (one send at the end, locales, failures, callbacks of a closed screen).

#include "../core/messages/conversation_test_support.h"
#include "core/errors.h"
#include "core/messages/conversations_store.h"
#include "core/messages/open_conversations.h"
#include "group_chat_fake_server.h"
#include "core/messages/speech_dictation_rules.h"
#include "core/messages/voice_dictation.h"
#include "shell/home/speech_recognizer.h"
#include "support/fake_clock.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>

#include <deque>
#include <memory>

using namespace quorvinel;
using namespace std::chrono_literals;
using test::FakeGroupChatServer;
using test::runTask;

namespace {

class FakeRecognizer final : public home::SpeechRecognizer {
public:
    bool hasPermission() override { return permission; }
    bool initialize(ErrorHandler onError, StatusHandler onStatus) override {
        ++initialisations;
        error = std::move(onError);
        status = std::move(onStatus);
        return initializes;
    }
    QStringList locales() override {
        if (localesFail) throw MessageException(QStringLiteral("no locales"));
        return offered;
    }
    void listen(const QString& locale, int seconds, ResultHandler onResult) override {
        if (listenFailure) throw MessageException(*listenFailure);
        listenedWith = locale;
        pauseSeconds = seconds;
        result = std::move(onResult);
    }
    void stop() override { ++stops; }

    bool permission = true;
    bool initializes = true;
    bool localesFail = false;
    std::optional<QString> listenFailure;
    QStringList offered{"en_US", "uk_UA"};
    QString listenedWith;
    int pauseSeconds = 0;
    int stops = 0;
    int initialisations = 0;
    ErrorHandler error;
    StatusHandler status;
    ResultHandler result;
};

QByteArray pngBytes() {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

PickedPhotoFile png(const QString& name) {
    const QByteArray bytes = pngBytes();
    return PickedPhotoFile{name, QString(), bytes.size(), bytes};
}

class GroupChatPhotosDictationTest : public test::SignedInStoreTest {
protected:
    void SetUp() override {
        SignedInStoreTest::SetUp();
        OpenConversations::resetForTesting();
        ConversationsStore::instance().resetForTesting();
        ConversationFetchers fetchers;
        fetchers.groupChats = [](int, int, qint64) -> Task<QList<GroupChat>> { co_return QList<GroupChat>{}; };
        ConversationsStore::instance().setFetchersForTesting(fetchers);
        GroupChatScreenApi api = server.api();
        api.send = [this](qint64, MessagesApi::GroupChatSend message, qint64) -> Task<Json> {
            sends.push_back(message);
            if (sendFailure) throw MessageException(*sendFailure);
            co_return Json{{"message_id", 500}};
        };
        api.userName = [](qint64 id) -> Task<QString> { co_return QStringLiteral("user %1").arg(id); };
        GroupChatScreenState::setApiForTesting(api);
        GroupChatScreenHooks::instance() = {};
        GroupChatScreenHooks::instance().pickPhotoFiles = [this](QStringList extensions) -> Task<std::optional<QList<PickedPhotoFile>>> {
            askedExtensions = extensions;
            co_return picked;
        };
        home::SpeechRecognizer::setInstanceForTesting(recognizer);
    }
    void TearDown() override {
        state.reset();
        home::SpeechRecognizer::setInstanceForTesting(nullptr);
        GroupChatScreenHooks::instance() = {};
        GroupChatScreenState::setApiForTesting({});
        ConversationsStore::instance().resetForTesting();
        SignedInStoreTest::TearDown();
    }
    GroupChatScreenState& open() {
        state = std::make_unique<GroupChatScreenState>();
        state->setChatId(server.record.id);
        state->setTitle(server.record.title);
        QObject::connect(state.get(), &GroupChatScreenState::toastRequested, [this](const QString& t) { toasts << t; });
        QObject::connect(state.get(), &GroupChatScreenState::microphoneConsentRequested, [this] {
            ++consentAsked;
            if (consentAnswer) state->answerMicrophoneConsent(*consentAnswer);
        });
        state->start();
        EXPECT_TRUE(test::spinUntil([&] { return !state->loading(); }));
        return *state;
    }
    QStringList names() const {
        QStringList out;
        for (const PendingPhotoAttachment& p : state->pendingAttachments) out << p.fileName + u' ' + p.mimeType;
        return out;
    }
    static void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }

    test::FakeClock clock{QDateTime::currentDateTime()};
    FakeGroupChatServer server;
    std::shared_ptr<FakeRecognizer> recognizer = std::make_shared<FakeRecognizer>();
    std::unique_ptr<GroupChatScreenState> state;
    std::optional<QList<PickedPhotoFile>> picked;
    QStringList askedExtensions;
    std::vector<MessagesApi::GroupChatSend> sends;
    std::optional<QString> sendFailure;
    QStringList toasts;
    std::optional<bool> consentAnswer;
    int consentAsked = 0;
};

TEST_F(GroupChatPhotosDictationTest, GroupChatPhotosPickIsAllOrNothing) {
    open();
    struct Case {
        const char* name;
        QList<PickedPhotoFile> files;
        bool evening;
        QStringList kept;  // pending after the pick
        QString toast;
    };
    PickedPhotoFile tooBig = png(QStringLiteral("big.png"));
    tooBig.reportedSize = kMaxChatPhotoBytes + 1;
    PickedPhotoFile eveningBig = png(QStringLiteral("e.png"));
    eveningBig.reportedSize = kMaxEveningPhotoBytes + 1;
    const PickedPhotoFile text{QStringLiteral("notes.png"), QString(), 5, QByteArray("hello")};
    const PickedPhotoFile nameless = png(QString());
    const Case cases[] = {
        {"five files keep three", {png("1.png"), png("2.jpg"), png("3.png"), png("4.png"), png("5.png")}, false,
         {"1.png image/png", "2.jpg image/png", "3.png image/png"}, QStringLiteral("Можно выбрать до 3 фото за раз")},
        {"the second too large keeps the previous", {png("a.png"), tooBig, png("c.png")}, false,
         {"1.png image/png", "2.jpg image/png", "3.png image/png"}, QStringLiteral("Фото должно быть не больше 15 МБ")},
        // Without a known signature the name gives the type.
        {"text named png", {text}, false, {"notes.png image/png"}, QString()},
        {"text of no known type", {PickedPhotoFile{QStringLiteral("notes.txt"), QString(), 5, QByteArray("hello")}}, false,
         {"notes.png image/png"}, QStringLiteral("Разрешены только PNG, JPG, JPEG и WEBP")},
        {"a nameless photo", {nameless}, false, {"image.png image/png"}, QString()},
        {"evening limit", {eveningBig}, true, {"image.png image/png"},
         QStringLiteral("Фото для «Вечернего чатика» должно быть не больше 6 МБ")},
    };
    for (const Case& c : cases) {
        if (c.evening) {
            GroupChat evening = *state->chat();
            evening.specialType = QStringLiteral("evening");
            state->setChat(evening);
        }
        toasts.clear();
        picked = c.files;
        runTask(state->pickPhotos());
        EXPECT_EQ(names(), c.kept) << c.name;
        EXPECT_EQ(toasts, c.toast.isEmpty() ? QStringList{} : QStringList{c.toast}) << c.name;
    }
    EXPECT_EQ(askedExtensions, (QStringList{"png", "jpg", "jpeg", "webp"}));
    // A cancelled picker changes nothing and says nothing.
    toasts.clear();
    picked.reset();
    runTask(state->pickPhotos());
    EXPECT_EQ(names(), QStringList{"image.png image/png"});
    EXPECT_TRUE(toasts.isEmpty());
}

// Off the desktop one button opens a sheet of the recommendation (its
// subtitle by the chat) and the photos.
TEST_F(GroupChatPhotosDictationTest, GroupChatAttachmentSheetOffersRecommendAndPhotos) {
    open();
    QList<QVariantList> sheets;
    QObject::connect(state.get(), &GroupChatScreenState::attachmentSheetRequested,
                     [&](const QVariantList& entries) { sheets << entries; });
    const auto row = [](const QVariantList& entries, int i, const char* key) {
        return entries.value(i).toMap().value(QString::fromLatin1(key)).toString();
    };
    state->openAttachmentSheet();
    ASSERT_EQ(sheets.size(), 1);
    ASSERT_EQ(sheets[0].size(), 2);
    EXPECT_EQ(row(sheets[0], 0, "answer"), u"recommend");
    EXPECT_EQ(row(sheets[0], 0, "label"), u"Посоветовать аниме");
    EXPECT_EQ(row(sheets[0], 0, "subtitle"), u"Выбрать до 5 тайтлов из своих списков");
    EXPECT_EQ(row(sheets[0], 1, "answer"), u"photo");
    EXPECT_EQ(row(sheets[0], 1, "label"), u"Фото");

    picked = QList<PickedPhotoFile>{png("1.png")};
    state->answerAttachmentSheet(QStringLiteral("photo"));
    ASSERT_TRUE(test::spinUntil([&] { return state->pendingAttachments.size() == 1; }));

    GroupChat evening = *state->chat();
    evening.specialType = QStringLiteral("evening");
    state->setChat(evening);
    EXPECT_EQ(row(state->attachmentSheetEntries(), 0, "subtitle"), u"Без недельного лимита · до 5 аниме");

    // Not while a message is edited.
    state->startEdit(28);
    state->openAttachmentSheet();
    EXPECT_EQ(sheets.size(), 1);
}

TEST_F(GroupChatPhotosDictationTest, GroupChatPhotosNotWhileEditingOrBlocked) {
    open();
    picked = QList<PickedPhotoFile>{png("1.png")};
    state->startEdit(28);  // message 28 is the signed-in user's
    ASSERT_TRUE(state->editing());
    runTask(state->pickPhotos());
    EXPECT_TRUE(state->pendingAttachments.isEmpty());
    EXPECT_EQ(toasts, QStringList{QStringLiteral("Нельзя прикреплять фото при редактировании сообщения")});
    state->clearComposerTargets();
    GroupChat closed = *state->chat();
    closed.isClosed = true;
    state->setChat(closed);
    toasts.clear();
    runTask(state->pickPhotos());
    EXPECT_TRUE(state->pendingAttachments.isEmpty());
    EXPECT_EQ(toasts, QStringList{QStringLiteral("Беседа закрыта. Писать могут только создатель и модераторы.")});
}

TEST_F(GroupChatPhotosDictationTest, GroupChatPhotosSendInOneRequestThenReload) {
    open();
    picked = QList<PickedPhotoFile>{png("1.png"), png("2.png")};
    runTask(state->pickPhotos());
    ASSERT_EQ(state->pendingAttachments.size(), 2);
    EXPECT_EQ(state->photoStripTitle(), u"Галерея · 2 фото");
    EXPECT_EQ(state->photoStripLine(), u"Галерея будет отправлена как современный просмотр");
    state->startReply(29);
    state->setComposerText(QStringLiteral("смотрите"));

    sendFailure = QStringLiteral("Слишком большой файл");
    runTask(state->sendComposed());
    ASSERT_EQ(sends.size(), 1u);
    // A refused send keeps everything for another try.
    EXPECT_EQ(state->pendingAttachments.size(), 2);
    EXPECT_TRUE(state->replyTarget);
    EXPECT_EQ(state->composerTextValue(), u"смотрите");
    EXPECT_EQ(toasts.last(), u"Слишком большой файл");
    EXPECT_FALSE(state->sendingPhotos);

    sendFailure.reset();
    const int infoCalls = server.callsOf(QStringLiteral("info"));
    runTask(state->sendComposed());
    ASSERT_EQ(sends.size(), 2u);
    const MessagesApi::GroupChatSend& sent = sends.back();
    EXPECT_EQ(sent.text, u"смотрите");
    EXPECT_EQ(sent.replyTo, 29);
    ASSERT_TRUE(sent.attachmentItemsJson);
    const Json items = Json::parse(sent.attachmentItemsJson->toStdString());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1]["filename"], "2.png");
    EXPECT_EQ(items[1]["mime"], "image/png");
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(items[0]["base64"].get<std::string>())), pngBytes());
    EXPECT_TRUE(state->pendingAttachments.isEmpty());
    EXPECT_FALSE(state->replyTarget);
    EXPECT_TRUE(state->composerTextValue().isEmpty());
    EXPECT_GT(server.callsOf(QStringLiteral("info")), infoCalls);  // loadChat(false)
    // Photos go around the queue.
    EXPECT_TRUE(state->pendingSends().isEmpty());

    // Photos with an empty text go as they are.
    picked = QList<PickedPhotoFile>{png("solo.png")};
    runTask(state->pickPhotos());
    EXPECT_EQ(state->photoStripTitle(), u"solo.png");
    runTask(state->sendComposed());
    ASSERT_EQ(sends.size(), 3u);
    EXPECT_TRUE(sends.back().text.isEmpty());
}

TEST_F(GroupChatPhotosDictationTest, GroupChatPhotosScreenGoneMidSendTouchesNothing) {
    open();
    Completer<Json> reply;
    GroupChatScreenApi api = server.api();
    api.send = [&](qint64, MessagesApi::GroupChatSend, qint64) { return reply.task(); };
    GroupChatScreenState::setApiForTesting(api);
    open();
    picked = QList<PickedPhotoFile>{png("1.png")};
    runTask(state->pickPhotos());
    const Task<void> sending = state->sendComposed();
    EXPECT_TRUE(state->sendingPhotos);
    state.reset();
    reply.complete(Json{{"message_id", 1}});
    settle();
    EXPECT_TRUE(sending.isReady());
}

TEST_F(GroupChatPhotosDictationTest, GroupChatDictationMergesAndSendsOnce) {
    open();
    state->setComposerText(QStringLiteral("Привет"));
    runTask(state->onDictationPressed());
    ASSERT_TRUE(state->dictating);
    EXPECT_EQ(recognizer->listenedWith, u"uk_UA");
    EXPECT_EQ(recognizer->pauseSeconds, 3);
    EXPECT_EQ(state->composerHint(), u"Говорите — отправлю после паузы");
    EXPECT_EQ(state->dictationLabel(), u"Остановить и отправить");
    recognizer->result(QStringLiteral("как"), false);
    EXPECT_EQ(state->composerTextValue(), u"Привет как");
    recognizer->result(QStringLiteral("  как дела "), true);
    recognizer->status(QStringLiteral("done"));
    recognizer->status(QStringLiteral("notListening"));
    ASSERT_TRUE(test::spinUntil([&] { return sends.size() == 1; }));
    settle();
    EXPECT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends.front().text, u"Привет как дела");
    EXPECT_FALSE(state->dictating);
    EXPECT_FALSE(state->dictationSending);
    // A result of the finished run does not write into the next message.
    recognizer->result(QStringLiteral("хвост"), false);
    EXPECT_FALSE(state->composerTextValue().contains(u"хвост"));
}

TEST_F(GroupChatPhotosDictationTest, GroupChatDictationSecondPressAndItsGuards) {
    open();
    // A second press with no words ends the run and sends nothing.
    runTask(state->onDictationPressed());
    ASSERT_TRUE(state->dictating);
    runTask(state->onDictationPressed());
    EXPECT_FALSE(state->dictating);
    EXPECT_TRUE(state->pendingSends().isEmpty() && sends.empty());
    EXPECT_GE(recognizer->stops, 1);
    // With words it sends them.
    runTask(state->onDictationPressed());
    recognizer->result(QStringLiteral("ура"), false);
    runTask(state->onDictationPressed());
    ASSERT_TRUE(test::spinUntil([&] { return sends.size() == 1; }));
    EXPECT_EQ(sends.front().text, u"ура");
    // Not while editing.
    state->startEdit(28);
    const int before = recognizer->initialisations;
    runTask(state->onDictationPressed());
    EXPECT_FALSE(state->dictating);
    EXPECT_EQ(recognizer->initialisations, before);
}

TEST_F(GroupChatPhotosDictationTest, GroupChatDictationLocalesConsentAndFailures) {
    struct Locale {
        QStringList offered;
        bool fails;
        std::optional<QString> chosen;
    } locales[] = {{{"en_US", "uk_UA"}, false, QStringLiteral("uk_UA")},
                   {{"de_DE"}, false, QStringLiteral("de_DE")},
                   {{}, false, std::nullopt},
                   {{"ru_RU"}, true, std::nullopt}};
    open();
    for (const Locale& l : locales) {
        recognizer->offered = l.offered;
        recognizer->localesFail = l.fails;
        ASSERT_TRUE(runTask(state->ensureSpeechReady()));
        EXPECT_EQ(state->dictationLocale, l.chosen) << l.offered.join(',').toStdString();
    }
    recognizer->localesFail = false;

    // Without the permission the consent dialog asks first; declining says nothing.
    recognizer->permission = false;
    consentAnswer = false;
    toasts.clear();
    EXPECT_FALSE(runTask(state->ensureSpeechReady()));
    EXPECT_EQ(consentAsked, 1);
    EXPECT_TRUE(toasts.isEmpty());
    // Agreed, but the recognizer would not start and there is still no permission.
    consentAnswer = true;
    recognizer->initializes = false;
    EXPECT_FALSE(runTask(state->ensureSpeechReady()));
    EXPECT_EQ(toasts, QStringList{QStringLiteral("Не удалось получить доступ к микрофону. Разрешите его в настройках устройства.")});
    EXPECT_FALSE(state->speechUnavailable);

    // Errors while listening: permission, then unavailable (for good).
    recognizer->permission = true;
    recognizer->initializes = true;
    runTask(state->onDictationPressed());
    ASSERT_TRUE(state->dictating);
    toasts.clear();
    recognizer->error(QStringLiteral("PERMISSION_DENIED"));
    EXPECT_FALSE(state->dictating);
    EXPECT_FALSE(state->speechUnavailable);
    EXPECT_EQ(toasts, QStringList{QStringLiteral("Нет доступа к микрофону. Разрешите его в настройках устройства.")});
    recognizer->listenFailure = QStringLiteral("SPEECH RECOGNITION UNAVAILABLE");
    runTask(state->onDictationPressed());
    EXPECT_TRUE(state->speechUnavailable);
    EXPECT_EQ(state->dictationLabel(), u"На этом устройстве недоступно системное распознавание речи");
    EXPECT_TRUE(state->dictationEnabled());
    toasts.clear();
    const int before = recognizer->initialisations;
    runTask(state->onDictationPressed());
    EXPECT_EQ(recognizer->initialisations, before);
    EXPECT_EQ(toasts, QStringList{QStringLiteral("На этом устройстве недоступно системное распознавание речи")});
}

TEST_F(GroupChatPhotosDictationTest, GroupChatDictationOnThisDesktopIsUnavailable) {
    home::SpeechRecognizer::setInstanceForTesting(nullptr);
    open();
    runTask(state->onDictationPressed());
    EXPECT_FALSE(state->dictating);
    EXPECT_TRUE(state->speechUnavailable);
    EXPECT_EQ(toasts, QStringList{QStringLiteral("На этом устройстве недоступно системное распознавание речи")});
}

TEST_F(GroupChatPhotosDictationTest, GroupChatDictationIgnoresCallbacksAfterTheScreenWent) {
    open();
    runTask(state->onDictationPressed());
    ASSERT_TRUE(state->dictating);
    state.reset();
    recognizer->result(QStringLiteral("поздно"), true);
    recognizer->status(QStringLiteral("done"));
    recognizer->error(QStringLiteral("error_network"));
    settle();
    EXPECT_TRUE(sends.empty());
    EXPECT_TRUE(toasts.isEmpty());
}

}  // namespace
