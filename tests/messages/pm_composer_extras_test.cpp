// The composer's smaller paths: the line break, the attachment menu and the
// photo source of the non-desktop form factors, the strip's thumbnails, a
// send with files when the screen goes mid-way, the TV remote's keys, the
// peer's avatar and what opening the screen refreshes.

#include "../core/messages/conversation_test_support.h"
#include "core/messages/open_conversations.h"
#include "core/net/site_url_normalisation.h"
#include "messages/pm/pm_dialog_screen_state.h"
#include "messages/pm/pm_dialog_tv_keys.h"
#include "messages/shared/composer_line_break.h"
#include "pm_live_api_stub.h"
#include "support/fake_clock.h"

#include <QBuffer>
#include <QImage>

using namespace quorvinel;
using test::runTask;
using test::spinUntil;

namespace {

QString extrasText(const char* text) { return QString::fromUtf8(text); }

QByteArray extrasPng(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(InsertComposerLineBreak, ReplacesTheSelectionOrAppends) {
    struct Case {
        const char* text;
        int start;
        int end;
        const char* expected;
        int cursor;
    } cases[] = {
        {"абвг", 2, 2, "аб\nвг", 3},
        {"абвг", 1, 3, "а\nг", 2},
        {"абвг", 3, 1, "а\nг", 2},  // the extent before the base
        {"абвг", -1, -1, "абвг\n", 5},
        {"абвг", 1, 9, "абвг\n", 5},
        {"", 0, 0, "\n", 1},
    };
    for (const Case& c : cases) {
        const ComposerTextEdit edit = insertComposerLineBreak(extrasText(c.text), c.start, c.end);
        EXPECT_EQ(edit.text, extrasText(c.expected)) << c.text << " " << c.start << ".." << c.end;
        EXPECT_EQ(edit.cursor, c.cursor) << c.expected;
    }
}

TEST(PmTvKeys, MoveTheFocusBetweenBackComposerAndSend) {
    using F = PmTvFocus;
    using E = PmTvKeyEffect;
    struct Case {
        int key;
        F focus;
        bool canGoBack;
        E effect;
    } cases[] = {
        {Qt::Key_Down, F::Back, true, E::FocusComposer},   {Qt::Key_Down, F::Composer, true, E::NotHandled},
        {Qt::Key_Up, F::Composer, true, E::FocusBack},     {Qt::Key_Up, F::Send, true, E::FocusBack},
        {Qt::Key_Up, F::Back, true, E::NotHandled},        {Qt::Key_Right, F::Composer, true, E::FocusSend},
        {Qt::Key_Right, F::Send, true, E::NotHandled},     {Qt::Key_Left, F::Send, true, E::FocusComposer},
        {Qt::Key_Left, F::Composer, true, E::NotHandled},  {Qt::Key_Escape, F::Composer, true, E::FocusBack},
        {Qt::Key_Back, F::Composer, false, E::FocusBack},  {Qt::Key_Escape, F::Back, true, E::CloseScreen},
        {Qt::Key_Back, F::Send, true, E::CloseScreen},     {Qt::Key_Escape, F::Back, false, E::NotHandled},
        {Qt::Key_Down, F::None, true, E::NotHandled},      {Qt::Key_Escape, F::None, true, E::NotHandled},
        {Qt::Key_A, F::Composer, true, E::NotHandled},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pmTvKeyEffect(c.key, c.focus, c.canGoBack), c.effect) << c.key << " " << int(c.focus);
    }
}

TEST(NormalizePeerAvatarUrl, BlanksAndPlaceholdersAreNone) {
    for (const std::optional<QString>& none :
         {std::optional<QString>(), std::optional<QString>(QString()), std::optional<QString>(QStringLiteral("  ")),
          std::optional<QString>(QStringLiteral("NULL")), std::optional<QString>(QStringLiteral(" None "))}) {
        EXPECT_EQ(normalizePeerAvatarUrl(none), std::nullopt) << none.value_or(QStringLiteral("<none>")).toStdString();
    }
    const std::optional<QString> url = normalizePeerAvatarUrl(QStringLiteral("/uploads/fotos/a.png"));
    ASSERT_TRUE(url);
    EXPECT_TRUE(url->startsWith(defaultApiBaseUrl() + QStringLiteral("/uploads/fotos/a.png?v="))) << url->toStdString();
}

class PmComposerExtrasTest : public test::SignedInStoreTest {
protected:
    void SetUp() override {
        SignedInStoreTest::SetUp();
        OpenConversations::resetForTesting();
        PmDialogScreenState::resetGroupChatInviteCacheForTesting();
        PmDialogScreenState::setThreadFetcherForTesting(
            [](qint64, int, bool, qint64, qint64) -> Task<PmThreadPage> { co_return PmThreadPage(); });
        api = test::quietPmLiveApi();
        api.refreshDialogs = [this]() -> Task<void> {
            ++dialogRefreshes;
            co_return;
        };
        api.refreshDecorations = [this]() -> Task<void> {
            ++decorRefreshes;
            co_return;
        };
        api.sendPm = [this](PmSend message, qint64) -> Task<Json> {
            sends << message;
            co_return Json{{"id", 700}};
        };
        PmDialogScreenState::setLiveApiForTesting(api);
        PmDialogScreenState::setFilePickerForTesting(
            [this](QStringList extensions, bool multiple) -> Task<std::optional<QList<PickedFile>>> {
                asked << extensions.join(u',') + (multiple ? QStringLiteral("*") : QString());
                co_return answer;
            });
    }
    void TearDown() override {
        state.reset();
        PmDialogScreenState::setThreadFetcherForTesting({});
        PmDialogScreenState::setLiveApiForTesting({});
        PmDialogScreenState::setFilePickerForTesting({});
        SignedInStoreTest::TearDown();
    }
    PmDialogScreenState& open(qint64 peer = 2, std::optional<qint64> group = std::nullopt,
                              std::optional<QString> avatar = std::nullopt) {
        state = std::make_unique<PmDialogScreenState>();
        state->setPeerId(peer);
        state->setPeerName(extrasText("Аня"));
        state->setPeerGroupId(group);
        state->setPeerAvatarUrl(avatar);
        state->start();
        EXPECT_TRUE(spinUntil([&] { return !state->isLoading(); }));
        QObject::connect(state.get(), &PmDialogScreenState::toastRequested, [this](const QString& t) { toasts << t; });
        return *state;
    }
    static QStringList answers(const QVariantList& entries) {
        QStringList out;
        for (const QVariant& e : entries) out << e.toMap().value(QStringLiteral("answer")).toString();
        return out;
    }

