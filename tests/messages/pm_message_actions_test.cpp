// The actions on one personal message over a fake thread and fake writes:
// the action list and who may edit, reply and edit modes, copy, the own
// reaction (optimistic, rolled back alone on a failure) and deletion.

#include "../core/messages/conversation_test_support.h"
#include "core/errors.h"
#include "core/messages/conversations_store.h"
#include "core/messages/open_conversations.h"
#include "core/posts/external_link_opener.h"
#include "messages/pm/pm_attachment_opening.h"
#include "messages/pm/pm_dialog_screen_state.h"
#include "pm_live_api_stub.h"
#include "support/fake_clock.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace quorvinel;
using test::runTask;

namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

class PmMessageActionsTest : public test::SignedInStoreTest {
protected:
    void SetUp() override {
        SignedInStoreTest::SetUp();
        OpenConversations::resetForTesting();
        PmDialogScreenState::setLiveApiForTesting(test::quietPmLiveApi());
        ConversationsStore::instance().resetForTesting();
        PmDialogScreenState::setThreadFetcherForTesting([this](qint64, int, bool, qint64, qint64) -> Task<PmThreadPage> {
            ++reloads;
            PmThreadPage page;
            page.items = serverThread;
            co_return page;
        });
        PmMessageActionsApi api;
        api.setReaction = [this](qint64 id, qint64 peer, QString key, qint64) -> Task<void> {
            reactions.push_back({id, peer, key});
            if (reactionFailure) throw MessageException(*reactionFailure);
            co_return;
        };
        api.deleteMessage = [this](qint64 id, bool forAll, qint64) -> Task<void> {
            deletions.push_back({id, forAll});
            if (deleteFailure) throw MessageException(*deleteFailure);
            co_return;
        };
        PmDialogScreenState::setActionsApiForTesting(api);
        PmDialogScreenState::setDeleteChoiceAsker([this](PmDialogScreenState*) -> Task<std::optional<PmDeleteChoice>> {
            ++asked;
            co_return answer;
        });
    }
    void TearDown() override {
        state.reset();
        PmDialogScreenState::setThreadFetcherForTesting({});
        PmDialogScreenState::setLiveApiForTesting({});
        PmDialogScreenState::setActionsApiForTesting({});
        PmDialogScreenState::setDeleteChoiceAsker({});
        SignedInStoreTest::TearDown();
    }
    PmMessage message(qint64 id, bool mine, int ageSeconds, QString text = QStringLiteral("текст")) {
        PmMessage m;
        m.id = id;
        m.isMine = mine;
        m.text = std::move(text);
        m.date = clock::localNow().addSecs(-ageSeconds);
        return m;
    }
    PmDialogScreenState& open(qint64 peer, QList<PmMessage> thread) {
        serverThread = thread;
        state = std::make_unique<PmDialogScreenState>();
        state->setPeerId(peer);
        state->setPeerName(u8("Аня"));
        state->start();
        EXPECT_TRUE(test::spinUntil([&] { return !state->isLoading(); }));
        return *state;
    }
    QStringList keysOf(const PmMessage& m) const {
        QStringList keys;
        for (const auto& item : state->messageActions(m)) keys << item.key;
        return keys;
    }
    const PmMessage& shown(qint64 id) const {
        for (const PmMessage& m : state->list().messages()) {
            if (m.id == id) return m;
        }
        static PmMessage none;
        return none;
    }

    struct ReactionCall {
        qint64 id, peer;
        QString key;
    };
    test::FakeClock clock{QDateTime(QDate(2024, 3, 5), QTime(12, 0))};
    QList<PmMessage> serverThread;
    std::vector<ReactionCall> reactions;
    std::vector<std::pair<qint64, bool>> deletions;
    std::optional<QString> reactionFailure;
    std::optional<QString> deleteFailure;
    std::optional<PmDeleteChoice> answer;
    int asked = 0;
    int reloads = 0;
    std::unique_ptr<PmDialogScreenState> state;
};

