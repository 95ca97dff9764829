// The editor, its builder, the poll card, the quiz card, the runner and the
// leaderboard sheet from their QML module: each loads without a warning, a
// poll is voted on and a quiz question shown against the stand-in, with
// named shots.

#include "core/posts/user_post_api.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"
#include "core/users/user_account.h"
#include "social/post/quiz_leaderboard_sheet.h"
#include "social/post/user_post_editor_state.h"
#include "social/post/user_post_quiz_runner_state.h"
#include "social/post/user_post_screen_state.h"
#include "support/look_check.h"
#include "support/member_face.h"
#include "support/qml_test_loader.h"
#include "support/mouse_clicks.h"
#include "support/view_shot.h"
#include "tools/stand_in_client_test.h"

#include <QQuickItem>
#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QQuickWindow>

#include <QJSValue>
#include <QTest>
#include <QQmlProperty>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::findItem;
using test::spinUntil;

// The first item under `root` whose "text" is `text`.
QQuickItem* itemWithText(QQuickItem* root, const QString& text) {
    if (!root) return nullptr;
    if (root->property("text").toString() == text) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = itemWithText(child, text)) return found;
    return nullptr;
}

class PostPollQuizViewTest : public test::StandInClientTest {
protected:
    static void SetUpTestSuite() { test::useSoftwareRendering(); }
    void SetUp() override {
        test::StandInClientTest::SetUp();
        UserPostScreenServices::resetForTesting();
        UserPostScreenServices::instance().refreshDecorCatalog = [] { return Task<void>::ready(); };
        QuizRunnerServices::resetForTesting();
        QuizRunnerServices::instance().showLeaderboard = [this](QQuickItem*, UserPostQuiz, QString, QString title) {
            sheets << title;
            return Task<void>::ready();
        };
        UserAccount account;
        account.id = 1;
        account.name = QStringLiteral("demo");
        account.userHash = QStringLiteral("stand-in-session-1");
        ASSERT_TRUE(test::runTask(UserSession::instance().save(account)));
        window.resize(900, 1000);
        window.show();
    }
    void TearDown() override {
        UserPostScreenServices::resetForTesting();
        QuizRunnerServices::resetForTesting();
        test::StandInClientTest::TearDown();
    }
    QQuickItem* place(QObject* object) {
        auto* item = qobject_cast<QQuickItem*>(object);
        if (!item) return nullptr;
        item->setParentItem(window.contentItem());
        item->setSize(QSizeF(900, 1000));
        return item;
    }
    test::QmlTestLoader loader;
    QQuickWindow window;
    QStringList sheets;
};