    test::FakeClock clock;
    PmDialogLiveApi api;
    std::unique_ptr<PmDialogScreenState> state;
    int dialogRefreshes = 0;
    int decorRefreshes = 0;
    QList<PmSend> sends;
    QList<PickedFile> answer;
    QStringList asked;
    QStringList toasts;
};

TEST_F(PmComposerExtrasTest, OpeningRefreshesTheDialogsAndDecorationsAndNormalisesTheAvatar) {
    open(2, std::nullopt, QStringLiteral("null"));
    EXPECT_EQ(dialogRefreshes, 1);
    EXPECT_EQ(decorRefreshes, 1);
    EXPECT_EQ(state->peerAvatarUrl(), std::nullopt);
}

TEST_F(PmComposerExtrasTest, TheAttachmentMenuOffersWhatTheDialogAllowsAndRunsTheChosenFlow) {
    struct Case {
        qint64 peer;
        std::optional<qint64> group;
        QStringList entries;
    } cases[] = {
        {2, std::nullopt, {"recommend", "photo"}},
        {2, 1, {"recommend", "photo", "pdf"}},
        {1, std::nullopt, {"photo"}},  // the self dialog
    };
    for (const Case& c : cases) {
        open(c.peer, c.group);
        EXPECT_EQ(answers(state->attachmentMenuEntries()), c.entries) << c.peer;
    }

    open(2);
    QList<int> menus;
    QList<int> sources;
    QObject::connect(state.get(), &PmDialogScreenState::attachmentMenuRequested, [&menus] { menus << 1; });
    QObject::connect(state.get(), &PmDialogScreenState::photoSourceRequested, [&sources] { sources << 1; });
    state->openAttachmentMenu();
    EXPECT_EQ(menus.size(), 1);
    state->answerAttachmentMenu(QStringLiteral("photo"));
    EXPECT_EQ(sources.size(), 1);
    answer = {PickedFile{QStringLiteral("a.png"), {}, extrasPng(4, 4)}};
    state->answerPhotoSource(QStringLiteral("clipboard"));
    state->answerPhotoSource(QStringLiteral(""));
    EXPECT_TRUE(asked.isEmpty());
    state->answerPhotoSource(QStringLiteral("gallery"));
    ASSERT_TRUE(spinUntil([&] { return state->picked().size() == 1; }));
    EXPECT_EQ(asked, QStringList{QStringLiteral("png,jpg,jpeg,webp*")});
    state->answerAttachmentMenu(QStringLiteral("pdf"));
    ASSERT_TRUE(spinUntil([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts, QStringList{extrasText("PDF можно отправлять только в диалогах с администрацией")});

    // While editing there is no menu and no photo source.
    PmMessage own;
    own.id = 9;
    own.isMine = true;
    own.text = QStringLiteral("old");
    state->startEdit(own);
    state->openAttachmentMenu();
    state->choosePhotoSource();
    EXPECT_EQ(menus.size(), 1);
    EXPECT_EQ(sources.size(), 1);
}

TEST_F(PmComposerExtrasTest, TheStripShowsSmallThumbnails) {
    open();
    answer = {PickedFile{QStringLiteral("big.png"), {}, extrasPng(800, 400)}, PickedFile{QStringLiteral("tiny.png"), {}, extrasPng(10, 20)}};
    runTask(state->pickPhotos());
    const QStringList previews = state->property("attachmentStrip").toMap().value("previews").toStringList();
    ASSERT_EQ(previews.size(), 2);
    for (const QString& preview : previews) {
        ASSERT_TRUE(preview.startsWith(u"data:image/png;base64,"));
        const QImage image = QImage::fromData(QByteArray::fromBase64(preview.mid(22).toLatin1()));
        EXPECT_LE(std::min(image.width(), image.height()), 108);
        EXPECT_LE(image.width() * image.height(), 216 * 108);
    }
}

TEST_F(PmComposerExtrasTest, AFileSendStillGoesWhenTheScreenClosesWhileItEncodes) {
    open();
    state->setPickedAttachments({PickedAttachment{extrasPng(300, 300), QStringLiteral("a.png"), QStringLiteral("image/png"), false, {}}});
    state->setComposer(QStringLiteral("look"), 4);
    const Task<void> sending = state->sendMessage();
    state.reset();
    ASSERT_TRUE(spinUntil([&] { return sending.isReady(); }));
    ASSERT_EQ(sends.size(), 1);
    EXPECT_EQ(sends[0].text, u"look");
    EXPECT_EQ(sends[0].attachmentFilename, u"a.png");
    EXPECT_TRUE(sends[0].clientNonce.startsWith(u"pm-2-"));
}

TEST_F(PmComposerExtrasTest, LineBreaksGoIntoTheComposerAndTheRemoteKeysAreOffOnTheDesktop) {
    open();
    state->setComposer(QStringLiteral("ab"), 1);
    state->insertComposerLineBreak(1, 1);
    EXPECT_EQ(state->composerText, u"a\nb");
    EXPECT_EQ(state->composerCursor, 2);
    EXPECT_FALSE(state->onHardwareKey(Qt::Key_Right, true, PmTvFocus::Composer, true));
}

}  // namespace