TEST_F(PmMessageActionsTest, PmMessageActionsListAndEditRule) {
    open(2, {});
    struct Case {
        qint64 id;
        bool mine;
        int age;
        const char* text;
        bool editable;
    };
    const Case cases[] = {
        {5, true, 60, "a", true},
        {5, true, 61, "a", false},
        {5, true, 0, "a", true},
        {5, false, 10, "a", false},  // the peer's message: the server would refuse
        {-3, true, 1, "a", false},
        {0, true, 1, "a", false},
        {5, true, 1, "[[[PM_ATTACHMENT]]]{\"type\":\"image\",\"url\":\"https://e.invalid/a.png\"}[[[/PM_ATTACHMENT]]]",
         false},
    };
    for (const Case& c : cases) {
        const PmMessage m = message(c.id, c.mine, c.age, u8(c.text));
        EXPECT_EQ(state->canEditMessage(m), c.editable) << c.id << " " << c.mine << " " << c.age;
        EXPECT_EQ(keysOf(m), c.editable ? (QStringList{"reply", "copy", "edit", "delete"})
                                        : (QStringList{"reply", "copy", "delete"}));
    }
    const auto items = state->messageActions(message(5, true, 1));
    EXPECT_EQ(items.last(), (MessageActionItem{"delete", "delete_outline", u8("Удалить"), true}));

    // With oneself every message without attachments is editable at any age.
    open(1, {});
    EXPECT_TRUE(state->canEditMessage(message(5, false, 86400)));
    EXPECT_FALSE(state->canEditMessage(message(-1, true, 0)));
}

TEST_F(PmMessageActionsTest, ATakenReactionPollsOnce) {
    int polls = 0;
    std::optional<Completer<void>> pollGate;
    PmDialogLiveApi live = test::quietPmLiveApi();
    live.getThreadAfter = [&](qint64, QList<qint64>, bool, qint64, qint64) -> Task<PmThreadPage> {
        ++polls;
        if (pollGate) co_await pollGate->task();
        co_return PmThreadPage();
    };
    PmDialogScreenState::setLiveApiForTesting(live);
    open(2, {message(10, false, 5)});
    const int before = polls;
    runTask(state->toggleReaction(shown(10), QStringLiteral("fire")));
    EXPECT_EQ(polls, before + 1) << "one incremental poll after the server took it";

    // A poll already running covers a second reaction.
    pollGate.emplace();
    runTask(state->toggleReaction(shown(10), QStringLiteral("like")));
    EXPECT_EQ(polls, before + 2);
    runTask(state->toggleReaction(shown(10), QStringLiteral("heart")));
    EXPECT_EQ(polls, before + 2);
    pollGate->complete();

    // A refused reaction polls nothing; one answered after the screen closed neither.
    pollGate.reset();
    reactionFailure = QStringLiteral("Не удалось поставить реакцию");
    runTask(state->toggleReaction(shown(10), QStringLiteral("fire")));
    EXPECT_EQ(polls, before + 2);
    reactionFailure.reset();
    Completer<void> answer;
    PmMessageActionsApi slow;
    slow.setReaction = [&](qint64, qint64, QString, qint64) -> Task<void> { co_await answer.task(); };
    PmDialogScreenState::setActionsApiForTesting(slow);
    open(2, {message(10, false, 5)});
    const int reopened = polls;
    Task<void> pending = state->toggleReaction(shown(10), QStringLiteral("fire"));
    state.reset();
    answer.complete();
    runTask(pending);
    EXPECT_EQ(polls, reopened);
}

