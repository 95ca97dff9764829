// The post editor's flows against scripted calls: what a submit sends, what
// it refuses, the picked pictures, and the edit that leaves a poll alone.

#include "core/errors.h"
#include "social/post/user_post_editor_state.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::spinUntil;

class PostEditorSubmitTest : public ::testing::Test {
protected:
    std::unique_ptr<UserPostEditorState> editor(std::optional<UserPost> post = std::nullopt) {
        auto e = std::make_unique<UserPostEditorState>();
        e->signedInUserId = [] { return qint64(1); };
        e->quotaLoader = [this]() -> Task<UserPostQuota> { co_return quota; };
        e->send = [this](UserPostSubmission s) -> Task<UserPost> {
            sent.push_back(s);
            co_return co_await reply.task();
        };
        e->pickFiles = [this](QQuickItem*, int limit) -> Task<QList<PickedPostImage>> {
            ++picks;
            co_return files.mid(0, limit);
        };
        e->toast = [this](QString text) { toasts << text; };
        QObject::connect(e.get(), &UserPostEditorState::finished, [this](const QVariant& v) { closedWith = v; });
        e->start(post);
        spinUntil([&] { return !e->loading(); });
        return e;
    }
    UserPostQuota quota = [] {
        UserPostQuota q;
        q.allowed = true;
        q.weeklyLimit = 5;
        q.remainingThisWeek = 3;
        return q;
    }();
    std::vector<UserPostSubmission> sent;
    Completer<UserPost> reply;
    QList<PickedPostImage> files;
    int picks = 0;
    QStringList toasts;
    QVariant closedWith;
};

UserPost pollPost() {
    UserPost post;
    post.id = 77;
    post.text = QStringLiteral("старый текст");
    UserPostPoll poll;
    poll.question = QStringLiteral("Кто лучше?");
    poll.allowChangeVote = true;
    poll.options = {{11, QStringLiteral("А"), 4, false}, {12, QStringLiteral("Б"), 2, false}};
    post.poll = poll;
    return post;
}

TEST_F(PostEditorSubmitTest, RefusalsSendNothing) {
    struct Row {
        const char* text;
        const char* tags;
        const char* toast;
    };
    const Row rows[] = {
        {"\n\n\r\n", "", "Введите текст поста, выберите изображение или добавьте опрос/викторину"},
        {"", "", "Введите текст поста, выберите изображение или добавьте опрос/викторину"},
        {"текст", "#a-b", "Хэштег должен быть одним словом на русском, украинском или английском, можно с цифрами, "
                          "максимум 20 символов"},
    };
    for (const Row& row : rows) {
        auto e = editor();
        e->setTitle(QStringLiteral("Только заголовок"));
        e->setText(QString::fromUtf8(row.text));
        e->setHashtagText(QString::fromUtf8(row.tags));
        test::runTask(e->_submit());
        EXPECT_EQ(toasts.value(toasts.size() - 1), QString::fromUtf8(row.toast)) << row.text << row.tags;
        EXPECT_TRUE(sent.empty());
    }
    auto e = editor();
    e->setExtrasEnabled(true);
    e->setQuizMode(true);
    e->setText(QStringLiteral("текст"));
    test::runTask(e->_submit());
    EXPECT_EQ(toasts.last(), "Добавьте хотя бы один вопрос викторины") << "an enabled quiz with no question";
    EXPECT_TRUE(sent.empty());

    quota.remainingThisWeek = 0;
    auto full = editor();
    EXPECT_FALSE(full->submitEnabled());
    full->setText(QStringLiteral("текст"));
    test::runTask(full->_submit());
    EXPECT_EQ(toasts.last(), "На этой неделе лимит постов исчерпан");
    EXPECT_TRUE(sent.empty());
}

TEST_F(PostEditorSubmitTest, ANewPostGoesOutTidyAndClosesWithTheReply) {
    auto e = editor();
    EXPECT_TRUE(e->submitEnabled());
    e->setText(QStringLiteral("\n\nПривет\n"));
    e->setHashtagText(QStringLiteral("#абвгдеёжзийклмнопрстуфх #b #c #d #e #f"));
    e->setVisibility(QStringLiteral("public"));
    files = {{QStringLiteral("/home/ann/a.jpg"), QByteArray("A")}};
    test::runTask(e->_pickImages());
    e->submit();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(e->submitting());
    EXPECT_FALSE(e->submitEnabled());
    const UserPostSubmission& s = sent[0];
    EXPECT_EQ(s.postId, 0);
    EXPECT_EQ(s.text, "Привет");
    EXPECT_EQ(s.visibility, "public");
    EXPECT_EQ(s.hashtags, (QStringList{QStringLiteral("абвгдеёжзийклмнопрст"), "b", "c", "d", "e"}))
        << "a long tag is cut to 20 letters and a sixth tag dropped";
    EXPECT_EQ(dumpJson(s.attachments), R"([{"filename":"a.jpg","mime":"image/jpeg","base64":"QQ=="}])");
    EXPECT_FALSE(s.poll || s.quiz);
    UserPost saved;
    saved.id = 501;
    reply.complete(saved);
    ASSERT_TRUE(spinUntil([&] { return closedWith.isValid(); }));
    EXPECT_EQ(closedWith.value<UserPost>().id, 501);
}