TEST_F(PostPollQuizViewTest, TheEditorLoadsTheQuotaAndShowsTheBuilder) {
    QQuickItem* page = place(loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/UserPostEditorScreen.qml"))));
    ASSERT_NE(page, nullptr) << loader.warnings().join('\n').toStdString();
    auto* editor = page->property("editorState").value<UserPostEditorState*>();
    ASSERT_TRUE(spinUntil([&] { return !editor->loading(); }, std::chrono::seconds(15)));
    EXPECT_EQ(editor->quotaError(), "");
    EXPECT_TRUE(editor->submitEnabled());
    EXPECT_TRUE(findItem(page, QStringLiteral("userPostEditorForm"))->isVisible());
    editor->setExtrasEnabled(true);
    EXPECT_TRUE(findItem(page, QStringLiteral("userPostEditorPollOption-1"))->isVisible());
    test::saveViewShot(window, QStringLiteral("user-post-editor-poll"));
    editor->setQuizMode(true);
    ASSERT_NE(findItem(page, QStringLiteral("userPostEditorQuestion-0")), nullptr);
    test::saveViewShot(window, QStringLiteral("user-post-editor-quiz"));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// The builder shows which mode is on, offers each choice of its lists in
// the words of its box, labels the poll's question and puts the add glyph
// on its add buttons.
TEST_F(PostPollQuizViewTest, TheBuilderShowsItsModeItsChoicesAndItsLabels) {
    QQuickItem* page = place(loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/UserPostEditorScreen.qml"))));
    ASSERT_NE(page, nullptr) << loader.warnings().join('\n').toStdString();
    auto* editor = page->property("editorState").value<UserPostEditorState*>();
    ASSERT_TRUE(spinUntil([&] { return !editor->loading(); }, std::chrono::seconds(15)));
    editor->setExtrasEnabled(true);
    QQuickItem* pollChip = findItem(page, QStringLiteral("userPostEditorModePoll"));
    QQuickItem* quizChip = findItem(page, QStringLiteral("userPostEditorModeQuiz"));
    ASSERT_TRUE(pollChip && quizChip);
    // The ground just inside a chip's left edge, half way down.
    const auto ground = [&](const QImage& shot, QQuickItem* chip) {
        const QPointF p = chip->mapToScene(QPointF(4, chip->height() / 2));
        return shot.pixelColor(int(p.x()), int(p.y()));
    };
    QColor chosenGround;
    for (const bool quiz : {false, true}) {
        editor->setQuizMode(quiz);
        test::spinFor(std::chrono::milliseconds(100));
        const QImage shot = window.grabWindow();
        QQuickItem* chosen = quiz ? quizChip : pollChip;
        QQuickItem* other = quiz ? pollChip : quizChip;
        EXPECT_NE(ground(shot, chosen), ground(shot, other)) << "quiz mode " << quiz << ": the chosen chip stands out";
        if (!quiz) chosenGround = ground(shot, chosen);
        else EXPECT_EQ(ground(shot, chosen), chosenGround) << "the chosen chip looks the same in either mode";
    }
    // Each choice of the lists reads as the box shows it.
    const struct { const char* combo; QStringList texts; } lists[] = {
        {"userPostEditorQuizTimer", {"Без таймера", "10 c", "15 c", "20 c", "30 c", "45 c", "60 c"}},
        {"userPostEditorQuizAttempts", {"1", "2", "3", "4", "5"}},
    };
    for (const auto& list : lists) {
        QQuickItem* combo = findItem(page, QLatin1String(list.combo));
        ASSERT_NE(combo, nullptr) << list.combo;
        EXPECT_EQ(combo->property("count").toInt(), list.texts.size()) << list.combo;
        for (int i = 0; i < list.texts.size(); ++i) {
            QString text;
            ASSERT_TRUE(QMetaObject::invokeMethod(combo, "textAt", Q_RETURN_ARG(QString, text), Q_ARG(int, i)));
            EXPECT_EQ(text, list.texts[i]) << list.combo << " " << i;
        }
    }
    QQuickItem* timer = findItem(page, QStringLiteral("userPostEditorQuizTimer"));
    QMetaObject::invokeMethod(timer, "activated", Q_ARG(int, 0));
    EXPECT_EQ(editor->quizSecondsPerQuestion(), 0) << "the first choice is no timer";
    EXPECT_EQ(timer->property("displayText").toString(), "Без таймера");
    // The add buttons carry the add glyph.
    for (const char* name : {"userPostEditorAddQuestion", "userPostEditorAddAnswer-0", "userPostEditorAddOption"}) {
        QQuickItem* button = findItem(page, QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(QQmlProperty::read(button, QStringLiteral("icon.name")).toString(), "add") << name;
    }
    // The poll's question field has its label above it.
    editor->setQuizMode(false);
    QQuickItem* question = findItem(page, QStringLiteral("userPostEditorPollQuestion"));
    ASSERT_NE(question, nullptr);
    bool labelled = false;
    for (QQuickItem* sibling : question->parentItem()->childItems())
        if (sibling->isVisible() && sibling->property("text").toString() == u"Вопрос" &&
            sibling->y() + sibling->height() <= question->y())
            labelled = true;
    EXPECT_TRUE(labelled) << "the label \"Вопрос\" above the field";
    test::saveViewShot(window, QStringLiteral("user-post-editor-poll-mode-chips"));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// An edited post's own pictures are the service's addresses: they come
// through the app's picture view, resolved against the mirrors.
TEST_F(PostPollQuizViewTest, AnEditedPostsPicturesComeThroughTheAppsPictureView) {
    UserPost post;
    post.id = 31;
    post.isOwn = post.canEdit = true;
    post.text = QStringLiteral("С картинками");
    const QStringList addresses{QStringLiteral("/uploads/fotos/title-1001.png"), QStringLiteral("/uploads/fotos/title-1002.png")};
    for (const QString& address : addresses) post.media << UserPostMedia{address, QString()};
    QQuickItem* page = place(loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/UserPostEditorScreen.qml")),
                                         {{QStringLiteral("post"), QVariant::fromValue(post)}}));
    ASSERT_NE(page, nullptr) << loader.warnings().join('\n').toStdString();
    const auto pictureOf = [&](const QString& address) -> QQuickItem* {
        QList<QQuickItem*> pending{page};
        while (!pending.isEmpty()) {
            QQuickItem* next = pending.takeFirst();
            if (next->isVisible() && next->property("source").toString() == address &&
                next->property("resolvedSource").isValid())
                return next;
            pending << next->childItems();
        }
        return nullptr;
    };
    for (const QString& address : addresses) {
        QQuickItem* picture = nullptr;
        ASSERT_TRUE(spinUntil([&] { return (picture = pictureOf(address)) != nullptr; })) << address.toStdString();
        EXPECT_TRUE(picture->property("resolvedSource").toString().startsWith(QStringLiteral("http")))
            << picture->property("resolvedSource").toString().toStdString();
        EXPECT_EQ(picture->height(), 132);
    }
    test::spinFor(std::chrono::milliseconds(300));
    test::saveViewShot(window, QStringLiteral("user-post-editor-current-pictures"));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// Who sees the post: the chosen chip stands out from the other two, and a
// click moves the choice.
TEST_F(PostPollQuizViewTest, TheChosenVisibilityChipStandsOut) {
    QQuickItem* page = place(loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/UserPostEditorScreen.qml"))));
    ASSERT_NE(page, nullptr) << loader.warnings().join('\n').toStdString();
    auto* editor = page->property("editorState").value<UserPostEditorState*>();
    ASSERT_TRUE(spinUntil([&] { return !editor->loading(); }, std::chrono::seconds(15)));
    const QStringList keys{QStringLiteral("friends"), QStringLiteral("public"), QStringLiteral("private")};
    const auto filled = [&] {
        QStringList out;
        for (const QString& key : keys) {
            QQuickItem* chip = findItem(page, QStringLiteral("userPostEditorVisibility-") + key);
            if (chip && !chip->property("flat").toBool()) out << key;
        }
        return out;
    };
    EXPECT_EQ(filled(), QStringList{QStringLiteral("friends")}) << "a new post starts for friends";
    QQuickItem* everyone = findItem(page, QStringLiteral("userPostEditorVisibility-public"));
    ASSERT_NE(everyone, nullptr);
    test::click(window, everyone);
    ASSERT_TRUE(spinUntil([&] { return editor->visibility() == QLatin1String("public"); }));
    EXPECT_EQ(filled(), QStringList{QStringLiteral("public")});
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

TEST_F(PostPollQuizViewTest, ThePostTextShowsItsTagsStyledAndKeepsThemInTheText) {
    QQuickItem* page = place(loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/UserPostEditorScreen.qml"))));
    ASSERT_NE(page, nullptr) << loader.warnings().join('\n').toStdString();
    auto* editor = page->property("editorState").value<UserPostEditorState*>();
    ASSERT_TRUE(spinUntil([&] { return !editor->loading(); }, std::chrono::seconds(15)));
    QQuickItem* field = findItem(page, QStringLiteral("userPostEditorText"));
    ASSERT_NE(field, nullptr);
    const QString tagged = QStringLiteral("[b]Жирный[/b] и [i]курсив[/i]");
    field->setProperty("text", tagged);
    EXPECT_EQ(editor->text(), tagged) << "the text goes out with its tags";
    auto* document = field->property("textDocument").value<QQuickTextDocument*>();
    ASSERT_NE(document, nullptr);
    bool sawBold = false;
    ASSERT_TRUE(spinUntil([&] {
        const QTextBlock block = document->textDocument()->firstBlock();
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            if (range.format.fontWeight() >= QFont::Bold && block.text().mid(range.start, range.length) == u"Жирный")
                sawBold = true;
        return sawBold;
    }, std::chrono::seconds(5))) << "the bold run is styled while typing";
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

TEST_F(PostPollQuizViewTest, APollPostIsVotedOnFromItsCard) {
    QQuickItem* page = place(loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/UserPostScreen.qml")),
                                         {{QStringLiteral("post"), QVariant::fromValue(test::runTask(
                                                                       UserPostApi::getUserPostDetails(1, 503)))}}));
    ASSERT_NE(page, nullptr) << loader.warnings().join('\n').toStdString();
    auto* state = page->property("postState").value<UserPostScreenState*>();
    ASSERT_TRUE(spinUntil([&] { return !state->reloadingPost(); }, std::chrono::seconds(15)));
    QQuickItem* vote = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (vote = findItem(page, QStringLiteral("userPostPollVote"))) != nullptr; }));
    EXPECT_EQ(vote->property("text").toString(), "Голосовать");
    // The vote button carries a ballot.
    EXPECT_EQ(QQmlProperty::read(vote, QStringLiteral("icon.name")).toString(), "how_to_vote");
    EXPECT_EQ(state->pollCard()["options"].toList()[0].toMap()["showResults"], false) << "no counts before voting";
    test::spinFor(std::chrono::milliseconds(200));
    test::saveViewShot(window, QStringLiteral("user-post-poll-card"));
    state->togglePollOption(3);
    state->submitPollVote();
    ASSERT_TRUE(spinUntil([&] { return state->post().poll->hasVoted && !state->pollVoteBusy(); }, std::chrono::seconds(15)));
    EXPECT_EQ(state->selectedPollOptionIds(), QList<qint64>{3});
    EXPECT_EQ(state->post().poll->totalVotes, 3);
    EXPECT_EQ(vote->property("text").toString(), "Обновить голос");
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// The deadline's calendar names its month and days in the app's language,
// whatever the system's, and draws the days before today in the disabled
// ink of the app's controls.
TEST_F(PostPollQuizViewTest, TheDeadlineCalendarSpeaksTheAppsLanguage) {
    QQuickItem* page = place(loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/UserPostEditorScreen.qml"))));
    ASSERT_NE(page, nullptr) << loader.warnings().join('\n').toStdString();
    auto* editor = page->property("editorState").value<UserPostEditorState*>();
    ASSERT_TRUE(spinUntil([&] { return !editor->loading(); }, std::chrono::seconds(15)));
    editor->setExtrasEnabled(true);
    const QString before = AppSettings::instance().localeCode();
    const struct {
        const char* code;
        const char* monday;
    } cases[] = {{"ru", "пн"}, {"uk", "пн"}, {"en", "Mon"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        AppSettings::instance().setLocaleCode(QString::fromLatin1(c.code));
        QQuickItem* button = findItem(page, QStringLiteral("userPostEditorPickDeadline"));
        ASSERT_NE(button, nullptr);
        QMetaObject::invokeMethod(button, "clicked");
        QQuickItem* weekdays = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            weekdays = findItem(window.contentItem(), QStringLiteral("pollDeadlineWeekdays"));
            return weekdays && weekdays->isVisible();
        }));
        EXPECT_NE(itemWithText(weekdays, QString::fromUtf8(c.monday)), nullptr);
        const QLocale locale = weekdays->property("locale").value<QLocale>();
        QQuickItem* grid = findItem(window.contentItem(), QStringLiteral("pollDeadlineMonth"));
        ASSERT_NE(grid, nullptr);
        QString month = locale.standaloneMonthName(grid->property("month").toInt() + 1);
        month[0] = month[0].toUpper();
        EXPECT_EQ(findItem(window.contentItem(), QStringLiteral("pollDeadlineMonthTitle"))->property("text").toString(),
                  month + QLatin1Char(' ') + QString::number(grid->property("year").toInt()));
        if (QDate::currentDate().day() > 1 && grid->property("month").toInt() + 1 == QDate::currentDate().month()) {
            QQuickItem* first = itemWithText(grid, QStringLiteral("1"));
            ASSERT_NE(first, nullptr);
            EXPECT_DOUBLE_EQ(first->opacity(), 1.0);
            EXPECT_LT(first->property("color").value<QColor>().alphaF(), 0.5) << "yesterday and before are out of range";
        }
        test::saveViewShot(window, QStringLiteral("user-post-poll-deadline-%1").arg(QLatin1String(c.code)));
        QObject* picker = nullptr;
        for (QObject* o : window.contentItem()->findChildren<QObject*>())
            if (o->objectName() == u"pollDeadlinePicker") picker = o;
        if (!picker) picker = page->findChild<QObject*>(QStringLiteral("pollDeadlinePicker"));
        ASSERT_NE(picker, nullptr);
        QMetaObject::invokeMethod(picker, "close");
        ASSERT_TRUE(spinUntil([&] { return !picker->property("visible").toBool(); }));
    }
    AppSettings::instance().setLocaleCode(before);
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

TEST_F(PostPollQuizViewTest, TheQuizCardAndTheRunnerShowTheStandInsQuiz) {
    const UserPost post = test::runTask(UserPostApi::getUserPostDetails(1, 504));
    ASSERT_TRUE(post.quiz);
    QObject* card = loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/PostQuizCard.qml")));
    ASSERT_NE(card, nullptr) << loader.warnings().join('\n').toStdString();
    auto* screen = new UserPostScreenState(card);
    screen->setPost(post);
    card->setProperty("quiz", screen->quizCard());
    card->setProperty("width", 420);
    EXPECT_EQ(screen->quizCard()["actionLabel"], "Начать");
    // Dark blue in both themes, corner to corner.
    QQuickItem* gradient = findItem(qobject_cast<QQuickItem*>(card), QStringLiteral("userPostQuizCardGradient"));
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->property("from").value<QColor>().name(), "#14213d");
    EXPECT_EQ(gradient->property("to").value<QColor>().name(), "#1f3a7a");
    // Compact sizes follow the screen's width, not the card's.
    auto* cardItem = qobject_cast<QQuickItem*>(card);
    cardItem->setParentItem(window.contentItem());
    cardItem->setWidth(380);
    EXPECT_FALSE(card->property("compact").toBool()) << "a narrow card on a wide screen";
    window.resize(380, 1000);
    EXPECT_TRUE(spinUntil([&] { return card->property("compact").toBool(); })) << "a narrow screen";
    window.resize(900, 1000);
    cardItem->setWidth(420);
    // The filled progress segments carry the light-blue to blue gradient.
    const int filled = screen->quizCard()["filled"].toInt();
    for (int i = 0; i < screen->quizCard()["segments"].toInt(); ++i) {
        QQuickItem* segment = findItem(qobject_cast<QQuickItem*>(card), QStringLiteral("userPostQuizSegment-%1").arg(i));
        ASSERT_NE(segment, nullptr) << i;
        QQuickItem* fill = findItem(segment, QStringLiteral("userPostQuizSegmentFill"));
        ASSERT_NE(fill, nullptr);
        EXPECT_TRUE(fill->property("gradient").value<QJSValue>().isQObject());
        EXPECT_EQ(fill->opacity() == 1, i < filled) << i;
    }

    QQuickItem* runnerPage = place(loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/UserPostQuizRunnerScreen.qml")),
                                               {{QStringLiteral("postId"), 504}, {QStringLiteral("quiz"), QVariant::fromValue(*post.quiz)}}));
    ASSERT_NE(runnerPage, nullptr) << loader.warnings().join('\n').toStdString();
    auto* runner = runnerPage->property("runnerState").value<UserPostQuizRunnerState*>();
    ASSERT_TRUE(spinUntil([&] { return runner->hasQuestion(); }, std::chrono::seconds(15))) << runner->errorText().toStdString();
    EXPECT_EQ(runner->questionMap()["title"], "Вопрос 1 из 3");
    EXPECT_EQ(runner->countdown().size(), 5) << runner->countdown().toStdString();
    ASSERT_NE(findItem(runnerPage, QStringLiteral("quizRunnerCountdown")), nullptr);
    test::spinFor(std::chrono::milliseconds(200));
    test::saveViewShot(window, QStringLiteral("user-post-quiz-runner"));
    const qint64 chosen = runner->quiz().currentQuestion->options[0].id;
    runner->chooseOption(chosen);
    // The chosen answer and the filled progress segment glow.
    QQuickItem* option = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        option = findItem(runnerPage, QStringLiteral("quizRunnerOption-%1").arg(chosen));
        return option && findItem(option, QStringLiteral("quizRunnerOptionGlow"))->opacity() == 1;
    }));
    QQuickItem* firstSegment = findItem(runnerPage, QStringLiteral("quizRunnerSegment-0"));
    ASSERT_NE(firstSegment, nullptr);
    EXPECT_EQ(findItem(firstSegment, QStringLiteral("quizRunnerSegmentGlow"))->isVisible(),
              firstSegment->property("filled").toBool());
    runner->answer();
    ASSERT_TRUE(spinUntil([&] { return !runner->submitting() && runner->quiz().currentQuestion &&
                                       runner->quiz().currentQuestion->index != 1; },
                          std::chrono::seconds(15)));
    // The root's back (Escape with the focus elsewhere) hands the latest quiz back.
    std::optional<UserPostQuiz> handedBack;
    QObject::connect(runner, &UserPostQuizRunnerState::finished, runner, [&](const QVariant& value) {
        if (value.canConvert<UserPostQuiz>()) handedBack = value.value<UserPostQuiz>();
    });
    ASSERT_TRUE(QMetaObject::invokeMethod(runnerPage, "systemBack"));
    ASSERT_TRUE(handedBack.has_value());
    EXPECT_NE(handedBack->currentQuestion->index, 1);
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// The quiz card is dark blue in both themes: its white texts and icons read
// on it in either, and none takes the light theme's dark ink.
TEST_F(PostPollQuizViewTest, TheQuizCardReadsInBothThemes) {
    const UserPost post = test::runTask(UserPostApi::getUserPostDetails(1, 504));
    ASSERT_TRUE(post.quiz);
    QQuickItem* card = place(loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/PostQuizCard.qml"))));
    ASSERT_NE(card, nullptr) << loader.warnings().join('\n').toStdString();
    auto* screen = new UserPostScreenState(card);
    screen->setPost(post);
    card->setProperty("quiz", screen->quizCard());
    card->setWidth(420);
    card->setHeight(card->implicitHeight());
    for (const bool dark : {false, true}) {
        AppThemeController::instance().setDark(dark);
        test::spinFor(std::chrono::milliseconds(300));
        const QImage shot = window.grabWindow();
        test::saveViewShot(window, dark ? QStringLiteral("user-post-quiz-card-dark") : QStringLiteral("user-post-quiz-card-light"));
        const QStringList faint = test::faintTexts(card, shot, 3.0);
        EXPECT_TRUE(faint.isEmpty()) << (dark ? "dark: " : "light: ") << faint.join('\n').toStdString();
        // The top button's round ground shows on the dark card: beside its
        // icon it is lighter than the card just left of it.
        QQuickItem* top = findItem(card, QStringLiteral("userPostQuizTopButton"));
        ASSERT_NE(top, nullptr);
        const double scale = double(shot.width()) / window.width();
        const auto pixel = [&](double x) {
            const QPointF at = top->mapToScene(QPointF(x, top->height() / 2)) * scale;
            return QColor(shot.pixel(at.toPoint()));
        };
        const QColor ground = pixel(top->width() * 0.15);
        const QColor beside = pixel(-4);
        EXPECT_GE(ground.red() + ground.green() + ground.blue() - beside.red() - beside.green() - beside.blue(), 20)
            << (dark ? "dark: " : "light: ") << ground.name().toStdString() << " beside " << beside.name().toStdString();
    }
    AppThemeController::instance().setDark(false);
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// The runner's page is dark in both themes: its status view's texts, the
// outlined "Топ игроков" among them, read there in either.
TEST_F(PostPollQuizViewTest, TheRunnersStatusViewReadsInBothThemes) {
    UserPostQuiz finished;
    finished.questionsCount = 3;
    finished.maxAttempts = 3;
    finished.attemptsLeft = 2;
    finished.canStart = true;
    finished.lastStatus = QStringLiteral("failed");
    QuizRunnerServices::instance().start = [finished](qint64, qint64) { return Task<UserPostQuiz>::fromValue(finished); };
    QQuickItem* runnerPage = place(loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/UserPostQuizRunnerScreen.qml")),
                                               {{QStringLiteral("postId"), 504}, {QStringLiteral("quiz"), QVariant::fromValue(finished)}}));
    ASSERT_NE(runnerPage, nullptr) << loader.warnings().join('\n').toStdString();
    auto* runner = runnerPage->property("runnerState").value<UserPostQuizRunnerState*>();
    ASSERT_TRUE(spinUntil([&] { return !runner->starting(); }));
    QQuickItem* top = itemWithText(runnerPage, QStringLiteral("Топ игроков"));
    ASSERT_TRUE(top && top->isVisible());
    for (const bool dark : {false, true}) {
        AppThemeController::instance().setDark(dark);
        test::spinFor(std::chrono::milliseconds(100));
        const QImage shot = window.grabWindow();
        // Its outline: a light line across the left edge, half way down, on the dark page.
        const QPointF edge = top->mapToScene(QPointF(0, top->height() / 2));
        const QColor page = shot.pixelColor(int(edge.x()) + 12, int(edge.y()));
        int lightest = 0;
        for (int dx = -1; dx <= 4; ++dx)
            lightest = std::max(lightest, shot.pixelColor(int(edge.x()) + dx, int(edge.y())).lightness());
        EXPECT_GE(lightest - page.lightness(), 40) << (dark ? "dark" : "light") << ": an outlined button";
        test::saveViewShot(window, dark ? QStringLiteral("quiz-runner-status-dark") : QStringLiteral("quiz-runner-status-light"));
        const QStringList faint = test::faintTexts(runnerPage, shot, 3.0);
        EXPECT_TRUE(faint.isEmpty()) << (dark ? "dark: " : "light: ") << faint.join('\n').toStdString();
    }
    AppThemeController::instance().setDark(false);
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// What the mouse does on a question the keyboard does too: Tab reaches the
// answers and the button, Space picks an answer, Enter sends it.
TEST_F(PostPollQuizViewTest, TheRunnerIsPlayedFromTheKeyboard) {
    UserPostQuiz running;
    running.questionsCount = 1;
    running.hasActiveAttempt = true;
    running.activeAttemptId = 7;
    UserPostQuizQuestion question;
    question.index = 1;
    question.total = 1;
    question.text = QStringLiteral("Столица Японии?");
    question.options = {UserPostQuizOption{11, QStringLiteral("Осака"), false}, UserPostQuizOption{12, QStringLiteral("Токио"), false}};
    running.currentQuestion = question;
    QList<qint64> sent;
    QuizRunnerServices::instance().answer = [&sent](qint64, qint64, qint64, QList<qint64> ids) {
        sent = ids;
        UserPostQuiz done;
        done.questionsCount = 1;
        done.lastStatus = QStringLiteral("passed");
        return Task<UserPostQuiz>::fromValue(done);
    };
    QQuickItem* runnerPage = place(loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/UserPostQuizRunnerScreen.qml")),
                                               {{QStringLiteral("postId"), 504}, {QStringLiteral("quiz"), QVariant::fromValue(running)}}));
    ASSERT_NE(runnerPage, nullptr) << loader.warnings().join('\n').toStdString();
    auto* runner = runnerPage->property("runnerState").value<UserPostQuizRunnerState*>();
    ASSERT_TRUE(spinUntil([&] { return runner->hasQuestion() && findItem(runnerPage, QStringLiteral("quizRunnerOption-12")); }));
    window.requestActivate();
    runnerPage->forceActiveFocus();
    const auto focusedName = [&] {
        for (QQuickItem* item = window.activeFocusItem(); item; item = item->parentItem())
            if (!item->objectName().isEmpty()) return item->objectName();
        return QString();
    };
    const auto tabTo = [&](const QString& name) {
        for (int i = 0; i < 12 && focusedName() != name; ++i) QTest::keyClick(&window, Qt::Key_Tab);
        return focusedName() == name;
    };
    ASSERT_TRUE(tabTo(QStringLiteral("quizRunnerOption-12"))) << "Tab reaches an answer; focus on " << focusedName().toStdString();
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_EQ(runner->selectedOptionIds(), QList<qint64>{12}) << "Space picks it";
    ASSERT_TRUE(tabTo(QStringLiteral("quizRunnerNext"))) << "Tab reaches the button; focus on " << focusedName().toStdString();
    QTest::keyClick(&window, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return !runner->hasQuestion(); })) << "Enter sends the answer";
    EXPECT_EQ(sent, QList<qint64>{12});
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// The sheet's empty lists show as cards on its ground in both themes.
TEST_F(PostPollQuizViewTest, TheLeaderboardsEmptyCardsShowInBothThemes) {
    QObject* sheet = loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/QuizLeaderboardSheet.qml")),
                                 {{QStringLiteral("board"), quizLeaderboardSheetMap(UserPostQuiz{}, QString(),
                                                                                    QStringLiteral("Рейтинг викторины"))}});
    ASSERT_NE(sheet, nullptr) << loader.warnings().join('\n').toStdString();
    sheet->setProperty("parent", QVariant::fromValue(window.contentItem()));
    QMetaObject::invokeMethod(sheet, "open");
    test::spinFor(std::chrono::milliseconds(300));
    for (const bool dark : {false, true}) {
        AppThemeController::instance().setDark(dark);
        test::spinFor(std::chrono::milliseconds(100));
        const QImage shot = window.grabWindow();
        test::saveViewShot(window, dark ? QStringLiteral("quiz-leaderboard-empty-dark")
                                        : QStringLiteral("quiz-leaderboard-empty-light"));
        for (const char* name : {"quizLeaderboardTopEmpty", "quizLeaderboardFailedEmpty"}) {
            QQuickItem* card = findItem(window.contentItem(), QLatin1String(name));
            ASSERT_TRUE(card && card->isVisible()) << name;
            // Just inside the card's left edge, and just above the card on the sheet's ground.
            const QPointF in = card->mapToScene(QPointF(8, card->height() / 2));
            const QPointF out = card->mapToScene(QPointF(8, -4));
            const QColor a = shot.pixelColor(in.toPoint()), b = shot.pixelColor(out.toPoint());
            const int apart = std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                        std::abs(a.blue() - b.blue())});
            EXPECT_GE(apart, 6) << (dark ? "dark " : "light ") << name << ": " << a.name().toStdString() << " on "
                                << b.name().toStdString();
        }
    }
    AppThemeController::instance().setDark(false);
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