TEST_F(PmMessageActionsTest, ReplyEditAndCopy) {
    const QString invite = u8("<<<WATCH_ROOM_INVITE>>>") +
                           QString::fromLatin1(QByteArray(R"({"room_id":"r1"})").toBase64()) +
                           u8("<<<END_WATCH_ROOM_INVITE>>>");
    PmMessage quoted = message(7, true, 5, u8("<blockquote><b>Аня:</b> привет</blockquote>\nи тебе :fire: ") + invite);
    PmMessage deleted = message(8, false, 5);
    deleted.isDeleted = true;
    open(2, {quoted, deleted});

    state->startReply(deleted);
    EXPECT_FALSE(state->replyTarget);
    int focus = 0;
    QObject::connect(state.get(), &PmDialogScreenState::composerFocusRequested, [&] { ++focus; });
    state->startReply(quoted);
    EXPECT_EQ(state->replyTarget->id, 7);
    EXPECT_EQ(focus, 1);

    state->setPickedAttachments({PickedAttachment{QByteArray("%PDF"), QStringLiteral("a.pdf"), QStringLiteral("application/pdf"), false, {}}});
    runTask(state->handleMessageAction(quoted, QStringLiteral("edit")));
    EXPECT_EQ(state->editTarget->id, 7);
    EXPECT_FALSE(state->replyTarget);
    EXPECT_TRUE(state->picked().isEmpty());
    EXPECT_EQ(state->composerText, u8("и тебе 🔥"));
    EXPECT_EQ(state->composerCursor, state->composerText.size());
    EXPECT_EQ(focus, 2);

    EXPECT_EQ(state->messageCopyText(deleted), u8("Пользователь удалил сообщение"));
    EXPECT_FALSE(state->messageCopyText(quoted).contains(u8("WATCH_ROOM")));
    EXPECT_EQ(state->messageCopyText(message(9, true, 0, u8("  "))), u8("Сообщение"));
    QString toast;
    QObject::connect(state.get(), &PmDialogScreenState::toastRequested, [&](const QString& t) { toast = t; });
    runTask(state->handleMessageAction(deleted, QStringLiteral("copy")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u8("Пользователь удалил сообщение"));
    EXPECT_EQ(toast, u8("Скопировано"));
}

TEST_F(PmMessageActionsTest, PmReactionToggle) {
    PmMessage m = message(10, false, 5);
    m.reactions = {MessageReaction{QStringLiteral("heart"), QString(), 2, false}};
    PmMessage other = message(11, false, 4);
    open(2, {other, m});

    // A new own reaction shows at once and goes to the server.
    runTask(state->toggleReaction(shown(10), QStringLiteral("fire")));
    ASSERT_EQ(reactions.size(), 1u);
    EXPECT_EQ(reactions[0].key, u8("fire"));
    EXPECT_EQ(reactions[0].peer, 2);
    EXPECT_EQ(shown(10).myReaction, u8("fire"));
    ASSERT_EQ(shown(10).reactions.size(), 2);
    EXPECT_TRUE(shown(10).reactions[1].mine);

    // The same key again takes it back: "" is sent.
    runTask(state->toggleReaction(shown(10), QStringLiteral("🔥")));
    EXPECT_EQ(reactions.back().key, QString());
    EXPECT_TRUE(shown(10).myReaction.isEmpty());
    EXPECT_EQ(shown(10).reactions.size(), 1);

    // A failure puts back this message's reactions only and shows the text.
    reactionFailure = QStringLiteral("Не удалось поставить реакцию");
    Completer<void> gate;
    PmMessageActionsApi slow;
    slow.setReaction = [&](qint64, qint64, QString, qint64) -> Task<void> {
        co_await gate.task();
        throw MessageException(*reactionFailure);
    };
    PmDialogScreenState::setActionsApiForTesting(slow);
    const PmMessage current = shown(10);
    open(2, {other, current});
    QString toast;
    QObject::connect(state.get(), &PmDialogScreenState::toastRequested, [&](const QString& t) { toast = t; });
    auto pending = state->toggleReaction(shown(10), QStringLiteral("like"));
    EXPECT_EQ(shown(10).myReaction, u8("like"));
    // Meanwhile another message changes (a poll merged it).
    PmMessage changedOther = shown(11);
    changedOther.text = u8("изменено");
    QList<PmMessage> list = state->list().messages();
    list[0] = changedOther;
    state->list().setMessages(list);
    gate.complete();
    EXPECT_TRUE(shown(10).myReaction.isEmpty());
    EXPECT_EQ(shown(10).reactions.size(), 1);
    EXPECT_EQ(shown(11).text, u8("изменено"));
    EXPECT_EQ(toast, u8("Не удалось поставить реакцию"));

    // Nothing for a deleted message, a local one or an unknown key.
    const size_t calls = reactions.size();
    PmMessage gone = shown(11);
    gone.isDeleted = true;
    runTask(state->toggleReaction(gone, QStringLiteral("fire")));
    runTask(state->toggleReaction(message(-4, true, 0), QStringLiteral("fire")));
    runTask(state->toggleReaction(shown(11), QStringLiteral("banana")));
    EXPECT_EQ(reactions.size(), calls);
}

TEST_F(PmMessageActionsTest, PmDeleteMessage) {
    const PmMessage a = message(20, true, 5);
    const PmMessage b = message(21, false, 4);
    open(2, {b, a});
    state->replyTarget = a;
    state->editTarget = a;

    // Cancelled: nothing is sent.
    answer.reset();
    runTask(state->deleteMessage(a));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(deletions.empty());
    EXPECT_EQ(state->list().size(), 2);

    struct Case {
        PmDeleteChoice choice;
        bool forAll;
    };
    for (const Case c : {Case{PmDeleteChoice::Me, false}, Case{PmDeleteChoice::All, true}}) {
        serverThread = {b};
        answer = c.choice;
        const int reloadsBefore = reloads;
        runTask(state->deleteMessage(a));
        EXPECT_EQ(deletions.back(), std::make_pair(qint64(20), c.forAll));
        EXPECT_FALSE(state->replyTarget);
        EXPECT_FALSE(state->editTarget);
        EXPECT_EQ(reloads, reloadsBefore + 1);
        EXPECT_EQ(state->list().size(), 1);
    }

    // A failure shows its text, and the reload brings back what the server kept.
    deleteFailure = QStringLiteral("Не удалось удалить сообщение");
    serverThread = {b, a};
    state->list().setMessages({b, a});
    QString toast;
    QObject::connect(state.get(), &PmDialogScreenState::toastRequested, [&](const QString& t) { toast = t; });
    runTask(state->deleteMessage(a));
    EXPECT_EQ(toast, u8("Не удалось удалить сообщение"));
    EXPECT_EQ(state->list().size(), 2);
}

TEST_F(PmMessageActionsTest, OpenAttachmentFromTheBubble) {
    const QString images = u8(R"([[[PM_ATTACHMENT]]][{"type":"image","url":"https://e.invalid/a.png"},)"
                              R"({"type":"image","url":"https://e.invalid/b.png"}][[[/PM_ATTACHMENT]]])");
    const QString badPdf = u8(R"x([[[PM_ATTACHMENT]]]{"type":"pdf","url":"javascript:alert(1)"}[[[/PM_ATTACHMENT]]])x");
    open(2, {message(31, false, 5, images), message(32, false, 4, badPdf)});
    QList<PmAttachment> gallery;
    int start = -1;
    QObject::connect(state.get(), &PmDialogScreenState::imageGalleryRequested, [&](const QList<PmAttachment>& images, int at) {
        gallery = images;
        start = at;
    });
    QString toast;
    QObject::connect(state.get(), &PmDialogScreenState::toastRequested, [&](const QString& t) { toast = t; });
    state->openAttachment(31, 1);
    ASSERT_TRUE(test::spinUntil([&] { return start >= 0; }));
    EXPECT_EQ(gallery.size(), 2);
    EXPECT_EQ(start, 1);
    state->openAttachment(32, 0);
    ASSERT_TRUE(test::spinUntil([&] { return !toast.isEmpty(); }));
    EXPECT_EQ(toast, u8("Не удалось открыть PDF"));
    state->openAttachment(32, 5);  // no such attachment: nothing
}

}  // namespace

namespace {

class PmMessageOpeningTest : public PmMessageActionsTest {
protected:
    void SetUp() override {
        PmMessageActionsTest::SetUp();
        PmDialogPages pages;
        pages.fetchTitle = [this](qint64 postId) -> Task<std::optional<AnimeDetails>> {
            fetched << postId;
            if (postId == 13) throw MessageException(QStringLiteral("Нет связи"));
            if (postId == 12) co_return std::nullopt;
            AnimeDetails::Fields fields;
            fields.id = postId;
            co_return AnimeDetails(fields);
        };
        pages.openTitle = [this](AnimeDetails anime) { openedTitles << anime.id(); };
        pages.openWatchRoom = [this](QString roomId) { rooms << roomId; };
        pages.openGallery = [this](QList<PmAttachment> images, int index) { galleries << images.size() * 10 + index; };
        PmDialogScreenState::setPagesForTesting(pages);
    }
    void TearDown() override {
        PmMessageActionsTest::TearDown();
        PmDialogScreenState::setPagesForTesting({});
    }
    QList<qint64> fetched, openedTitles;
    QStringList rooms;
    QList<int> galleries;
};

TEST_F(PmMessageOpeningTest, TitlesRoomsGalleryAndHover) {
    const QString recommendation = u8(
        R"([[[PM_ATTACHMENT]]]{"type":"anime_recommendation","items":[{"post_id":1001,"title":"A"},)"
        R"({"post_id":12,"title":"B"},{"post_id":13,"title":"C"}]}[[[/PM_ATTACHMENT]]])");
    const QString invite = u8("<<<WATCH_ROOM_INVITE>>>") +
                           QString::fromLatin1(QByteArray(R"({"room_id":"r-77","title":"Ночь"})").toBase64()) +
                           u8("<<<END_WATCH_ROOM_INVITE>>>");
    const QString images = u8(R"([[[PM_ATTACHMENT]]][{"type":"pdf","url":"https://e.invalid/f.pdf"},)"
                              R"({"type":"image","url":"https://e.invalid/a.png"},)"
                              R"({"type":"image","url":"https://e.invalid/b.png"}][[[/PM_ATTACHMENT]]])");
    open(2, {message(41, false, 5, recommendation), message(40, false, 6, invite), message(39, true, 7, images)});
    QStringList toasts;
    QObject::connect(state.get(), &PmDialogScreenState::toastRequested, [&](const QString& t) { toasts << t; });

    AnimeRecommendationItem first;
    first.postId = 1001;
    runTask(state->openRecommendedTitle(first));
    EXPECT_EQ(openedTitles, QList<qint64>{1001});
    state->openRecommendedTitleOf(41, 0, 1);  // gone from the server
    state->openRecommendedTitleOf(41, 0, 2);  // the lookup fails
    state->openRecommendedTitleOf(41, 0, 9);  // no such title: nothing
    ASSERT_TRUE(test::spinUntil([&] { return toasts.size() == 2; }));
    EXPECT_EQ(fetched, (QList<qint64>{1001, 12, 13}));
    EXPECT_EQ(toasts, (QStringList{u8("Аниме больше недоступно"), u8("Нет связи")}));
    EXPECT_EQ(openedTitles, QList<qint64>{1001});

    state->openWatchRoomInvite(40);
    state->openWatchRoomInvite(41);  // no invite
    EXPECT_EQ(rooms, QStringList{QStringLiteral("r-77")});

    // The second image of the message opens the two images at the second.
    state->openAttachment(39, 2);
    ASSERT_TRUE(test::spinUntil([&] { return !galleries.isEmpty(); }));
    EXPECT_EQ(galleries, QList<int>{21});

    // Hover follows the pointer; a late exit of another bubble keeps it.
    state->setMessageHovered(40, true);
    state->setMessageHovered(41, false);
    EXPECT_EQ(state->hoveredMessageId, 40);
    state->setMessageHovered(40, false);
    EXPECT_FALSE(state->hoveredMessageId);
}

TEST_F(PmMessageOpeningTest, DayHeadersStartEachDayFromTheOldest) {
    PmMessage today = message(3, true, 0);
    PmMessage earlierToday = message(2, false, 0);
    PmMessage yesterday = message(1, false, 0);
    today.date = QDateTime(QDate(2024, 3, 6), QTime(0, 10));
    earlierToday.date = QDateTime(QDate(2024, 3, 6), QTime(0, 1));
    yesterday.date = QDateTime(QDate(2024, 3, 5), QTime(23, 59));
    open(2, {today, earlierToday, yesterday});
    EXPECT_FALSE(state->showsDaySeparator(0));
    EXPECT_TRUE(state->showsDaySeparator(1));
    EXPECT_TRUE(state->showsDaySeparator(2));
    EXPECT_FALSE(state->showsDaySeparator(3));
    EXPECT_FALSE(state->daySeparatorLabel(2).isEmpty());
}

}  // namespace

namespace {

using PmAttachmentOpeningTest = PmMessageActionsTest;

TEST_F(PmAttachmentOpeningTest, ARefusedLaunchOpensTheInAppPage) {
    QList<QUrl> launched;
    bool refuse = true;
    PmDialogPages pages;
    pages.launchFile = [&](QUrl url) -> Task<bool> {
        launched << url;
        co_return !refuse;
    };
    PmDialogScreenState::setPagesForTesting(pages);
    // The app's in-app web page, as its area registers it.
    QList<QUrl> shown;
    setInAppWebPageOpener([&](QQuickItem*, const QUrl& url) { shown << url; });
    const QString pdf =
        u8(R"([[[PM_ATTACHMENT]]]{"type":"pdf","url":"https://files.example.invalid/a.pdf"}[[[/PM_ATTACHMENT]]])");
    open(2, {message(51, false, 5, pdf)});
    int asked = 0;
    QObject::connect(state.get(), &PmDialogScreenState::inAppPageRequested, [&] { ++asked; });

    state->openAttachment(51, 0);
    ASSERT_TRUE(test::spinUntil([&] { return !shown.isEmpty(); }));
    EXPECT_EQ(launched, QList<QUrl>{QUrl(u8("https://files.example.invalid/a.pdf"))});
    // A refused PDF opens in the outside document viewer.
    EXPECT_EQ(shown, QList<QUrl>{documentViewerPageUrl(u8("https://files.example.invalid/a.pdf"))});
    EXPECT_EQ(shown[0].path(), u"/gview");
    EXPECT_EQ(asked, 0) << "the app's page, not the view's own handling";

    // Launched by the system: no page.
    refuse = false;
    state->openAttachment(51, 0);
    ASSERT_TRUE(test::spinUntil([&] { return launched.size() == 2; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.size(), 1);

    // Without an in-app page the view is asked.
    refuse = true;
    setInAppWebPageOpener({});
    state->openAttachment(51, 0);
    EXPECT_TRUE(test::spinUntil([&] { return asked == 1; }));
    PmDialogScreenState::setPagesForTesting({});
}

}  // namespace