TEST_F(PostEditorSubmitTest, AFailedSendKeepsEverything) {
    auto e = editor();
    e->setTitle(QStringLiteral("Заголовок"));
    e->setText(QStringLiteral("Текст"));
    e->setExtrasEnabled(true);
    e->setPollQuestion(QStringLiteral("Да?"));
    e->setPollOptionText(0, QStringLiteral("Да"));
    e->setPollOptionText(1, QStringLiteral("Нет"));
    e->submit();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_TRUE(sent[0].poll);
    reply.completeError(MessageException(QStringLiteral("Сервер занят")));
    ASSERT_TRUE(spinUntil([&] { return !e->submitting(); }));
    EXPECT_TRUE(toasts.last().contains(QStringLiteral("Сервер занят"))) << toasts.last().toStdString();
    EXPECT_FALSE(closedWith.isValid());
    EXPECT_EQ(e->title(), "Заголовок");
    EXPECT_EQ(e->text(), "Текст");
    EXPECT_EQ(e->pollOptions()[1].text, "Нет");
    EXPECT_TRUE(e->submitEnabled());
}

TEST_F(PostEditorSubmitTest, PicturesStopAtThree) {
    auto e = editor();
    files = {{"/p/1.jpg", "1"}, {"/p/2.jpg", "2"}};
    test::runTask(e->_pickImages());
    files = {{"/p/3.jpg", "3"}, {"/p/4.jpg", "4"}, {"/p/5.jpg", "5"}, {"/p/6.jpg", "6"}};
    test::runTask(e->_pickImages());
    ASSERT_EQ(e->pickedImages().size(), 3);
    EXPECT_EQ(e->pickedImages()[2].path, "/p/3.jpg") << "two picked and four more: only the first new one";
    test::runTask(e->_pickImages());
    EXPECT_EQ(picks, 2) << "a full set opens no picker";
    EXPECT_EQ(toasts.last(), "Можно выбрать не больше 3 изображений");
}

TEST_F(PostEditorSubmitTest, AnEditSendsThePollAgainWithItsOptionIds) {
    auto e = editor(pollPost());
    e->setText(QStringLiteral("исправленный текст"));
    e->submit();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].postId, 77);
    ASSERT_TRUE(sent[0].poll) << "the poll goes again; its option ids keep the votes";
    EXPECT_EQ((*sent[0].poll)["options"][0]["id"], 11);
    EXPECT_FALSE(sent[0].clearPoll);
    EXPECT_FALSE(sent[0].replaceMedia);

    // A quiz-mode poll opens as a quiz with one empty question: sending needs
    // a real quiz, and then clears the poll.
    UserPost quizPoll = pollPost();
    quizPoll.poll->quizMode = true;
    auto q = editor(quizPoll);
    EXPECT_TRUE(q->quizMode());
    q->setText(QStringLiteral("опечатка"));
    q->submit();
    EXPECT_EQ(sent.size(), 1u) << "a blank quiz is refused";
    EXPECT_EQ(toasts.last(), "Добавьте хотя бы один вопрос викторины");
    q->setQuestionText(0, QStringLiteral("Сколько?"));
    q->setAnswerText(0, 0, QStringLiteral("Два"));
    q->setAnswerText(0, 1, QStringLiteral("Три"));
    q->setAnswerCorrect(0, 1, true);
    q->submit();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[1].clearPoll);
    EXPECT_TRUE(sent[1].quiz);
    EXPECT_FALSE(sent[1].poll);
}

TEST_F(PostEditorSubmitTest, AnEditedPollSwitchedOffOrChangedIsClearedOrResent) {
    auto off = editor(pollPost());
    off->setExtrasEnabled(false);
    off->submit();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].clearPoll);
    EXPECT_FALSE(sent[0].poll);

    auto changed = editor(pollPost());
    changed->addPollOption();
    changed->setPollOptionText(2, QStringLiteral("В"));
    changed->submit();
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_TRUE(sent[1].poll);
    EXPECT_FALSE(sent[1].clearPoll);
    EXPECT_EQ((*sent[1].poll)["options"][0]["id"], 11) << "an option of the edited poll keeps its id";

    UserPost withMedia = pollPost();
    withMedia.media = {UserPostMedia{QStringLiteral("/uploads/a.png"), {}, 0, 0}};
    auto dropped = editor(withMedia);
    EXPECT_TRUE(dropped->showsCurrentMedia());
    dropped->dropCurrentMedia();
    dropped->submit();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_TRUE(sent[2].replaceMedia);
    EXPECT_TRUE(sent[2].attachments.empty());
}

TEST_F(PostEditorSubmitTest, BuilderKeepsItsLimits) {
    auto e = editor();
    for (int i = 0; i < 20; ++i) e->addPollOption();
    EXPECT_EQ(e->pollOptions().size(), 12);
    for (int i = 0; i < 20; ++i) e->removePollOption(0);
    EXPECT_EQ(e->pollOptions().size(), 2);
    e->setQuizMode(true);
    ASSERT_EQ(e->questions().size(), 1);
    EXPECT_EQ(e->questions()[0].options.size(), 2) << "a new question comes with two answers";
    for (int i = 0; i < 30; ++i) e->addQuestion();
    EXPECT_EQ(e->questions().size(), 20);
    for (int i = 0; i < 30; ++i) e->removeQuestion(0);
    EXPECT_EQ(e->questions().size(), 1);
    for (int i = 0; i < 10; ++i) e->addAnswer(0);
    EXPECT_EQ(e->questions()[0].options.size(), 8);
    EXPECT_EQ(e->quizSecondsPerQuestion(), 15);
    e->setQuizTimerSeconds(0);
    EXPECT_EQ(e->quizSecondsPerQuestion(), 0) << "0 is no timer";
    EXPECT_EQ(e->quizAttempts(), 3);
}

}  // namespace
}  // namespace quorvinel