// A decorated member's row wears the chosen frame and decoration; a member
// whose decorations are switched off shows only the rank frame of this month,
// never the frame or decoration they once chose.
TEST_F(PostPollQuizViewTest, TheLeaderboardRowsWearTheMembersActiveFrames) {
    UserPostQuiz quiz;
    UserPostQuizAttempt decorated;
    decorated.user.id = 2;
    decorated.user.name = QStringLiteral("newnick");
    decorated.user.decorActive = true;
    decorated.user.frameKey = QStringLiteral("frame_2");
    decorated.user.avatarDecorKey = QStringLiteral("avatar_neko");
    decorated.correctAnswersCount = 3;
    decorated.totalQuestions = 3;
    UserPostQuizAttempt inactive = decorated;
    inactive.user.id = 3;
    inactive.user.decorActive = false;
    inactive.user.rankFrameKey = QStringLiteral("rank_1");
    inactive.user.rankFrameMonth = QDate::currentDate().year() * 100 + QDate::currentDate().month();
    UserPostQuizAttempt lapsed = inactive;
    lapsed.user.id = 5;
    lapsed.user.rankFrameMonth = 200001;
    quiz.topUsers = {decorated, inactive, lapsed};
    QObject* sheet = loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/QuizLeaderboardSheet.qml")),
                                 {{QStringLiteral("board"), quizLeaderboardSheetMap(quiz, QString(), QStringLiteral("Рейтинг"))}});
    ASSERT_NE(sheet, nullptr) << loader.warnings().join('\n').toStdString();
    sheet->setProperty("parent", QVariant::fromValue(window.contentItem()));
    QMetaObject::invokeMethod(sheet, "open");
    const auto face = [&](const char* row) { return test::memberFaceUnder(findItem(window.contentItem(), QLatin1String(row))); };
    ASSERT_TRUE(spinUntil([&] { return face("quizLeaderboardTop-1").decorationShown && face("quizLeaderboardTop-1").frameShown; }));
    EXPECT_TRUE(face("quizLeaderboardTop-1").frame.endsWith(QLatin1String("frame_2.webp")));
    EXPECT_FALSE(face("quizLeaderboardTop-1").decoration.isEmpty());
    EXPECT_TRUE(face("quizLeaderboardTop-2").frame.endsWith(QLatin1String("rank_1.webp"))) << "the month's rank frame";
    EXPECT_TRUE(face("quizLeaderboardTop-2").decoration.isEmpty()) << "decorations switched off";
    EXPECT_TRUE(face("quizLeaderboardTop-3").frame.isEmpty()) << "last year's rank frame has lapsed";
    test::saveViewShot(window, QStringLiteral("quiz-leaderboard-decorated"));
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

TEST_F(PostPollQuizViewTest, TheLeaderboardSheetShowsItsRows) {
    UserPostQuiz quiz;
    UserPostQuizAttempt a;
    a.user.id = 2;
    a.user.name = QStringLiteral("newnick");
    a.correctAnswersCount = 3;
    a.totalQuestions = 3;
    a.durationSeconds = 41;
    quiz.topUsers = {a, a};
    QObject* sheet = loader.load(QUrl(QStringLiteral("qrc:/Quorvinel/Social/Post/QuizLeaderboardSheet.qml")),
                                 {{QStringLiteral("board"), quizLeaderboardSheetMap(quiz, QStringLiteral("Лучший результат: 3/3"),
                                                                                    QStringLiteral("Рейтинг викторины"))}});
    ASSERT_NE(sheet, nullptr) << loader.warnings().join('\n').toStdString();
    sheet->setProperty("parent", QVariant::fromValue(window.contentItem()));
    QMetaObject::invokeMethod(sheet, "open");
    test::spinFor(std::chrono::milliseconds(300));
    EXPECT_NE(findItem(window.contentItem(), QStringLiteral("quizLeaderboardTop-2")), nullptr);
    // Only the first place glows.
    QQuickItem* first = findItem(window.contentItem(), QStringLiteral("quizLeaderboardTop-1"));
    QQuickItem* second = findItem(window.contentItem(), QStringLiteral("quizLeaderboardTop-2"));
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(findItem(first, QStringLiteral("quizLeaderboardGlow"))->isVisible());
    EXPECT_FALSE(findItem(second, QStringLiteral("quizLeaderboardGlow"))->isVisible());
    // Rounded at the top only: the panel's lower corners lie past the sheet's edge.
    QQuickItem* panel = findItem(window.contentItem(), QStringLiteral("quizLeaderboardPanel"));
    ASSERT_TRUE(panel && panel->parentItem());
    EXPECT_EQ(panel->property("radius").toDouble(), 32);
    EXPECT_TRUE(panel->parentItem()->clip());
    EXPECT_GE(panel->height(), panel->parentItem()->height() + 32);
    test::saveViewShot(window, QStringLiteral("quiz-leaderboard-sheet"));
    // The rows' names, scores and times read on the sheet's ground in both
    // themes: white on the dark blue, the theme's inks on the light one.
    for (const bool dark : {false, true}) {
        AppThemeController::instance().setDark(dark);
        test::spinFor(std::chrono::milliseconds(100));
        const QImage shot = window.grabWindow();
        test::saveViewShot(window, dark ? QStringLiteral("quiz-leaderboard-sheet-dark")
                                        : QStringLiteral("quiz-leaderboard-sheet-light"));
        // (The place and the badge keep their accent colours, the avatar its own.)
        const QStringList faint = test::faintTexts(window.contentItem(), shot, 3.0)
                                      .filter(QRegularExpression(QStringLiteral("quizLeaderboard(Name|Detail|Duration)")));
        EXPECT_TRUE(faint.isEmpty()) << (dark ? "dark: " : "light: ") << faint.join('\n').toStdString();
    }
    AppThemeController::instance().setDark(false);
    EXPECT_TRUE(loader.warnings().isEmpty()) << loader.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel
